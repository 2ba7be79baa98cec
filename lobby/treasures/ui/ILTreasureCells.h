#pragma once

#include "engine/scene/GameObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

struct ILTreasureCacheData;

/// The treasure cells every treasure window shows. Main thread.
namespace TreasureCells
{

inline constexpr std::string_view CELL_TEMPLATE = "Treasure/ILTreasureCell";

/// The star icons of a treasure at star `star` ("stars01" empty, "stars02" the first round, "stars03" the
/// second): `shown` icons (the row's `maxStartDisp`, at least 1); none below `initialStar`; at the row's
/// `maxLevel` all of the highest round reached.
std::vector<std::string> StarSprites(std::int32_t star, std::int32_t maxLevel, std::int32_t shown,
                                     std::int32_t initialStar);
/// The icons as the canvas draws them: one coloured star each.
std::string StarsText(const std::vector<std::string>& sprites);
/// The owned treasure's stars, or none.
std::string Stars(const ILTreasureCacheData& record);
/// Held pieces over needed for a treasure not owned yet ("3/10").
std::string PieceProgress(const ILTreasureCacheData& record);
/// The cell shows the treasure's name, stars (or its piece progress while not owned), whether it is
/// worn and its red dot (its next step is affordable).
void Show(dm::engine::scene::GameObject& cell, const ILTreasureCacheData& record);
/// The slot index's treasure kind: the main slot's for `mainTreasureType`, the assist kind otherwise.
std::int32_t KindOfSlot(std::int32_t slot);
/// Whether the slot's unlock conditions hold; `why` gets the failure text.
bool SlotUnlocked(std::int32_t slot, std::string* why = nullptr);

}  // namespace TreasureCells

}  // namespace Quillmere::UI
