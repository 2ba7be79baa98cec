#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dm::tests::peers
{

/// An RSA key pair made afresh for a test run (never stored), or read from a PEM file (the build's
/// development gateway key): the public half as XML key-value text, the private half to open what the
/// client enciphers.
class RsaTestKey
{
public:
    explicit RsaTestKey(int bits = 1024);
    /// Throws std::runtime_error when the file holds no RSA private key.
    explicit RsaTestKey(const std::filesystem::path& pemFile);
    ~RsaTestKey();
    RsaTestKey(const RsaTestKey&) = delete;
    RsaTestKey& operator=(const RsaTestKey&) = delete;

    const std::string& PublicXml() const { return publicXml_; }
    /// PKCS#1 v1.5; throws std::runtime_error when the block does not open.
    std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> block) const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
    std::string publicXml_;
};

}  // namespace dm::tests::peers
