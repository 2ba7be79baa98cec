#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include "battle/hud/dialogs/HudDialog.h"
#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"
#include "ui/widgets/ButtonRe.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{
struct Skill;
}

namespace dm::engine::ui
{
class ScrollRect;
}

namespace Quillmere::UI
{

/// One owned powerup in the detail list: frame, icon, the description of the owned level and
/// "Lv.{0}" (or "max").
class SkillDetailItemView
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<ImageRe> background;
    dm::engine::scene::Ref<ImageRe> skillIcon;
    dm::engine::scene::Ref<TextRe> txt_describe;
    dm::engine::scene::Ref<TextRe> txt_level;

    void Init(dm::engine::scene::Transform& transf);
    void SetContent(const GamePlay::Skill& skill);
    void SetActive(bool active);
    /// The level label's text for a skill: "max" at its series' last level, else "Lv." and the level.
    static std::string LevelText(const GamePlay::Skill& skill);
};

/// The list of every powerup the local hero owns, opened from the battle window's powerup strip; the
/// back key may close it. From eight entries on the list scrolls.
class SkillDetailUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/SkillDetailUI";
    static constexpr int MAX_SKILL_COUNT = 8;

    dm::engine::scene::Ref<dm::engine::ui::ScrollRect> scroll;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> group;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> temp;
    dm::engine::scene::Ref<ButtonRe> btn_close;
    std::vector<std::unique_ptr<SkillDetailItemView>> views;

    bool AbleCancelClose() override { return true; }
    void Init(BaseWindow& win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    /// Refills the list from the hero's shown skills.
    void SetUI();
    void SetUI(const std::vector<GamePlay::Skill*>& skills);
    void OnClickClose();
    std::size_t ShownEntries() const;
    bool Scrolls() const;
};

}  // namespace Quillmere::UI
