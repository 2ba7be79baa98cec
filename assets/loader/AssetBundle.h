#pragma once

#include "assets/loader/AssetObjects.h"
#include "assets/loader/BundleFile.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Resvault
{

/// A loaded bundle file: its bytes, its entry table and every asset loaded from it, which Unload
/// destroys. Main thread only.
class AssetBundle
{
public:
    /// Null (and `error` naming the bundle and the fault) when the bytes are not a bundle.
    static std::shared_ptr<AssetBundle> FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                                  std::string& error);
    /// Reads the whole file at once.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path, std::string name,
                                                     std::string& error);

    /// Set by the loader when the bundle's publisher signature verified.
    bool publisherSigned = false;

    const std::string& name() const { return name_; }
    const BundleFile& index() const { return index_; }
    const SharedBytes& bytes() const { return bytes_; }
    bool Contains(std::string_view assetName) const { return index_.Find(assetName) != nullptr; }

    /// The asset stored under `assetName` (project path or unique file name) when it serves `type`; the
    /// same object for the same name and type while the bundle lives. Null with `error` otherwise.
    std::shared_ptr<Asset> LoadAsset(std::string_view assetName, AssetType type, std::string& error);
    /// The scene entry whose file name without extension is `sceneName`; null when none.
    const BundleEntry* FindScene(std::string_view sceneName) const;

    /// Forgets the bytes; with `unloadAllLoadedObjects` every asset loaded from it is destroyed.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return unloaded_; }
    std::size_t LoadedCount() const { return loadedCount_; }

private:
    AssetBundle(std::string name, SharedBytes bytes, BundleFile index)
        : name_(std::move(name)),
          bytes_(std::move(bytes)),
          index_(std::move(index)),
          loaded_(index_.Entries().size()),
          sprites_(index_.Entries().size())
    {
    }

    std::string name_;
    SharedBytes bytes_;
    BundleFile index_;
    // Per entry: the asset of its stored kind, and the whole-picture sprite of a texture.
    std::vector<std::shared_ptr<Asset>> loaded_;
    std::vector<std::shared_ptr<Asset>> sprites_;
    std::size_t loadedCount_ = 0;
    bool unloaded_ = false;
};

/// A bundle file read in slices, one per Step, so a large file does not stall a frame.
class AsyncFileRead
{
public:
    /// Bytes read per Step; tests shrink it to see progress move.
    static inline std::size_t sliceBytes = 4u << 20;

    explicit AsyncFileRead(std::filesystem::path path);
    ~AsyncFileRead();
    AsyncFileRead(const AsyncFileRead&) = delete;
    AsyncFileRead& operator=(const AsyncFileRead&) = delete;

    /// Reads the next slice; true once the file is read whole or failed.
    bool Step();
    bool IsDone() const { return done_; }
    float Progress() const;
    const std::string& Error() const { return error_; }
    /// The bytes once done without error.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
    std::size_t read_ = 0;
    std::string error_;
    bool done_ = false;
};

}  // namespace Resvault
