#pragma once

#include "engine/loop/TweenManager.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include "core/pools/IPoolObject.h"

#include "battle/hud/window/SkillCircleItemView.h"
#include "ui/text/TextRe.h"

#include <functional>
#include <memory>
#include <vector>

namespace GamePlay
{
struct Skill;
}

namespace Quillmere::UI
{

/// One sliding banner announcing a powerup: it slides in from the left, waits, slides back and hands
/// itself back to its panel; every newer banner pushes it up by 140. Pooled.
class AttachedSkilBindlView : public Quillmere::Resource::IPoolObject
{
public:
    static constexpr dm::engine::render::Vector2 initPos{-325.0f, -120.0f};
    static constexpr float kMoveUp = 140.0f;

    dm::engine::scene::Ref<dm::engine::ui::RectTransform> transf;
    std::shared_ptr<SkillCircleItemView> sview;
    dm::engine::scene::Ref<TextRe> txt_des;
    std::function<void(AttachedSkilBindlView&)> _callback;
    float targetY = 0.0f;
    dm::engine::loop::TweenId outX{};
    dm::engine::loop::TweenId outY{};
    dm::engine::loop::TweenId delayIn{};
    dm::engine::loop::TweenId inX{};
    dm::engine::loop::TweenId moveup{};

    void Init(dm::engine::scene::Transform& t, std::function<void(AttachedSkilBindlView&)> callback);
    void Show(const GamePlay::Skill& skill);
    void MoveUp();
    void Hiding();
    void Cleanup() override;

private:
    void OutAnimtion();
    void InAnimtion();
    dm::engine::loop::TweenId MoveX(float to, float seconds, std::function<void()> done = {});
    dm::engine::loop::TweenId MoveY(float to, float seconds);
};

/// The panel of powerup banners of the battle window, stacking upward; banners are reused.
class AttachedSkilPanellView : public Quillmere::Resource::IPoolObject
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> transf;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> temp;
    std::vector<std::shared_ptr<AttachedSkilBindlView>> showing;
    std::vector<std::shared_ptr<AttachedSkilBindlView>> pool;

    void Init(dm::engine::scene::Transform& t);
    void Enter();
    void AddEvent() {}
    void RemoveEvent() {}
    /// Announces a powerup: the banners on screen move up and a new one slides in.
    void HandlerAttachedSkillEvent(const GamePlay::Skill& skill);
    std::shared_ptr<AttachedSkilBindlView> Get();
    void Recycle(AttachedSkilBindlView& banner);
    void Freeze();
    void UnFreeze();
    void Hiding();
    void Cleanup() override;
};

}  // namespace Quillmere::UI
