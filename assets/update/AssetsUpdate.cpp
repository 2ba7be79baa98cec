#include "assets/update/AssetsUpdate.h"

#include "engine/platform/LogConsole.h"
#include "engine/platform/Preferences.h"
#include "engine/text/FileRead.h"

#include "core/log/BDebug.h"
#include "core/storage/AtomicFile.h"
#include "core/time/TimeTool.h"

#include "assets/loader/Assets.h"
#include "assets/loader/PublisherSignature.h"
#include "assets/loader/SafeNames.h"
#include "assets/update/Download.h"
#include "assets/update/Utility.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <system_error>

namespace Resvault
{

namespace
{

// A manifest or signature of the data folder; empty when it cannot be read or is no manifest's size.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    return dm::engine::text::ReadFile(path, AssetsUpdate::kMaxManifestBytes).Take();
}

std::optional<std::vector<std::uint32_t>> ParseVersion(std::string_view text)
{
    std::vector<std::uint32_t> parts;
    std::size_t start = 0;
    while (true)
    {
        const auto dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        std::uint32_t value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size())
        {
            return std::nullopt;
        }
        parts.push_back(value);
        if (dot == std::string_view::npos)
        {
            break;
        }
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4)
    {
        return std::nullopt;
    }
    return parts;
}

// True when `version` reads and is greater than `stored`; an unreadable one is logged and never newer.
bool Greater(std::string_view version, std::string_view stored)
{
    const auto order = AssetsUpdate::CompareVersions(version, stored);
    if (!order)
    {
        BDebug::LogError("version \"" + std::string(version) + "\" or \"" + std::string(stored) +
                         "\" is not two to four numbers; not treated as newer");
        return false;
    }
    return *order > 0;
}

std::string_view BeforeLastDot(std::string_view text)
{
    const auto dot = text.rfind('.');
    return dot == std::string_view::npos ? text : text.substr(0, dot);
}

/// Collects a small answer whole, refusing one longer than `limit`.
class MemoryFetch final : public TransferSink
{
public:
    MemoryFetch(std::string url, std::size_t limit) : url_(std::move(url)), limit_(limit) {}

    void OnResponse(long status, std::int64_t) override { status_ = status; }
    void OnData(std::span<const std::uint8_t> data) override
    {
        if (status_ != 200 || tooLong_)
        {
            return;
        }
        if (bytes_.size() + data.size() > limit_)
        {
            tooLong_ = true;
            return;
        }
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    void OnComplete(const TransferResult& result) override
    {
        if (!result.error.empty())
        {
            error_ = "Error downloading [" + url_ + "]: [" + result.error + "]";
        }
        else if (status_ != 200)
        {
            error_ = "Error downloading [" + url_ + "]: [" + std::to_string(status_) + "]";
        }
        else if (tooLong_)
        {
            error_ = url_ + ": longer than " + std::to_string(limit_) + " bytes";
        }
        done_ = true;
        if (onDone)
        {
            onDone();
        }
    }

    bool done() const { return done_; }
    const std::string& error() const { return error_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::function<void()> onDone;
    std::unique_ptr<Transfer> transfer;

private:
    std::string url_;
    std::size_t limit_;
    long status_ = 0;
    bool tooLong_ = false;
    bool done_ = false;
    std::string error_;
    std::vector<std::uint8_t> bytes_;
};

// A manifest file beside its detached signature; nothing when either is missing or they do not match.
// `damaged` tells a file that is there but refused from one that is not there at all.
std::shared_ptr<Versions> LoadSigned(const std::filesystem::path& file, bool outside, bool& damaged)
{
    std::error_code ec;
    std::filesystem::path sig = file;
    sig += AssetsUpdate::kSignatureSuffix;
    damaged = std::filesystem::exists(file, ec) || std::filesystem::exists(sig, ec);
    if (!std::filesystem::exists(file, ec) || !std::filesystem::exists(sig, ec))
    {
        return nullptr;
    }
    const auto bytes = ReadAll(file);
    if (!PublisherSignature::Verify(bytes, ReadAll(sig)))
    {
        BDebug::LogError(file.string() + ": the publisher signature does not verify; not used");
        return nullptr;
    }
    ManifestError error;
    auto read = Versions::Deserialize(bytes, outside, error);
    if (!read || !AssetsUpdate::CheckManifest(*read).empty())
    {
        return nullptr;
    }
    damaged = false;
    return std::make_shared<Versions>(std::move(*read));
}

bool WriteAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     std::string& error)
{
    const auto result = dm::core::AtomicFile::Write(path, bytes);
    if (!result.ok)
    {
        error = result.error;
    }
    return result.ok;
}

}  // namespace

