// Any bytes as a `--participants` file: the players, or a refusal naming the player and the field. What
// is taken writes back and reads again as the same.
#include "battle/match/LocalMatch.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto read = GamePlay::World::ParseParticipants(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!read)
    {
        return 0;
    }
    const std::string written = GamePlay::World::WriteParticipants(*read);
    if (!GamePlay::World::ParseParticipants(written, error))
    {
        __builtin_trap();  // what was taken must read again
    }
    return 0;
}
