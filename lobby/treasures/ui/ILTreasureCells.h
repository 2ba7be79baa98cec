#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "ui/text/TextOutline.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ILTreasureCfg;

namespace Quillmere::UI
{

struct ILTreasureCacheData;

/// The treasure cells every treasure window shows, and the frame, icon and piece bar that item cells of
/// other windows share with them. Main thread.
namespace TreasureCells
{

inline constexpr std::string_view CELL_TEMPLATE = "Treasure/ILTreasureCell";
/// One star icon, made under a cell's "star_parent" when it holds none to copy.
inline constexpr std::string_view STAR_PANEL = "Common/ILCompoundItemStar";

/// The star icons of a treasure at star `star` ("stars01" empty, "stars02" the first round, "stars03" the
/// second): `shown` icons (the row's `maxStartDisp`, at least 1); none below `initialStar`; at the row's
/// `maxLevel` all of the highest round reached.
std::vector<std::string> StarSprites(std::int32_t star, std::int32_t maxLevel, std::int32_t shown,
                                     std::int32_t initialStar);
/// The icons as the canvas draws them: one coloured star each.
std::string StarsText(const std::vector<std::string>& sprites);
/// The owned treasure's star icons, or none; and the same as text, for a label.
std::vector<std::string> StarIcons(const ILTreasureCacheData& record);
std::string Stars(const ILTreasureCacheData& record);
/// Held pieces over needed for a treasure not owned yet ("3/10").
std::string PieceProgress(const ILTreasureCacheData& record);
/// The piece bar's fill: held over needed, 0 with none held, not clamped (the bar is full past 1).
float PieceFill(std::int32_t held, std::int32_t needed);
/// The treasure's skill as the player reads it: its series' description at the row's initial star,
/// whatever star the treasure has reached; none without a skill.
std::string SkillText(const ILTreasureCfg& cfg);

/// What item-like cells share: the "quality" frame of the tier (sprite "quality" + tier) and the "icon"
/// sprite, white when owned, grey when not.
void ShowFrameAndIcon(dm::engine::scene::GameObject& cell, std::int32_t tier, std::string_view icon,
                      bool owned);
/// The "progress_bar_bg" bar: "progress_bar" filled held/needed and its "Text" "held/needed".
void ShowProgress(dm::engine::scene::GameObject& cell, std::int32_t held, std::int32_t needed);
/// Frame, icon and stars of a treasure, in any treasure cell.
void ShowTreasureInfo(dm::engine::scene::GameObject& cell, const ILTreasureCacheData& record);
/// A grid cell: frame, icon and stars, its name, whether it is worn, its red dot (its next step is
/// affordable; never with `redPoint` false) and, while not owned, a grey icon over its piece bar.
void Show(dm::engine::scene::GameObject& cell, const ILTreasureCacheData& record, bool redPoint = true);
/// The cell template under `holder`, made the first time.
dm::engine::scene::GameObject* Embedded(dm::engine::scene::GameObject* holder);
/// The slot index's treasure kind: the main slot's for `mainTreasureType`, the assist kind otherwise.
std::int32_t KindOfSlot(std::int32_t slot);
/// Whether the slot's unlock conditions hold; `why` gets the failure text.
bool SlotUnlocked(std::int32_t slot, std::string* why = nullptr);
/// Whether any slot of the treasure kind is unlocked.
bool KindUnlocked(std::int32_t kind);
/// The records a window can show: null ones and those without their "Treasure" row are left out, the
/// rest keep their order.
std::vector<ILTreasureCacheData*> Shown(std::vector<ILTreasureCacheData*> records);
/// The records a window can show, in the (stable) order of `first`.
std::vector<ILTreasureCacheData*> Ordered(std::vector<ILTreasureCacheData*> records,
                                          bool (*first)(const ILTreasureCacheData&,
                                                        const ILTreasureCacheData&));

}  // namespace TreasureCells

/// The title over a grid of main or assist treasures: its band ("tre_2_b" main, "tre_10_b" assist) and
/// "Main(owned/all)" in yellow on brown or blue on dark teal. Main thread.
class ILTreasureTitleView
{
public:
    static constexpr dm::engine::scene::Color yellow{1.0F, 243.0F / 255.0F, 223.0F / 255.0F, 1.0F};
    static constexpr dm::engine::scene::Color yellowOut{74.0F / 255.0F, 49.0F / 255.0F, 6.0F / 255.0F, 1.0F};
    static constexpr dm::engine::scene::Color blue{233.0F / 255.0F, 250.0F / 255.0F, 1.0F, 1.0F};
    static constexpr dm::engine::scene::Color blueOut{3.0F / 255.0F, 47.0F / 255.0F, 59.0F / 255.0F, 1.0F};

    void Init(dm::engine::scene::GameObject& root);
    void SetData(std::int32_t type, std::int32_t hasNum, std::int32_t allNum);
    void Cleanup();
    /// The band of a kind: "tre_2_b" for the main kind, "tre_10_b" for the assist one.
    static std::string_view Band(std::int32_t type);
    static std::string Title(std::int32_t type, std::int32_t hasNum, std::int32_t allNum);

    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
    dm::engine::scene::Ref<dm::engine::ui::Image> bg;
    dm::engine::scene::Ref<dm::engine::ui::Text> title;
    dm::engine::scene::Ref<TextOutline> titleOut;
};

}  // namespace Quillmere::UI