std::string AssetsUpdate::StoredVersion()
{
    return preferences != nullptr ? preferences->GetString(Assets::KVersions) : std::string();
}

void AssetsUpdate::Store(std::string_view key, std::string_view value)
{
    if (preferences != nullptr)
    {
        preferences->SetString(key, value);
        preferences->Save();
    }
}

std::optional<int> AssetsUpdate::CompareVersions(std::string_view a, std::string_view b)
{
    const auto x = ParseVersion(a);
    const auto y = ParseVersion(b);
    if (!x || !y)
    {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < std::max(x->size(), y->size()); ++i)
    {
        if (i >= x->size())
        {
            return -1;  // a missing part ranks below any present one
        }
        if (i >= y->size())
        {
            return 1;
        }
        if ((*x)[i] != (*y)[i])
        {
            return (*x)[i] < (*y)[i] ? -1 : 1;
        }
    }
    return 0;
}

bool AssetsUpdate::OverlayInstallation(std::string_view version)
{
    const std::string stored = StoredVersion();
    return stored.empty() || Greater(version, stored);
}

bool AssetsUpdate::CheckNewHotfix(std::string_view version)
{
    const std::string stored = StoredVersion();
    return stored.empty() || Greater(version, stored);
}

bool AssetsUpdate::CheckNewPackage(std::string_view version)
{
    const std::string stored = StoredVersion();
    if (stored.empty())
    {
        return false;
    }
    const std::string_view storedPart = BeforeLastDot(stored);
    const std::string_view newPart = BeforeLastDot(version);
    BDebug::Log("v1str:" + std::string(storedPart) + "    v2str:" + std::string(newPart));
    return Greater(newPart, storedPart);
}

std::string AssetsUpdate::GetDownloadURL(std::string_view filename)
{
    return Assets::downloadURL + Assets::platform + "/" + std::string(filename);
}

std::filesystem::path AssetsUpdate::GetLocalURL(std::string_view filename)
{
    return Assets::basePath / std::string(filename);
}

std::string AssetsUpdate::CheckManifest(const Versions& v)
{
    return SafeNames::CheckManifest(v);
}

void AssetsUpdate::onLoadVersions(std::shared_ptr<Versions> versions,
                                  const std::function<void(const std::string& error)>& completed)
{
    Assets::currentVersions = std::move(versions);
    Assets::ReloadVersions(*Assets::currentVersions);
    if (Assets::loggable)
    {
        Assets::Log("Initialize, Development:" + std::string(Assets::development ? "True" : "False") + "," +
                    " Platform:" + Assets::platform + "," + " UpdatePath:" + Assets::persistentPath.string() +
                    "," + " DownloadURL:" + Assets::downloadURL + ", " + "UpdateUnusedAssetsImmediate:" +
                    (Assets::updateUnusedAssetsImmediate ? "True" : "False") + ", " +
                    "Version:" + Assets::currentVersions->ver);
    }
    if (completed)
    {
        completed({});
    }
}

