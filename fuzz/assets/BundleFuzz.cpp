#include "assets/loader/AssetBundle.h"
#include "assets/loader/Assets.h"
#include "assets/loader/BundleFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

// Hostile bundles: the entry table is refused or every entry lies inside the file, and loading any
// entry as any kind gives an asset or an error, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    bool signedByPublisher = false;
    (void)Resvault::Assets::CheckBundle("fuzz", bytes, signedByPublisher);
    std::string error;
    auto bundle = Resvault::AssetBundle::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                                   "fuzz", error);
    if (!bundle)
    {
        return 0;
    }
    for (const auto& entry : bundle->index().Entries())
    {
        if (entry.offset + entry.length > size)
        {
            std::abort();
        }
        for (const auto type : {Resvault::AssetType::Any, Resvault::AssetType::Sprite, entry.type})
        {
            (void)bundle->LoadAsset(entry.name, type, error);
        }
        (void)bundle->FindScene(entry.name);
    }
    bundle->Unload(true);
    return 0;
}
