#pragma once

#include "engine/ui/Selectable.h"

#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILLoginUINodes.h"

namespace Quillmere::UI
{

/// "Login/ILLoginUI": one button per way of logging in, shown as the store channel allows; each opening
/// asks for the agreement again. Main thread.
class ILLoginUI : public ILHookedWindow<ILActivity>, public ILLoginUINodes
{
public:
    static void OpenLoginUI();
    /// The store channel's rule for the platform buttons: Google Play shows Google and hides Apple; the
    /// App Store hides Google and shows Apple only where Sign in with Apple is; others keep the panel's.
    static void ShowChannelButtons(dm::engine::ui::Button* google, dm::engine::ui::Button* apple);

    void Init(BaseWindowPtr win) override;
    void Enter() override;

    void SetUI();
    void OpenAgreementUI();
    void ClickVisitorBtnHandler();
    void ClickBtnUpHandler();
    void ClickFacebookBtnHandler();

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
