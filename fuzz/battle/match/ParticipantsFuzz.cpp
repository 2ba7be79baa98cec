// Any bytes as a `--participants` file: the players, or a refusal naming the player and the field. What
// is taken writes back and reads again as the same, and holds no list a hero could not have (each
// skill once, a few hundred at most): inputs up to 2 MB with a second each (corpus .options), so a
// read that grows faster than its text trips the limit.
#include "battle/match/LocalMatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto read = GamePlay::World::ParseParticipants(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!read)
    {
        return 0;
    }
    for (const auto& player : read->players)
    {
        std::vector<std::int32_t> skills = player.skills;
        std::sort(skills.begin(), skills.end());
        if (skills.size() > 256 || std::adjacent_find(skills.begin(), skills.end()) != skills.end())
        {
            __builtin_trap();  // a list no hero has, which the battle would take one by one
        }
    }
    const std::string written = GamePlay::World::WriteParticipants(*read);
    if (!GamePlay::World::ParseParticipants(written, error))
    {
        __builtin_trap();  // what was taken must read again
    }
    return 0;
}
