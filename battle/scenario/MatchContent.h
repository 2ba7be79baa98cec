#pragma once

#include "battle/match/LocalMatch.h"

#include <filesystem>

namespace GamePlay::Scenario
{

/// The content a local match is played on: the arenas' folder and the folder holding the monsters'
/// behaviour trees ("Designer").
struct MatchContent
{
    std::filesystem::path levels;
    std::filesystem::path texts;
    /// The bots think with their brains; without, they stand.
    bool brains = true;
    /// A PvE mode's monsters are the content's; without, stand-ins.
    bool monsters = true;
};

/// A local match as `drakmoor battle` plays it: its arenas from the content, the bots' brains installed
/// before the installers the match has so far (so those may replace their services) and, in a PvE
/// mode, the content's monsters after them. Installers added later run after both.
void PlayOnContent(World::LocalMatchDef& def, const MatchContent& content);

}  // namespace GamePlay::Scenario