void AssetsUpdate::InitializeVersion(std::function<void(const std::string& error)> completed)
{
    if (Assets::development)
    {
        if (Assets::versionsLoader)
        {
            onLoadVersions(std::make_shared<Versions>(Assets::versionsLoader()), completed);
        }
        else if (completed)
        {
            completed("development mode without a manifest source");
        }
        return;
    }
    const std::filesystem::path packaged = GetLocalURL(Assets::VersionsName);
    const std::filesystem::path copy = Assets::persistentPath / kBuildInVersions;
    std::error_code ec;
    // The two ends fail for different reasons: a package without its manifest, or a data folder that is
    // full or cannot be written. Each board names its own.
    const dm::engine::text::FileRead read = dm::engine::text::ReadFile(packaged, kMaxManifestBytes);
    if (!read)
    {
        if (completed)
        {
            completed("cannot read the packaged manifest: " + read.error);
        }
        return;
    }
    if (std::string error; !WriteAtomically(
            copy, std::span(reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()),
            error))
    {
        if (completed)
        {
            completed("cannot keep a copy of the packaged manifest in the data folder: " + error);
        }
        return;
    }
    Assets::buildinVersions = Assets::LoadVersions(copy, false);
    const std::filesystem::path saved = Assets::persistentPath / Assets::VersionsName;
    std::shared_ptr<Versions> current;
    if (OverlayInstallation(Assets::buildinVersions->ver))
    {
        BDebug::Log("OverlayInstallation:" + Assets::buildinVersions->ver);
        current = Assets::buildinVersions;
        if (const std::string stored = StoredVersion(); !stored.empty())
        {
            BDebug::Log("OverlayInstallation-Delete:" + stored);
            for (const BundleRef* bundle : Assets::buildinVersions->GetFilesInBuild())
            {
                if (const auto path = SafeNames::Under(Assets::persistentPath, bundle->name); !path.empty())
                {
                    std::filesystem::remove(path, ec);
                }
            }
            std::filesystem::path sig = saved;
            sig += kSignatureSuffix;
            std::filesystem::remove(saved, ec);  // an update older than the package no longer applies
            std::filesystem::remove(sig, ec);
        }
        Store(Assets::KVersions, Assets::buildinVersions->ver);
    }
    else
    {
        // The last installed update's manifest, when it is still the publisher's, outranks the package.
        bool damaged = false;
        current = LoadSigned(saved, true, damaged);
        BDebug::Log("InitializeVersion:saved:" + saved.string() + (current ? " True" : " False"));
        if (!current)
        {
            current = Assets::buildinVersions;
        }
        if (damaged)
        {
            // Kept, it would be refused at every start while the stored version says it is installed,
            // so no check would ever install it again. Forgotten, the next check sees the server's
            // version as new and installs it whole (what is on disk and sound is not fetched again).
            BDebug::LogError("InitializeVersion: the saved manifest is damaged; back to the package's " +
                             Assets::buildinVersions->ver + " until the next update");
            std::filesystem::path sig = saved;
            sig += kSignatureSuffix;
            std::filesystem::remove(saved, ec);
            std::filesystem::remove(sig, ec);
            Store(Assets::KVersions, Assets::buildinVersions->ver);
        }
    }
    onLoadVersions(current, completed);
}

namespace
{

// The manifest that was current before the last check made the server's current: what an update that
// fails goes back to.
std::shared_ptr<Versions>& PreviousVersions()
{
    static std::shared_ptr<Versions> previous;
    return previous;
}

// One version check: its two fetches and the caller's completion. Kept until a later check starts, so
// no fetch is destroyed while its own completion runs.
struct VersionsCheck
{
    VersionsCheck(const std::string& manifestUrl, const std::string& signatureUrl)
        : manifest(manifestUrl, AssetsUpdate::kMaxManifestBytes), signature(signatureUrl, 1024)
    {
    }
    MemoryFetch manifest;
    MemoryFetch signature;
    std::function<void(const std::string& error, AssetsVersionStatus status)> completed;
    bool reported = false;
    bool reporting = false;
};

std::vector<std::shared_ptr<VersionsCheck>>& Checks()
{
    static std::vector<std::shared_ptr<VersionsCheck>> checks;
    return checks;
}

// Both answers are in: check them and make the manifest current, or report why not.
void Conclude(VersionsCheck& check)
{
    if (check.reported || !check.manifest.done() || !check.signature.done())
    {
        return;
    }
    check.reported = true;
    std::string error = check.manifest.error().empty() ? check.signature.error() : check.manifest.error();
    if (error.empty() && !PublisherSignature::Verify(check.manifest.bytes(), check.signature.bytes()))
    {
        error = "Versions.bundle: the publisher signature does not verify";
    }
    std::optional<Versions> read;
    if (error.empty())
    {
        ManifestError failure;
        read = Versions::Deserialize(check.manifest.bytes(), true, failure);
        error = read ? AssetsUpdate::CheckManifest(*read) : "Versions.bundle: " + failure.Describe();
    }
    // A signed manifest older than the content running now (an old answer played back) is no update:
    // the installed version keeps running, as after a check that found nothing new.
    bool downgrade = false;
    if (const std::string installed = AssetsUpdate::StoredVersion(); error.empty() && !installed.empty())
    {
        const auto order = AssetsUpdate::CompareVersions(read->ver, installed);
        downgrade = order && *order < 0;
        if (downgrade)
        {
            BDebug::LogError("DownloadVersions: refused version " + read->ver +
                             ", older than the installed " + installed);
        }
    }
    if (error.empty() && !downgrade)
    {
        const std::filesystem::path file = AssetsUpdate::temporaryCachePath / Assets::VersionsName;
        std::filesystem::path sigFile = file;
        sigFile += AssetsUpdate::kSignatureSuffix;
        std::error_code ec;
        std::filesystem::create_directories(AssetsUpdate::temporaryCachePath, ec);
        if (WriteAtomically(file, check.manifest.bytes(), error))
        {
            WriteAtomically(sigFile, check.signature.bytes(), error);
        }
    }
    AssetsVersionStatus status = AssetsVersionStatus::None;
    if (error.empty() && !downgrade)
    {
        PreviousVersions() = Assets::currentVersions;
        Assets::currentVersions = std::make_shared<Versions>(std::move(*read));
        Assets::ReloadVersions(*Assets::currentVersions);
        Assets::RemoveUnusedAssets();
        const std::string& ver = Assets::currentVersions->ver;
        status = AssetsUpdate::CheckNewPackage(ver)  ? AssetsVersionStatus::NewPackage
                 : AssetsUpdate::CheckNewHotfix(ver) ? AssetsVersionStatus::NewHotfix
                                                     : AssetsVersionStatus::None;
    }
    else if (!error.empty())
    {
        BDebug::LogError("DownloadVersions: " + error);  // both manifests stay as they were
    }
    // Content that is current by its version but not on disk as its manifest says (a bundle damaged or
    // deleted since it was installed) is repaired from the server like new content.
    if (error.empty() && status == AssetsVersionStatus::None && !AssetsUpdate::MissingBundles().empty())
    {
        BDebug::LogError("DownloadVersions: the installed content of version " +
                         Assets::currentVersions->ver + " is damaged; repairing it");
        status = AssetsVersionStatus::NewHotfix;
    }
    check.manifest.transfer.reset();
    check.signature.transfer.reset();
    if (check.completed)
    {
        check.reporting = true;
        check.completed(error, status);
        check.reporting = false;
    }
}

}  // namespace

