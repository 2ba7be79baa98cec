/*
 * Shows what deleting the account means and sends the request after a second confirmation. Enter
 * refills the labels each time, so the role name and the number of days are current. ClickOkbtn
 * opens the confirmation, whose accept button sends the request through ILLoginMsg; the quit hangs
 * on that request's success.
 */
#include "lobby/login/ILDeleteAccountUI.h"

#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "ui/windows/WindowManager.h"

#include "app/shell/GameManager.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/login/ILLoginMsg.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"

namespace Quillmere::UI
{

namespace
{

// The operateType that asks for deletion; ILLoginSystem sends 0 to cancel one.
constexpr std::int32_t kDelete = 1;

}  // namespace

void ILDeleteAccountUI::Init(BaseWindowPtr win)
{
    InitBound<ILDeleteAccountUINodes>(win, *this);
}

void ILDeleteAccountUI::Enter()
{
    ILHookedWindow::Enter();
    if (auto* label = title.Get())
    {
        label->SetText("PLAYERINFO_2");
    }
    if (auto* label = tipaccount.Get())
    {
        // The role name is the player's own: shown as it is, never as markup.
        label->supportRichText = false;
        // The text is already formatted here, so it must not be looked up as a localization key,
        // unlike the title above.
        label->SetTextNoLocalization(Util::FormatLocalizationWord(
            "ACCOUNT_CANCEL_HINT1", ILPlayerSystem::Instance()->GetPlayerInfo().RoleName));
    }
    if (auto* label = tipdesp.Get())
    {
        label->SetTextNoLocalization(
            Util::FormatCountWord("ACCOUNT_CANCEL_HINT2", ILConstCfg::accountDeleteProcessDay()));
    }
}

void ILDeleteAccountUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{cancelbtn.Get(), C::Bind<&ILDeleteAccountUI::CloseUI>(this)},
                {closebtn.Get(), C::Bind<&ILDeleteAccountUI::CloseUI>(this)},
                {okbtn.Get(), C::Bind<&ILDeleteAccountUI::ClickOkbtn>(this)}},
               on);
}

void ILDeleteAccountUI::ClickOkbtn()
{
    Quillmere::Tool::ILUtil::MessageBoxTwoBtnText(
        Util::FormatCountWord("ACCOUNT_CANCEL_HINT3", ILConstCfg::accountDeleteProcessDay()),
        Util::FormatLocalizationWord("PLAYERINFO_2"), Util::FormatLocalizationWord("MENU_OUT"),
        Util::FormatLocalizationWord("MENU_CANCEK"),
        []
        {
            BDebug::Log("请求删除账号");
            // Quitting is the success callback and no fail handler is given, so a refused request
            // leaves the game running.
            ILLoginMsg::SendDeleteAccountRequest(kDelete, [] { GameManager::QuitApplication(); });
        },
        0);
}

void ILDeleteAccountUI::CloseUI()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

}  // namespace Quillmere::UI
