// Any bytes as the audio table of `play --audio`: the rows it takes, or a refusal naming the row; no
// number is cast past its type's range.
#include "app/cli/PlaySounds.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto table =
        dm::app::ReadSoundTable(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!table && error.empty())
    {
        __builtin_trap();  // a refusal says why
    }
    return 0;
}
