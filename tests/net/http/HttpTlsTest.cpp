/*
 * Checks that an https request succeeds only if the server's certificate is trusted and also names
 * the host in the URL. Each case makes a new self-signed certificate, starts a TLS loopback server
 * with it and downloads one page. The client trusts the certificate only when the case passes its
 * file as caFile. The objects depend on one another in order of creation: certificate files, then
 * server, then client.
 */
#include "net/http/HttpManager.h"

#include "tests/net/http/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

using dm::tests::HttpTestHost;
using dm::tests::LoopbackHttpServer;
using Ostrel::Net::HttpManager;

namespace
{

/// A throwaway self-signed certificate and key in a temporary folder, removed with the object.
class ThrowawayCertificate
{
public:
    explicit ThrowawayCertificate(const std::string& subjectAltName)
    {
        // Shared by all objects in the process, so that each certificate gets its own serial
        // number.
        static int serial = 0;
        ++serial;
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        // The field counts from zero, so 2 means X.509 version 3, the version that allows
        // extensions such as the alternative name.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
        // Valid from an hour ago until an hour from now; the margin at the start absorbs small
        // differences in the clock.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("loopback"), -1, -1, 0);
        // Issuer and subject are the same name, which together with signing by its own key makes
        // the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* san =
            X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, subjectAltName.c_str());
        X509_add_ext(cert, san, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(san);
        // Signing comes last because the signature covers all the fields set above; a later change
        // would make it invalid.
        X509_sign(cert, key, EVP_sha256());

        FILE* certOut = std::fopen(CertFile().c_str(), "w");
        PEM_write_X509(certOut, cert);
        std::fclose(certOut);
        FILE* keyOut = std::fopen(KeyFile().c_str(), "w");
        // With no cipher given the key is written unencrypted, so the server can load it without a
        // passphrase.
        PEM_write_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(keyOut);
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    std::string CertFile() const { return (dir_ / "cert.pem").string(); }
    std::string KeyFile() const { return (dir_ / "key.pem").string(); }

private:
    // Must be declared before dir_, which is a reference taken from it during initialization. Both
    // are ready when the constructor body builds the file names.
    dm::tests::TempFolder folder_{"dm_tls"};
    const std::filesystem::path& dir_ = folder_.Root();
};

TEST(HttpTls, CertificateMustVerifyForTheHost)
{
    struct Case
    {
        const char* what;
        const char* subjectAltName;
        bool trusted;
        bool accepted;
    };
    // The URL always uses 127.0.0.1. The first case has the right name but no trust, the second
    // has trust but the wrong name, and only the third has both.
    const Case cases[] = {
        {"a self-signed certificate nobody trusts", "IP:127.0.0.1", false, false},
        {"a trusted certificate for another host", "DNS:other.example", true, false},
        {"a trusted certificate for this host", "IP:127.0.0.1", true, true},
    };
    for (const Case& c : cases)
    {
        ThrowawayCertificate certificate(c.subjectAltName);
        LoopbackHttpServer server(certificate.CertFile(), certificate.KeyFile());
        server.Routes().Get("/", [](const httplib::Request&, httplib::Response& res)
                            { res.set_content("secret", "text/plain"); });
        server.Start();
        Ostrel::Net::HttpClientDef def;
        if (c.trusted)
        {
            // The certificate signs itself, so its own file serves as the authority to trust.
            def.caFile = certificate.CertFile();
        }
        HttpTestHost host(def);
        std::optional<std::string> body;
        std::optional<std::string> failure;
        HttpManager::Download(
            server.Url("/"),
            [&](const std::vector<std::uint8_t>& b) { body = std::string(b.begin(), b.end()); },
            [&](const std::string& t) { failure = t; });
        ASSERT_TRUE(host.PumpUntil([&] { return body.has_value() || failure.has_value(); })) << c.what;
        if (c.accepted)
        {
            EXPECT_EQ(body, "secret") << c.what << " " << failure.value_or("");
        }
        else
        {
            EXPECT_FALSE(body.has_value()) << c.what;
            ASSERT_TRUE(failure.has_value()) << c.what;
            // The wording depends on which check fails, so either word is accepted.
            EXPECT_TRUE(failure->find("SSL") != std::string::npos ||
                        failure->find("certificate") != std::string::npos)
                << c.what << ": " << *failure;
        }
    }
}

}  // namespace
