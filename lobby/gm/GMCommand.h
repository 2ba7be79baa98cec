#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Tool
{

/// A typed console command: words split at "_", the first lower-cased as the command's name.
struct GMCommand
{
    std::string name;
    std::vector<std::string> args;

    static GMCommand Parse(std::string_view text);
    /// Argument i as a decimal int; none when it is missing or not a whole number in range.
    std::optional<std::int32_t> Int(std::size_t i) const;
};

/// The battle cheats the consoles drive. The battle's cheat tools fill them; empty, a cheat does
/// nothing, as while no battle runs. Main thread.
struct GMBattleCheats
{
    /// Ends the running match: 1 a win, 0 a loss.
    static inline std::function<void(int result)> matchEnd;
    static inline std::function<void()> killAllEnemy;
    /// Player 0 is the local player.
    static inline std::function<void(int skillId, int player)> addSkill;
    static inline std::function<void(int amount, int player)> addExp;
    /// The bot count of the next local match.
    static inline std::function<void(int count)> aiCount;
};

}  // namespace Quillmere::Tool
