#pragma once

#include "engine/scene/Ref.h"

#include "battle/hud/dialogs/HudDialog.h"
#include "ui/text/TextRe.h"
#include "ui/widgets/ButtonRe.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// The breakthrough tutorial's safety tip: a sequence of texts, one more per tap anywhere; the tap on
/// the last one runs the callback once and closes the dialog.
class TutorialSafeUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/TutorialSafeUI";

    dm::engine::scene::Ref<TextRe> tips;
    dm::engine::scene::Ref<ButtonRe> next_btn;
    std::function<void()> callback;
    int tipsIndex = 0;
    std::vector<std::string> tipsstring;

    void ShowTip(std::vector<std::string> keys, std::function<void()> done);
    void OnClickNext();

    void Init(BaseWindow& win) override;
    void Enter() override;
    void Hiding() override;
};

}  // namespace Quillmere::UI
