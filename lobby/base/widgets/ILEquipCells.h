#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ILPartCfg;
struct ILPartRandomPropertyCfg;
struct ILPartSetCfg;

namespace Quillmere::UI
{

/// What the equipment windows share: filling a part cell, a property row and a cost cell, a grid of
/// cells made from a template, and the texts of a property. Main thread.
namespace EquipCells
{

using Cells = std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>>;

/// The first `count` cells of `parent`, made from `panel` as needed; cells past `count` are hidden.
std::vector<dm::engine::scene::GameObject*> Grid(dm::engine::scene::GameObject* parent,
                                                 std::string_view panel, std::size_t count, Cells& made);

/// A part cell shows the part's quality, name and level; `slotLevel` above 0 also shows the slot level.
void ShowPart(dm::engine::scene::GameObject& cell, const ILPartCfg& cfg, std::int32_t slotLevel,
              bool redPoint);
/// A seat with nothing worn: its silhouette and no levels.
void ShowEmptySeat(dm::engine::scene::GameObject& cell, std::int32_t seat);
/// The cell's click (its "quality" or "bg" button) runs `click`, replacing what it ran before.
void OnClick(dm::engine::scene::GameObject& cell, std::function<void()> click);
void ShowChild(dm::engine::scene::GameObject& cell, std::string_view child, bool shown);
void SetLabel(dm::engine::scene::GameObject& cell, std::string_view child, std::string_view text);
void SetTerm(dm::engine::scene::GameObject& cell, std::string_view child, std::string_view key);
/// Colours a label of the cell (nothing when it has none).
void Tint(dm::engine::scene::GameObject& cell, std::string_view child, dm::engine::scene::Color color);
/// Star icons under `group`, one child image a sprite: missing icons are made from the panel `starPanel`
/// and stay; icons past the sprites are hidden; the group shows while there is a sprite. The icons in
/// child order.
std::vector<dm::engine::ui::Image*> ShowStarIcons(dm::engine::scene::GameObject& group,
                                                  const std::vector<std::string>& sprites,
                                                  std::string_view starPanel);

/// A property's name key (its id when the tables lack it) and its value as the windows show it.
std::string PropertyName(std::int32_t propertyId);
std::string PropertyValue(std::int32_t type, std::int32_t value);
/// A property row: name, value and the change beside it (green for a gain, red for a loss, none at 0).
void ShowPropertyRow(dm::engine::scene::GameObject& row, std::int32_t propertyId, std::int32_t type,
                     std::int32_t value, std::int32_t change, bool arrow);
/// A cost cell (`ILItemCostView`) filled once: true when enough is held.
bool ShowCost(dm::engine::scene::GameObject& cell, std::int32_t itemId, std::int32_t needed);
std::int32_t Held(std::int32_t itemId);
/// The translated name of an item.
std::string ItemName(std::int32_t itemId);
/// The tier's translated name in the tier's colour, on the label `child` of `parent`.
void ShowTier(dm::engine::scene::GameObject& parent, std::string_view child, std::int32_t tier);

/// The green difference after a power count: "<color=#30EC49>  +60</color>" for a gain of 60.
std::string PowerGainSuffix(std::int32_t gain);
/// The current hero's combat power (0 without one).
std::int32_t HeroPower();
/// A gain of the hero's power since `before` counts up between "PART_POWER_PROMPT" and the green
/// difference; no gain shows nothing.
void ShowPowerGain(std::int32_t before);

/// Set rows with enough pieces worn.
inline constexpr dm::engine::scene::Color kSuitActive{0.54901963f, 0.83137256f, 0.21960784f, 0.8f};
/// The rows of a part set, in table order; none for set 0.
std::vector<const ILPartSetCfg*> SuitRows(std::int32_t setId);
/// Seats wearing a part of the set.
std::int32_t WornOfSet(std::int32_t setId);
/// A set row's effect: its skill's description, or the property's name and value.
std::string SuitEffect(const ILPartSetCfg& row);
/// A set row in a property row: the pieces needed, the effect, grey until `worn` reaches them.
void ShowSuitRow(dm::engine::scene::GameObject& row, const ILPartSetCfg& set, std::int32_t worn);
/// A rolled random property's line: its skill's description, or its text with the value.
std::string RandomPropertyText(const ILPartRandomPropertyCfg& cfg);

}  // namespace EquipCells

}  // namespace Quillmere::UI
