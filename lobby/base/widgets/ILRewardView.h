#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/pools/ILObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct ILItemCfg;

namespace Quillmere::UI
{

/// A plain reward cell: name, icon and "x n"; a press on the cell calls the click action with the item.
/// Main thread.
class ILRewardView : public Quillmere::Core::ILObject
{
public:
    static constexpr std::string_view PANEL = "Common/ILRewardView";
    using ClickHandle = std::function<void(std::int32_t itemId)>;

    virtual ~ILRewardView() = default;
    virtual void Init(dm::engine::scene::GameObject& cell, ClickHandle click = {});
    /// An item without a row leaves the cell as it was.
    void SetReward(std::int32_t itemId, std::int32_t count);
    virtual void SetReward(const ILItemCfg& cfg, std::int32_t count);
    void OnClickQuality();
    void Cleanup() override;
    virtual void Destroy() { Cleanup(); }

    std::int32_t itemId = 0;
    std::string NameText() const;
    std::string CountText() const;
    std::string IconName() const;

private:
    dm::engine::scene::Ref<dm::engine::ui::Button> bg;
    dm::engine::scene::Ref<dm::engine::ui::Text> pname;
    dm::engine::scene::Ref<dm::engine::ui::Image> icon;
    dm::engine::scene::Ref<dm::engine::ui::Text> countxt;
    ClickHandle _clickHandle;
};

/// A reward cell that also shows a hero piece's progress to the hero's next level. Main thread.
class ILDebrisView : public ILRewardView
{
public:
    static constexpr std::string_view PANEL = "Common/ILDebrisView";
    /// Full width of its hero-piece bar.
    static constexpr float BAR_W = 50.0f;

    void Init(dm::engine::scene::GameObject& cell, ClickHandle click = {}) override;
    using ILRewardView::SetReward;
    void SetReward(const ILItemCfg& cfg, std::int32_t count) override;
    void Cleanup() override;
    void Destroy() override { Cleanup(); }

    bool ProgressShown() const;
    float ProgressWidth() const;
    std::string ProgressText() const;
    bool ArrowShown() const;

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> debris;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> arrow;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> pbar;
    dm::engine::scene::Ref<dm::engine::ui::Text> pnum;
};

}  // namespace Quillmere::UI
