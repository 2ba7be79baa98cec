#pragma once

#include "core/crypto/Ed25519.h"

#include "assets/loader/AssetType.h"
#include "assets/loader/Versions.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tests
{

/// The development publisher key of this build tree, which the client trusts.
core::Ed25519::PrivateKey PublisherKey();

/// One asset of a test bundle.
struct TestAsset
{
    std::string path;  ///< project path
    Resvault::AssetType type = Resvault::AssetType::TextAsset;
    std::string bytes;
};

/// One bundle of a test content tree.
struct TestBundle
{
    std::string name;
    std::vector<TestAsset> assets;
    std::vector<std::string> children;
    /// Signed with this key when set (PublisherKey() for a trusted signature).
    std::optional<core::Ed25519::PrivateKey> signer;
};

/// Bundle bytes in the container format.
std::vector<std::uint8_t> MakeBundleBytes(const TestBundle& bundle);

/// Writes each bundle into `folder` and returns the manifest that lists them (crc, length and SHA-256
/// of the written files, location 1); `Versions.bundle` is written too when `writeManifest`.
Resvault::Versions WriteContent(const std::filesystem::path& folder, const std::vector<TestBundle>& bundles,
                                std::string_view version, bool writeManifest = true);

/// Writes the publisher's detached signature of `file` beside it as `file` + ".sig".
void SignFile(const std::filesystem::path& file);

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void WriteFile(const std::filesystem::path& path, std::string_view text);
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);

/// A PNG of the given size, every pixel one colour.
std::vector<std::uint8_t> SolidPng(int width, int height, std::uint32_t rgba);

}  // namespace dm::tests