void AssetsUpdate::DownloadVersions(
    std::function<void(const std::string& error, AssetsVersionStatus status)> completed)
{
    std::erase_if(Checks(), [](const auto& c) { return c->reported && !c->reporting; });
    const std::string stamp =
        "?timestamp=" + std::to_string(Drakmoor2::Tools::TimeTool::UtcNowStampMillisec());
    const std::string manifestUrl = GetDownloadURL(Assets::VersionsName) + stamp;
    const std::string signatureUrl =
        GetDownloadURL(std::string(Assets::VersionsName) + std::string(kSignatureSuffix)) + stamp;
    BDebug::Log("DownloadVersions:" + manifestUrl);
    if (transport == nullptr)
    {
        if (completed)
        {
            completed("no transport to fetch " + manifestUrl, AssetsVersionStatus::None);
        }
        return;
    }
    auto check = std::make_shared<VersionsCheck>(manifestUrl, signatureUrl);
    check->completed = std::move(completed);
    VersionsCheck* raw = check.get();
    check->manifest.onDone = [raw] { Conclude(*raw); };
    check->signature.onDone = [raw] { Conclude(*raw); };
    Checks().push_back(check);
    check->manifest.transfer = transport->Send({manifestUrl, -1}, check->manifest);
    check->signature.transfer = transport->Send({signatureUrl, -1}, check->signature);
}

bool AssetsUpdate::IsNew(const BundleRef& bundle)
{
    if (Assets::buildinVersions && Assets::buildinVersions->Contains(bundle))
    {
        return false;  // the packaged copy serves
    }
    const std::filesystem::path file = SafeNames::Under(Assets::persistentPath, bundle.name);
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec))
    {
        return true;
    }
    const std::string stored = preferences != nullptr ? preferences->GetString(file.string()) : std::string();
    if (!Utility::VerifyCrc32Hash(stored, bundle.crc))
    {
        return true;
    }
    // The stored checksum says what was installed, not what is on disk now: a file damaged since is
    // fetched again.
    const auto size = std::filesystem::file_size(file, ec);
    return ec || static_cast<std::int64_t>(size) != bundle.len ||
           !Utility::VerifyCrc32Hash(Utility::GetCRC32HashOfFile(file).value_or(""), bundle.crc);
}

std::vector<std::string> AssetsUpdate::MissingBundles()
{
    std::vector<std::string> names;
    if (Assets::currentVersions)
    {
        for (const BundleRef& b : Assets::currentVersions->bundles)
        {
            if (IsNew(b))
            {
                names.push_back(b.name);
            }
        }
    }
    return names;
}

std::vector<const BundleRef*> AssetsUpdate::GetNewFiles(std::string_view patch)
{
    std::vector<const BundleRef*> out;
    if (!Assets::currentVersions)
    {
        return out;
    }
    for (const BundleRef* b : Assets::currentVersions->GetFiles(patch))
    {
        if (IsNew(*b))
        {
            out.push_back(b);
        }
    }
    return out;
}

