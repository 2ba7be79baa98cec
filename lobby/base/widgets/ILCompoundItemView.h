#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/pools/ILObject.h"

namespace Quillmere::Tool
{
class ParticlePlayData;
}

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ILItemCfg;
struct ILPartCfg;
struct ILTreasureCfg;

namespace Quillmere::UI
{

struct ILHeroFacts;

/// Bits of how a cell shows an item.
enum class ILCompoundItemViewShowType : std::int32_t
{
    General = 1,
    HideDebrisProgress = 2,
};

/// The item cell of the lobby windows: quality frame, icon, amount ("x" and the short number), name,
/// the masked icon of treasure pieces and the hero-piece progress. Bound to a cell element of a panel
/// with `Init`; a fill resets every element it may have changed before it draws. Main thread.
class ILCompoundItemView : public Quillmere::Core::ILObject
{
public:
    /// Full width of the hero-piece bar.
    static constexpr float BAR_W = 220.0f;
    /// One star image, for the star places the cell's panel lacks.
    static constexpr std::string_view STAR_PANEL = "Common/ILCompoundItemStar";

    /// The star sprites of a treasure's `slots` star places at its `initialStar`: each full round of
    /// `slots` stars turns a place from "stars01" to "stars02" to "stars03".
    static std::vector<std::string> StarSprites(std::int32_t initialStar, std::int32_t slots);

    /// A hero-piece bar: its width in a bar of `barW` and its text "held/needed".
    struct Progress
    {
        float width = 0.0f;
        std::string text;
    };
    /// The hero's pieces `itemId` held against what its current level asks; none when the level asks for
    /// none of them (the top level included).
    static std::optional<Progress> PieceProgress(const ILHeroFacts& hero, std::int32_t itemId, float barW);

    void Init(dm::engine::scene::GameObject& cell);
    /// An item id; resources, parts and treasures show as what they stand for. `count` 0 shows no amount.
    void ShowItem(std::int32_t itemId, std::int32_t count, std::int32_t viewShowType, bool tips);
    /// A reward row: `dropType` 0 for an item, else the item type the id is linked by.
    void ShowDropItem(std::int32_t dropType, std::int32_t id, std::int64_t count, std::int32_t viewShowType,
                      bool tips, bool name);
    void SetGrey(bool grey, bool clickable);
    void SetShow(bool show);
    std::int32_t GetItemType() const { return _itemType; }
    dm::engine::scene::GameObject* GetTransform() const { return _transf.Get(); }
    /// The special reward effect behind the item, from the shared pool at its first use, played
    /// between the cell's frame and its content; `mask` and the rest place a renderer-drawn effect.
    void PlayItemEffectBG0(const dm::engine::ui::RectTransform* mask, std::int32_t batchID,
                           std::int32_t baseOrder, float maskScale);
    void StopItemEffectBG0();
    Quillmere::Tool::ParticlePlayData* ItemEffectBG0() const;
    /// Also gives the special effect back to the shared pool.
    void Cleanup() override;

    /// What the cell shows, for tests and pictures.
    std::string AmountText() const;
    std::string IconName() const;
    std::string QualityName() const;
    std::string NameText() const;
    bool ProgressShown() const;
    float ProgressWidth() const;
    std::string PartLevelText() const;
    /// The sprites of the shown star images, in order (none while the star group is hidden).
    std::vector<std::string> ShownStars() const;

private:
    void Reset(bool name);
    void ShowCfg(const ILItemCfg& cfg, std::int64_t count, bool amount);
    void ShowHeroPiece(const ILItemCfg& cfg);
    void ShowPart(const ILPartCfg& cfg);
    void ShowTreasure(const ILTreasureCfg& cfg);
    void ShowStars(const ILTreasureCfg& cfg);
    void SetAmount(std::int64_t count);

    dm::engine::scene::Ref<dm::engine::scene::GameObject> _transf;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> itemg;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> gp0;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> itemEffBG0;
    dm::engine::scene::Ref<dm::engine::ui::Image> quality;
    dm::engine::scene::Ref<dm::engine::ui::Button> qualitybtn;
    dm::engine::scene::Ref<dm::engine::ui::Image> icon;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> iconMaskObj;
    dm::engine::scene::Ref<dm::engine::ui::Image> iconMask;
    dm::engine::scene::Ref<dm::engine::ui::Text> numtxt;
    dm::engine::scene::Ref<dm::engine::ui::Text> partLv;
    dm::engine::scene::Ref<dm::engine::ui::Text> name;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> debris;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> arrow;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> pbar;
    dm::engine::scene::Ref<dm::engine::ui::Text> pnum;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> star_parent;
    std::vector<dm::engine::scene::Ref<dm::engine::ui::Image>> starPool;
    std::int32_t _viewShowType = static_cast<std::int32_t>(ILCompoundItemViewShowType::General);
    std::int32_t _itemType = 0;
};

}  // namespace Quillmere::UI
