#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include "core/events/EventData.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/login/ILAccountBinding.h"

#include "generated/lobby/layout/ILAccountBindGetUINodes.h"
#include "generated/lobby/layout/ILAccountBindUINodes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quillmere::UI
{

/// "Player/ILAccountBindUI": binds a guest account to a platform account for a diamond reward. The
/// platform's credential is kept aside until the server accepted the binding, and only then stored in
/// the account record: a refusal, a lost connection or a kill in between leaves the guest account as it
/// was. Main thread.
class ILAccountBindUI : public ILHookedWindow<ILDialog>, public ILAccountBindUINodes
{
public:
    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void ClickMaskUI(dm::engine::ui::PointerEventData& evt) override;

    void SetUI();
    void ClickBtnUpHandler();
    void ClickFacebookBtnHandler();
    void OnReciveLoginTokenHandler(Quillmere::Core::EventData& ev);
    void AccountBindCompleteHandler(Quillmere::Core::EventData& ev);
    void Close();
    void ExitOnClick();

    /// Tells the guide a shop exhibit closed (its trigger "CommodityExhibitionComplete").
    static void CommodityExhibitionComplete();

private:
    void OnSubscribe(bool on) override;

    ILAccountBinding binding_;
};

/// "Player/ILAccountBindGetUI": the reward of a successful binding. Main thread.
class ILAccountBindGetUI : public ILHookedWindow<ILDialog>, public ILAccountBindGetUINodes
{
public:
    void Init(BaseWindowPtr win) override;
    void Hiding() override;
    void OnClickConfigBtn();

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