namespace
{

// A download left whole in the cache (the client stopped between the last byte and the install) is
// checked and installed now, or deleted: counted as fetched, it would never be installed. A longer one
// is deleted; a shorter one is continued. True when the bundle is in place now.
bool InstallWhole(const BundleRef& bundle, const std::filesystem::path& target)
{
    Download cached;
    cached.url = AssetsUpdate::GetDownloadURL(bundle.name);
    cached.filename = target;
    cached.hash = bundle.crc;
    cached.len = bundle.len;
    cached.sha256 = bundle.hash;
    cached.code = Assets::IsCodeBundle(bundle.name);
    const std::filesystem::path temp = cached.tempPath();
    std::error_code ec;
    const auto size = temp.empty() ? 0 : std::filesystem::file_size(temp, ec);
    if (temp.empty() || ec || static_cast<std::int64_t>(size) < bundle.len)
    {
        return false;
    }
    if (cached.IsValid() && cached.Copy())
    {
        BDebug::Log("installed the whole download left in the cache: " + bundle.name);
        return true;
    }
    BDebug::LogError("deleted the download left in the cache: " + cached.error);
    std::filesystem::remove(temp, ec);
    return false;
}

bool MakeDownloader(const std::vector<const BundleRef*>& bundles, std::shared_ptr<Downloader>& downloader)
{
    downloader.reset();
    if (bundles.empty())
    {
        return false;
    }
    downloader = std::make_shared<Downloader>();
    downloader->beforeFailed = [](const std::string& error)
    {
        // Some bundles of the new version are missing: keep working from the last whole version.
        if (auto& previous = PreviousVersions())
        {
            BDebug::LogError("content update failed, back to version " + previous->ver + ": " + error);
            Assets::currentVersions = previous;
            Assets::ReloadVersions(*previous);
            Assets::RemoveUnusedAssets();
        }
    };
    for (const BundleRef* b : bundles)
    {
        const std::filesystem::path target = SafeNames::Under(Assets::persistentPath, b->name);
        if (target.empty())
        {
            continue;  // refused with the manifest already; never written outside the folder
        }
        if (InstallWhole(*b, target))
        {
            continue;
        }
        downloader->AddDownload(AssetsUpdate::GetDownloadURL(b->name), target, b->crc, b->len, b->hash,
                                Assets::IsCodeBundle(b->name));
    }
    if (downloader->downloads().empty())
    {
        downloader.reset();
        return false;
    }
    Assets::AddDownloader(downloader);
    return true;
}

}  // namespace

bool AssetsUpdate::DownloadAll(std::shared_ptr<Downloader>& downloader)
{
    std::vector<const BundleRef*> fresh;
    if (Assets::currentVersions)
    {
        for (const BundleRef& b : Assets::currentVersions->bundles)
        {
            if (IsNew(b))
            {
                fresh.push_back(&b);
            }
        }
    }
    return MakeDownloader(fresh, downloader);
}

bool AssetsUpdate::DownloadAll(const std::vector<std::string>& patches,
                               std::shared_ptr<Downloader>& downloader)
{
    if (Assets::updateAll)
    {
        return DownloadAll(downloader);
    }
    std::vector<const BundleRef*> fresh;
    std::set<std::string> names;
    for (const std::string& patch : patches)
    {
        for (const BundleRef* b : GetNewFiles(patch))
        {
            if (names.insert(b->name).second)
            {
                fresh.push_back(b);
            }
        }
    }
    return MakeDownloader(fresh, downloader);
}

void AssetsUpdate::SaveCurrentVesions()
{
    if (!Assets::currentVersions)
    {
        return;
    }
    Store(Assets::KVersions, Assets::currentVersions->ver);
    // Keep the checked server manifest, so the next start works from it without the network.
    const std::filesystem::path fetched = temporaryCachePath / Assets::VersionsName;
    std::filesystem::path fetchedSig = fetched;
    fetchedSig += kSignatureSuffix;
    std::error_code ec;
    if (std::filesystem::exists(fetched, ec) && std::filesystem::exists(fetchedSig, ec))
    {
        const std::filesystem::path saved = Assets::persistentPath / Assets::VersionsName;
        std::filesystem::path savedSig = saved;
        savedSig += kSignatureSuffix;
        std::string error;
        if (!WriteAtomically(savedSig, ReadAll(fetchedSig), error) ||
            !WriteAtomically(saved, ReadAll(fetched), error))
        {
            BDebug::LogError("SaveCurrentVesions: " + error);
        }
    }
}

void AssetsUpdate::Reset()
{
    PreviousVersions().reset();
    std::erase_if(Checks(), [](const auto& c) { return !c->reporting; });
    temporaryCachePath.clear();
    transport = nullptr;
    preferences = nullptr;
}

}  // namespace Resvault
