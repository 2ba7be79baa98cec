#include "assets/loader/AssetBundle.h"

#include <algorithm>
#include <system_error>

namespace Resvault
{

namespace
{

std::string_view Stem(std::string_view path)
{
    const auto slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = file.rfind('.');
    return dot == std::string_view::npos ? file : file.substr(0, dot);
}

// Bundles are read whole into memory; a file past this is refused rather than exhausting it.
constexpr std::uintmax_t kMaxBundleBytes = std::uintmax_t{1} << 31;

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                                    std::string& error)
{
    BundleError failure;
    auto index = BundleFile::Parse(bytes, name, failure);
    if (!index)
    {
        error = failure.Describe();
        return nullptr;
    }
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return std::shared_ptr<AssetBundle>(
        new AssetBundle(std::move(name), std::move(shared), std::move(*index)));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::string name,
                                                       std::string& error)
{
    AsyncFileRead read(path);
    while (!read.Step())
    {
    }
    if (!read.Error().empty())
    {
        error = read.Error();
        return nullptr;
    }
    return FromBytes(read.Take(), std::move(name), error);
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName, AssetType type, std::string& error)
{
    if (unloaded_)
    {
        error = name_ + ": bundle is unloaded";
        return nullptr;
    }
    const std::ptrdiff_t at = index_.IndexOf(assetName);
    if (at < 0)
    {
        error = name_ + ": no asset " + std::string(assetName);
        return nullptr;
    }
    const BundleEntry& entry = index_.Entries()[static_cast<std::size_t>(at)];
    if (!AssetTypeServes(entry.type, type))
    {
        error = name_ + ": " + entry.name + " is a " + std::string(AssetTypeName(entry.type)) + ", not a " +
                std::string(AssetTypeName(type));
        return nullptr;
    }
    // A sprite asked of a texture is its own object; any other request shares the stored kind's object.
    auto& slot = (type == AssetType::Sprite ? sprites_ : loaded_)[static_cast<std::size_t>(at)];
    if (slot && !slot->IsDestroyed())
    {
        return slot;
    }
    slot = DecodeAsset(entry.name, entry.type, type, bytes_, static_cast<std::size_t>(entry.offset),
                       static_cast<std::size_t>(entry.length), error);
    if (slot)
    {
        ++loadedCount_;
    }
    return slot;
}

const BundleEntry* AssetBundle::FindScene(std::string_view sceneName) const
{
    for (const BundleEntry& e : index_.Entries())
    {
        if (e.type == AssetType::Scene && Stem(e.name) == sceneName)
        {
            return &e;
        }
    }
    return nullptr;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    for (auto* list : {&loaded_, &sprites_})
    {
        for (auto& asset : *list)
        {
            if (asset && unloadAllLoadedObjects)
            {
                asset->Destroy();
            }
            asset.reset();
        }
    }
    loadedCount_ = 0;
    bytes_.reset();
    unloaded_ = true;
}

AsyncFileRead::AsyncFileRead(std::filesystem::path path) : path_(std::move(path))
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path_, ec);
    if (ec)
    {
        error_ = path_.string() + " LoadFromFile failed: " + ec.message();
        done_ = true;
        return;
    }
    if (size > kMaxBundleBytes)
    {
        error_ = path_.string() + " LoadFromFile failed: " + std::to_string(size) + " bytes is too large";
        done_ = true;
        return;
    }
    file_ = std::fopen(path_.c_str(), "rb");
    if (file_ == nullptr)
    {
        error_ = path_.string() + " LoadFromFile failed: cannot open";
        done_ = true;
        return;
    }
    size_ = static_cast<std::size_t>(size);
    bytes_.resize(size_);
}

AsyncFileRead::~AsyncFileRead()
{
    if (file_ != nullptr)
    {
        std::fclose(file_);
    }
}

bool AsyncFileRead::Step()
{
    if (done_)
    {
        return true;
    }
    const std::size_t want = std::min(sliceBytes, size_ - read_);
    const std::size_t got = want == 0 ? 0 : std::fread(bytes_.data() + read_, 1, want, file_);
    read_ += got;
    if (got < want)
    {
        error_ = path_.string() + " LoadFromFile failed: read " + std::to_string(read_) + " of " +
                 std::to_string(size_) + " bytes";
    }
    if (read_ >= size_ || !error_.empty())
    {
        std::fclose(file_);
        file_ = nullptr;
        done_ = true;
    }
    return done_;
}

float AsyncFileRead::Progress() const
{
    return done_ || size_ == 0 ? 1.0f : static_cast<float>(read_) / static_cast<float>(size_);
}

}  // namespace Resvault
