#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"
#include "core/pools/ILObject.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILItemCells.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILRedrawnWindow.h"
#include "lobby/breakthrough/ui/ILBreakthroughTabs.h"

#include "generated/lobby/layout/ILBreakthroughUINodes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ILChapterCfg;

namespace Quillmere::UI
{

/// One chapter of the chapter window's strip: title, art, lock, progress, new sign, up to three loot
/// items and the ambient effect of an open chapter. The part under "root" is scaled by its distance
/// from the selection slot. Main thread.
class ILChapterCellView : public Quillmere::Core::ILObject
{
public:
    static constexpr std::string_view kLootPanel = "Common/ILCompoundItemView";
    static constexpr float kLootScale = 0.45F;

    /// `order`: the window's sorting order, which the cell's effect is drawn one over; `mask`: the strip's
    /// rectangle the effect is clipped to.
    void Init(dm::engine::scene::GameObject& item, int order = 0,
              dm::engine::ui::RectTransform* mask = nullptr);
    void SetContent(const ILChapterCfg* table, std::int32_t index, bool isHide, bool isDiff,
                    std::function<void(std::int32_t)> onClick);
    /// The effect's order (and the clipping of the strip it stands in) applied again.
    void RefreshEffectMask();
    /// Stops the cell's effect (its copy is kept for the next showing).
    void OnRecyleItem();
    /// Scales the cell for the strip's content x (see Scale).
    void UpdatePosition(float contentX);
    void Cleanup() override;

    /// A cell at `x` in a strip moved to `contentX`, of width `w`: full size one cell width into the view,
    /// down to 0.88 further away.
    static float Scale(float x, float contentX, float w);
    /// A sprite named by the tables must stay a name inside the atlases: a path that climbs out, is
    /// absolute or hides a separator is refused (logged with the chapter named) and nothing is loaded.
    static bool SafeSpriteName(std::string_view name, std::int32_t chapterId);
    /// The ambient effect of an open chapter, by its art.
    static std::string_view EffectName(std::string_view bigIcon);
    /// "{0}/{1}" of the levels cleared; empty beyond the furthest chapter.
    static std::string ProgressText(const ILChapterCfg& table, bool isDiff);

    const std::string& Effect() const { return effect_; }
    Quillmere::Tool::ParticlePlayData* EffectShown() const { return pfx.Get(); }
    std::int32_t Index() const { return _index; }

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _tranf, root, obj_lock, obj_select, obj_new,
        reward_group;
    dm::engine::scene::Ref<dm::engine::ui::Image> img_Icon, img_lock_mask;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_name, txt_progress;
    dm::engine::scene::Ref<dm::engine::ui::Button> btn;
    ILItemCells _itemviews{kLootPanel, kLootScale};
    const ILChapterCfg* _table = nullptr;
    std::int32_t _index = 0;
    bool _isDiff = false;
    std::function<void(std::int32_t)> _onClick;
    std::string effect_;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> pfx;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> _masktransf;
    int _canvessortingOrder = 0;
};

/// "Breakthrough/ILBreakthroughUI": picks the chapter and model the hall's battle button starts and
/// sweeps a chapter already broken through. The chapters stand in a horizontal strip that snaps one
/// chapter into the selection slot (the second place of the view); the first entry (the tutorial) and
/// an empty last entry are blank spacers. Main thread.
class ILBreakthroughUI : public ILRedrawnWindow<ILDialog>, public ILBreakthroughUINodes
{
public:
    static constexpr std::string_view ITEM_TEMPLATE = "Breakthrough/ILChapterCellView";
    /// Seconds the strip takes to settle on a snap point.
    static constexpr float kSnapSmoothing = 0.065F;

    void Init(BaseWindowPtr win) override;
    void Appeared() override;
    void Destroy() override;
    void Tick() override;

    void OnClickOK();
    void OnClickStrike();
    void OnClickHardStart();
    void OnClickNormalBtn();
    /// A cell click: the strip snaps so that cell stands in the selection slot.
    void SnapTo(std::int32_t index);
    /// The strip settled with `nearest` at its snap point.
    void OnSnapNearestChanged(std::int32_t nearest);
    void OnScrollChange();
    void ReceiveLevelRewrdEvent(Quillmere::Core::EventData& data);

    // What the window shows, for tests and pictures.
    std::int32_t CurrentIndex() const { return current_index; }
    const ILChapterCfg* Selected() const;
    bool IsDiff() const { return isDiff; }
    const std::vector<std::unique_ptr<ILChapterCellView>>& Cells() const { return chpterCellViews; }
    /// The frame drawn over the strip, its cells and their effects.
    const dm::engine::ui::Canvas* ReelBorder() const { return reel_border.Get(); }
    std::size_t ListCount() const { return tablesList.size(); }

private:
    void Redraw() override;
    void ChapterModel();
    void SetCurChapterIndex(std::int32_t index);
    void MoveStripTo(std::int32_t snapIndex);
    void ChpterCellScale();
    void OnSubscribe(bool on) override;
    float CellWidth() const;
    float ContentX() const;

    bool isDiff = false;
    std::int32_t current_index = 0;
    std::int32_t snapTarget = 0;
    bool snapping_ = false;
    BreakthroughTabs::Tabs tabs;
    std::vector<const ILChapterCfg*> tablesList;
    std::vector<std::unique_ptr<ILChapterCellView>> chpterCellViews;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> items_;
};

}  // namespace Quillmere::UI
