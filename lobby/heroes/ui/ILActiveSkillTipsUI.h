#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "lobby/base/window/ILDialog.h"

#include "generated/lobby/layout/ILActiveSkillTipsRowNodes.h"
#include "generated/lobby/layout/ILActiveSkillTipsUINodes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmere::UI
{

class ILCharacterData;
struct ILPowerupData;

/// The tip about one hero skill, "Common/ILActiveSkillTipsUI": its icon, name, kind and level, its
/// description, and every level of its series, greyed with an unlock hint while the hero's stars are
/// short of it. The box stands beside the pressed cell, kept on the screen, and stays almost transparent
/// until it is laid out and placed. A press on the mask closes it. Main thread.
class ILActiveSkillTipsUI : public ILDialog, public ILActiveSkillTipsUINodes
{
public:
    static constexpr std::string_view ROW_TEMPLATE = "Common/ILActiveSkillTipsRow";
    static constexpr float END_H = 173.0f;
    static constexpr float BG_DESP_OFFSET_H = 24.0f;
    static constexpr float BG_W = 622.0f;
    static constexpr float ARROW_W = 90.0f;
    static constexpr float ARROW_OFFSET_H = 120.0f;
    static constexpr std::string_view TIPS_TEXT_GREY_COLOR = "<color=#8A8B87>";
    static constexpr std::string_view TIPS_TEXT_ORANGE_COLOR = "<color=#FF9835>";
    static constexpr std::string_view TIPS_TEXT_STAR_ICON =
        "<quad name=cha_6 scale=0.7 width=200 height=100 />";

    /// One level of the series: its text, the unlock hint and the separator below it.
    struct Row : ILActiveSkillTipsRowNodes
    {
        dm::engine::scene::Ref<dm::engine::scene::GameObject> go;
    };

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void ClickMaskUI(dm::engine::ui::PointerEventData& evt) override;

    void Show(dm::engine::ui::RectTransform* target, const ILCharacterData& hero, const ILPowerupData& skill);
    /// Sizes the box from its text column and places it beside the target, inside the canvas.
    void CalculatePosition();
    /// Once the text is laid out: place the box and show it.
    void ForcedToRefresh();

    /// For tests: the level rows shown, their texts and hints (empty when hidden).
    std::vector<std::pair<std::string, std::string>> ShownRows() const;
    dm::engine::scene::Vector2 BoxPosition() const;
    float BoxAlpha() const;

private:
    Row& RowAt(std::size_t index);

    std::vector<Row> rows_;
    std::size_t shownRows_ = 0;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> _target;
};

}  // namespace Quillmere::UI
