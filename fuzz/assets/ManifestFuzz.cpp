#include "assets/loader/Assets.h"
#include "assets/loader/SafeNames.h"
#include "assets/loader/Versions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// Hostile manifests: reading must refuse, or give a manifest whose written form reads back to the same
// written form (lengths may come in longer encodings than the writer's), and checking and indexing what
// was read must never fail.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    for (const bool outside : {false, true})
    {
        Resvault::ManifestError error;
        const auto v = Resvault::Versions::Deserialize(bytes, outside, error);
        if (!v)
        {
            if (error.offset > size)
            {
                std::abort();
            }
            continue;
        }
        const auto written = v->Serialize();
        Resvault::ManifestError again;
        const auto reread = Resvault::Versions::Deserialize(written, outside, again);
        if (!reread || reread->Serialize() != written)
        {
            std::abort();
        }
        (void)Resvault::SafeNames::CheckManifest(*v);
        Resvault::Assets::ReloadVersions(*v);
        for (const auto& patch : v->patches)
        {
            (void)v->GetFiles(patch.name);
        }
        (void)v->GetFilesInBuild();
        (void)v->ToString();
    }
    return 0;
}
