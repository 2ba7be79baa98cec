/*
 * Makes a self-signed authority and three server certificates with OpenSSL and writes them as PEM
 * files. Make creates the authority first, because each server certificate takes its issuer name,
 * key identifier and signature from it. A table then gives the names, validity and destination
 * member of each server certificate, and one loop generates, signs and writes them. A failure
 * stops the run with an error text, and files already written stay in the folder.
 */
#include "tests/peers/payment/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace dm::tests
{

namespace
{

struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree
{
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Makes an elliptic-curve key; the result is null when generation fails, which Make checks before
// using it.
Key NewKey()
{
    return Key(EVP_EC_gen("P-256"));
}

// The context gives OpenSSL the issuer and the subject, from which it derives values such as
// "hash" and "keyid:always". The subject's public key must therefore be set before this is called.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr)
    {
        return false;
    }
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    // X509_add_ext stores a copy, so the extension is freed here whether or not it was added.
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for `name`, valid from `fromDays` to `toDays` around now, signed by the issuer (itself
// when none is given).
Cert NewCertificate(EVP_PKEY* key, const char* name, long serial, long fromDays, long toDays, X509* issuer,
                    EVP_PKEY* issuerKey, const char* altNames)
{
    Cert cert(X509_new());
    if (!cert)
    {
        return nullptr;
    }
    // The field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Offsets are in seconds from now: -1 day becomes -86400, a start 24 hours ago.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), fromDays * 24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), toDays * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* subject = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name), -1,
                               -1, 0);
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    // Having no issuer is what makes this an authority: it may sign certificates and names itself
    // as issuer. The other kind is limited to server use and needs altNames, which is not read for
    // an authority.
    const bool ca = issuer == nullptr;
    if (!AddExtension(cert.get(), signer, NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE") ||
        !AddExtension(cert.get(), signer, NID_key_usage,
                      ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,keyEncipherment") ||
        !AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash"))
    {
        return nullptr;
    }
    // The authority key identifier is copied from the issuer's subject key identifier, so the
    // issuer must already carry that extension.
    if (!ca && (!AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always") ||
                !AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth") ||
                !AddExtension(cert.get(), signer, NID_subject_alt_name, altNames)))
    {
        return nullptr;
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    if (X509_sign(cert.get(), issuerKey != nullptr ? issuerKey : key, EVP_sha256()) == 0)
    {
        return nullptr;
    }
    return cert;
}

// Writes the certificate when one is given, otherwise the private key, unencrypted so that a
// server can load it without a passphrase.
bool Write(const std::filesystem::path& file, X509* cert, EVP_PKEY* key)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr)
    {
        return false;
    }
    const bool ok = cert != nullptr
                        ? PEM_write_X509(out, cert) == 1
                        : PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // The file is closed first, so it is released even after a failed write, and a failure while
    // flushing also counts.
    return std::fclose(out) == 0 && ok;
}

}  // namespace

std::optional<TestCertificates> TestCertificates::Make(const std::filesystem::path& folder,
                                                       std::string& error)
{
    std::error_code ec;
    // The error code is not examined; a folder that could not be made shows up when the first
    // Write fails.
    std::filesystem::create_directories(folder, ec);
    // The authority's private key is never written to disk and is gone when Make returns, so
    // nothing more can be signed with it later.
    const Key caKey = NewKey();
    const Cert ca =
        caKey ? NewCertificate(caKey.get(), "drakmoor test CA", 1, -1, 30, nullptr, nullptr, nullptr)
              : nullptr;
    if (!ca)
    {
        error = "cannot make the test CA";
        return std::nullopt;
    }
    TestCertificates made;
    made.caFile = folder / "test-ca.pem";
    if (!Write(made.caFile, ca.get(), nullptr))
    {
        error = "cannot write " + made.caFile.string();
        return std::nullopt;
    }
    struct Leaf
    {
        const char* file;
        const char* altNames;
        long from;
        long to;
        // A pointer to member lets the loop fill the right Pair of the result for each row.
        Pair TestCertificates::*pair;
    };
    // The first row is the valid case. The second differs in its host name alone, and the third in
    // its dates alone, having run from ten days ago to one day ago, so each bad certificate should
    // fail for one reason.
    const Leaf leaves[] = {
        {"loopback", "IP:127.0.0.1,DNS:localhost", -1, 30, &TestCertificates::loopback},
        {"wrong-host", "DNS:wrong.example", -1, 30, &TestCertificates::wrongHost},
        {"expired", "IP:127.0.0.1,DNS:localhost", -10, -1, &TestCertificates::expired},
    };
    // The authority has serial 1, so these get 2, 3 and 4; serials must differ under one issuer.
    long serial = 2;
    for (const Leaf& leaf : leaves)
    {
        const Key key = NewKey();
        const Cert cert = key ? NewCertificate(key.get(), leaf.file, serial++, leaf.from, leaf.to, ca.get(),
                                               caKey.get(), leaf.altNames)
                              : nullptr;
        Pair& pair = made.*leaf.pair;
        pair.certificate = folder / (std::string(leaf.file) + ".pem");
        pair.key = folder / (std::string(leaf.file) + "-key.pem");
        if (!cert || !Write(pair.certificate, cert.get(), nullptr) || !Write(pair.key, nullptr, key.get()))
        {
            error = std::string("cannot make the certificate ") + leaf.file;
            return std::nullopt;
        }
    }
    return made;
}

}  // namespace dm::tests
