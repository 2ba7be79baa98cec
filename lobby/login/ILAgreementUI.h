#pragma once

#include "engine/ui/Selectable.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILAgreementUINodes.h"

#include <functional>

namespace Quillmere::UI
{

/// "Login/ILAgreementUI": the terms of service and the privacy policy. Accepting needs the tick box and
/// stores the current version in the account record; refusing (or the cross) asks again and then quits.
/// A hidden dialog forgets its tick and its continuation. Main thread.
class ILAgreementUI : public ILHookedWindow<ILDialog>, public ILAgreementUINodes
{
public:
    using Callback = std::function<void()>;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> selimg;
    bool isSelected = false;
    Callback _callback;

    void Init(BaseWindowPtr win) override;
    void Hiding() override;
    void Destroy() override;
    /// Keeps the continuation that runs once the player accepted.
    void Show(Callback callback);

    void ClickSelBtnHandler();
    void ClickAgreeBtnHandler();
    void ClickDeclineBtnHandler();
    void ClickExitBtnHandler() { ClickDeclineBtnHandler(); }
    void ClickAgreeDespBtnHandler();
    void ClickSecretDespBtnHandler();
    void CloseUI();

private:
    void OnSubscribe(bool on) override;
    void ShowTick();
};

}  // namespace Quillmere::UI
