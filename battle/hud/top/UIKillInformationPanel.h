#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"

#include <functional>
#include <vector>

namespace GamePlay
{
class Actor;
}

/// One line of the kill feed: the killer's and the dead player's icons and names, each over its side's
/// colour.
class UIKillInformationCell : public dm::engine::scene::Component
{
public:
    float timer = 0.0f;
    dm::engine::scene::Ref<ImageRe> img_killer_bg;
    dm::engine::scene::Ref<ImageRe> img_killer_icon;
    dm::engine::scene::Ref<ImageRe> img_killer_name_bg;
    dm::engine::scene::Ref<TextRe> txt_killer_name;
    dm::engine::scene::Ref<ImageRe> img_dead_bg;
    dm::engine::scene::Ref<ImageRe> img_dead_icon;
    dm::engine::scene::Ref<ImageRe> img_dead_name_bg;
    dm::engine::scene::Ref<TextRe> txt_dead_name;
};

/// The kill feed of the top bar: at most three lines, oldest first; a fourth kill pushes the oldest out,
/// and each line goes after `hideDelay` seconds of game time (it stands still while the game does).
/// Lines are reused from a pool of three made at Init. Main thread.
class UIKillInformationPanel : public dm::engine::scene::Component
{
public:
    static constexpr int kMaxLines = 3;

    float hideDelay = 3.0f;
    /// The panel's own node: lines live as long as it does.
    dm::engine::scene::Transform* tran_group = nullptr;
    dm::engine::scene::Ref<UIKillInformationCell> template_cell;
    std::vector<dm::engine::scene::Ref<UIKillInformationCell>> cells;
    std::vector<dm::engine::scene::Ref<UIKillInformationCell>> pool;
    dm::engine::render::Color name_bg_team_color{0.2f, 0.45f, 0.8f, 0.8f};
    dm::engine::render::Color name_bg_opponent_color{0.75f, 0.2f, 0.15f, 0.8f};
    /// Makes a new line under the group (the panel loader builds the template node again).
    std::function<UIKillInformationCell*(dm::engine::scene::Transform& parent)> makeCell;

    /// Fills the pool with three lines.
    void Init();
    void ReceiveKillerInfomation(GamePlay::Actor& killer, GamePlay::Actor& dead);
    /// Every shown line back to the pool, newest first.
    void OnClose();
    void RecycleCell(UIKillInformationCell& cell);
    UIKillInformationCell* CreatCell();

protected:
    void Update() override;
    void OnDestroy() override;
};
