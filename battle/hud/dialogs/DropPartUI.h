#pragma once

#include "engine/loop/TweenManager.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include "core/pools/IPoolObject.h"
#include "core/time/TimeTrigger.h"

#include "battle/entity/VerifyInfo.h"
#include "battle/hud/dialogs/CompoundItemView.h"
#include "battle/hud/dialogs/HudDialog.h"

#include "generated/tables/CoreRecords.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// One dropped part sliding in, staying three seconds and shrinking away (all in real time), then
/// handing itself back; a safety timer ends it at 3.5 s if the tweens never do. Pooled.
class PartDropView : public Quillmere::Resource::IPoolObject
{
public:
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kSafetySeconds = 3.5f;
    static constexpr float kSlideFrom = -140.0f;

    dm::engine::scene::Ref<dm::engine::ui::RectTransform> transf;
    std::shared_ptr<CompoundItemView> itemview;
    const ItemCfg* _cfg = nullptr;
    std::function<void(PartDropView&)> _endback;
    Quillmere::Core::TimerHandle trigger;

    void SetContent(dm::engine::scene::GameObject& obj, const ItemCfg& cfg,
                    std::function<void(PartDropView&)> end);
    void Start();
    void End();
    void Cleanup() override;

private:
    bool ended_ = false;
};

/// The parts a level's monsters dropped, shown three at a time in three slots; each part that ends makes
/// room for the next one queued. Closes when the last one ends, or at once when nothing was a part.
class DropPartUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/DropPartUI";
    static constexpr std::array<dm::engine::render::Vector2, 3> positions = {
        dm::engine::render::Vector2{140.0f, -135.0f}, dm::engine::render::Vector2{140.0f, -360.0f},
        dm::engine::render::Vector2{140.0f, -585.0f}};

    dm::engine::scene::Ref<dm::engine::scene::GameObject> group;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> part;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> pools;
    std::vector<std::shared_ptr<PartDropView>> showinglist;
    std::deque<const ItemCfg*> queue;
    int maxShowCount = 3;
    int showIndex = 0;

    void SetUI(const std::vector<std::shared_ptr<GamePlay::VerifyInfo>>& drops);
    void Init(BaseWindow& win) override;
    void Hiding() override;
    void Destroy() override;

    /// The view ended: its object back to the idle list, the next queued part shown, or the dialog
    /// closed when nothing is left.
    void RecycleItem(PartDropView& view);

private:
    bool ShowNext();
    void TakeOff(PartDropView& view);
};

}  // namespace Quillmere::UI
