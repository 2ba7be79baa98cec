/*
 * Shows a titled notice with links that can be tapped, and runs the caller's callback once the
 * dialog is closed. ShowUI stores the text and the callback, and the text is parsed there and
 * again in Appeared, whichever order the two come in. A tapped link goes to OpenLink, which checks
 * the address before it reaches the device.
 */
#include "lobby/notice/ILNoticeServerInfoUI.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Printable.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "ui/text/UtilLabels.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/tables/NoticeRules.h"
#include "lobby/player/ILDeviceAccess.h"

namespace Quillmere::UI
{

void ILNoticeServerInfoUI::Init(BaseWindowPtr win)
{
    InitBound<ILNoticeServerInfoUINodes>(win, *this);
    win->uiDepth = 1;
    clickoutclose = false;
}

void ILNoticeServerInfoUI::OnSubscribe(bool on)
{
    HookClicks(
        {{closebtn.Get(), ExtensionUtil::ClickCallback::Bind<&ILNoticeServerInfoUI::ExitOnClick>(this)}}, on);
}

void ILNoticeServerInfoUI::ShowUI(const std::string& titlestr, const std::string& content, Callback callback)
{
    // A later ShowUI replaces the callback, so only the latest one runs on closing.
    _callback = std::move(callback);
    if (auto* label = title.Get())
    {
        label->SetText(titlestr);
    }
    // Kept as given, not formatted, because Appeared formats and parses it again.
    tmpcontent = content;
    // Shown at once too: the open callback may come after the dialog appeared.
    if (auto* label = desp.Get())
    {
        Util::ParseUnderline(label, Util::FormatLocalizationWord(tmpcontent),
                             &ILNoticeServerInfoUI::OpenLink);
    }
}

void ILNoticeServerInfoUI::Appeared()
{
    ILDialog::Appeared();
    if (auto* label = desp.Get())
    {
        Util::ParseUnderline(label, Util::FormatLocalizationWord(tmpcontent),
                             &ILNoticeServerInfoUI::OpenLink);
    }
}

void ILNoticeServerInfoUI::OpenLink(const std::string& target)
{
    // The text came from the server: only a web address may leave the game.
    if (!dm::lobby::tables::NoticeRules::CanOpenLink(target))
    {
        // The target is server text, so it goes through Printable before it is written to the log.
        BDebug::LogWarning("notice link refused: \"" + dm::engine::text::Printable(target) + "\"");
        return;
    }
    ILDeviceAccess::OpenURL(target);
}

void ILNoticeServerInfoUI::ExitOnClick()
{
    // The callback moves to a local before the dialog closes, so nothing after the close call
    // reads this window's members. It runs last, when the close has already been asked for.
    Callback then = std::move(_callback);
    WindowManager::CloseTopDialogByName(std::string(UINAME));
    if (then)
    {
        then();
    }
}

}  // namespace Quillmere::UI
