// Any bytes as up to four panel files of one root, split at NUL bytes ("P0.json" .. "P3.json"), loaded
// from the first: includes between them, of themselves, of names outside the root or of nothing build
// what they can and say the rest.
#include "engine/scene/World.h"
#include "engine/ui/PanelLoader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/ScratchFolder.h"

namespace
{

constexpr std::size_t kFiles = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const dm::fuzz::ScratchFolder root("dm_fuzz_panels");
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (std::size_t i = 0; i < kFiles; ++i)
    {
        const std::size_t cut = i + 1 < kFiles ? rest.find('\0') : std::string_view::npos;
        const std::string_view part = rest.substr(0, cut);
        std::ofstream(root.path / ("P" + std::to_string(i) + ".json"), std::ios::binary | std::ios::trunc)
            .write(part.data(), static_cast<std::streamsize>(part.size()));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    dm::engine::scene::World world;
    dm::engine::ui::PanelLoader panels(world, {root.path, nullptr, nullptr});
    (void)panels.Load("P0.json");
    return 0;
}
