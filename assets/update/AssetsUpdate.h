#pragma once

#include "assets/loader/Versions.h"
#include "assets/update/DownloadTransport.h"
#include "assets/update/Downloader.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::platform
{
class Preferences;
}

namespace Resvault
{

/// The answer of a version check.
enum class AssetsVersionStatus : std::uint8_t
{
    None = 1,        ///< nothing to do
    NewHotfix = 2,   ///< new content to download
    NewPackage = 3,  ///< a newer app package is required
};

/// The content update: puts the right manifest in place when the loader starts, checks the content
/// server for a newer one and downloads the bundles that changed. Every downloaded byte is hostile: the
/// server's manifest is used only when its publisher signature verifies and every name in it is safe,
/// and a bundle is moved into place only after its SHA-256 (and, for code, its signature) matched; on
/// any failure the old content stays and the reason is reported. Main thread only.
class AssetsUpdate
{
public:
    AssetsUpdate() = delete;

    /// Where the fetched manifest and partial downloads go.
    static inline std::filesystem::path temporaryCachePath;
    static inline DownloadTransport* transport = nullptr;
    static inline dm::engine::platform::Preferences* preferences = nullptr;
    /// The detached signature of a manifest travels beside it under its name + this.
    static constexpr std::string_view kSignatureSuffix = ".sig";
    /// The copy of the packaged manifest, and the saved copy of the last installed server manifest,
    /// in the downloaded-bundle folder.
    static constexpr std::string_view kBuildInVersions = "buildInVersions.bundle";
    /// Manifests past this are refused before they are read.
    static constexpr std::size_t kMaxManifestBytes = 32u << 20;

    /// Puts the manifests in place (packaged, or the last installed update) and calls `completed` with
    /// an empty text, or the reason it could not.
    static void InitializeVersion(std::function<void(const std::string& error)> completed);
    static void onLoadVersions(std::shared_ptr<Versions> versions,
                               const std::function<void(const std::string& error)>& completed);
    /// Fetches and checks the server's manifest; on success it becomes current. `completed` gets the
    /// error text (empty on success) and the status; on failure the status is None and nothing changed.
    /// A manifest older than the installed version is refused as a downgrade: None, and nothing changes.
    /// Current content with a bundle that is not on disk as its manifest says is NewHotfix: it is repaired.
    static void DownloadVersions(
        std::function<void(const std::string& error, AssetsVersionStatus status)> completed);

    static bool CheckNewPackage(std::string_view version);
    static bool CheckNewHotfix(std::string_view version);
    static bool OverlayInstallation(std::string_view version);
    /// Two to four dot-separated non-negative integers, compared from the left (a missing part ranks
    /// below any present one). Nothing when either does not read.
    static std::optional<int> CompareVersions(std::string_view a, std::string_view b);

    /// Whether a bundle of the current manifest must be downloaded: neither the packaged copy serves
    /// nor is a download on disk whose length and CRC-32 are the manifest's.
    static bool IsNew(const BundleRef& bundle);
    /// The bundles of the current manifest that are new, by name: none when the content is whole.
    static std::vector<std::string> MissingBundles();
    static std::vector<const BundleRef*> GetNewFiles(std::string_view patch);
    /// A downloader for every new bundle, added to the loader's list; false (and none) when nothing is new.
    static bool DownloadAll(std::shared_ptr<Downloader>& downloader);
    static bool DownloadAll(const std::vector<std::string>& patches, std::shared_ptr<Downloader>& downloader);
    /// Stores the current manifest's version as "version" and keeps the manifest for the next start.
    static void SaveCurrentVesions();

    static std::string GetDownloadURL(std::string_view filename);
    static std::filesystem::path GetLocalURL(std::string_view filename);

    /// Why a manifest that came from outside cannot be used (unsafe names, malformed checksums, positions
    /// outside its lists); empty when it can.
    static std::string CheckManifest(const Versions& versions);

    /// Forgets the settings (tests, a full restart).
    static void Reset();

    /// The content version of the last complete install ("version"); empty before the first start.
    static std::string StoredVersion();

private:
    static void Store(std::string_view key, std::string_view value);
};

}  // namespace Resvault
