#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dm::tests
{

/// A throwaway certificate authority and three server certificates signed by it, made with OpenSSL
/// into a folder when a test asks (never kept in the tree): one for 127.0.0.1 and localhost, one that
/// names only another host, and one for 127.0.0.1 that expired yesterday. PEM files.
struct TestCertificates
{
    struct Pair
    {
        std::filesystem::path certificate;
        std::filesystem::path key;
    };
    std::filesystem::path caFile;
    Pair loopback;
    Pair wrongHost;
    Pair expired;

    /// None, with `error`, when OpenSSL cannot make or write them.
    static std::optional<TestCertificates> Make(const std::filesystem::path& folder, std::string& error);
};

}  // namespace dm::tests
