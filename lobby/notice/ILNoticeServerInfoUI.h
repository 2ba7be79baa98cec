#pragma once

#include "engine/ui/Selectable.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILNoticeServerInfoUINodes.h"

#include <functional>
#include <string>

namespace Quillmere::UI
{

/// "Notice/ILNoticeServerInfoUI": the notice the server pushes during log-in. Its text's links open in
/// the browser only when they are https addresses; closing it lets the log-in road enter the game.
/// Main thread.
class ILNoticeServerInfoUI : public ILHookedWindow<ILDialog>, public ILNoticeServerInfoUINodes
{
public:
    using Callback = std::function<void()>;

    Callback _callback;
    std::string tmpcontent;

    void Init(BaseWindowPtr win) override;
    void Appeared() override;
    /// `titlestr` a term (or a text shown as it is), `content` the notice's text with its links.
    void ShowUI(const std::string& titlestr, const std::string& content, Callback callback);
    void ExitOnClick();
    /// A link of the text was tapped.
    static void OpenLink(const std::string& target);

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
