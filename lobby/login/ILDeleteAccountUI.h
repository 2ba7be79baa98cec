#pragma once

#include "engine/ui/Selectable.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/ILDialog.h"

namespace Quillmere::UI
{

/// "Player/ILDeleteAccountUI": asks the server to delete the account after a confirmation; the game quits
/// once the server answered. The next log-in offers to cancel the deletion. Main thread.
class ILDeleteAccountUI : public ILDialog
{
public:
    static constexpr std::string_view UINAME = "Player/ILDeleteAccountUI";

    dm::engine::scene::Ref<TextRe> title;
    dm::engine::scene::Ref<TextRe> tipaccount;
    dm::engine::scene::Ref<TextRe> tipdesp;
    dm::engine::scene::Ref<dm::engine::ui::Button> cancelbtn;
    dm::engine::scene::Ref<dm::engine::ui::Button> closebtn;
    dm::engine::scene::Ref<dm::engine::ui::Button> okbtn;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;
    void ClickOkbtn();
    void CloseUI();

private:
    void Hook(bool on);
};

}  // namespace Quillmere::UI
