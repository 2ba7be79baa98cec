/*
 * Sets up a tip's body and repeats the subclass's placement over the first frames. A subclass
 * calls InitTip for the references, then PlaceBeside with the pressed element; Tick runs the
 * remaining passes, and hiding cancels them.
 */
#include "lobby/base/window/ILTipDialog.h"

#include "engine/scene/Transform.h"

#include "core/util/ExtensionUtil.h"

#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

dm::engine::scene::GameObject* ILTipDialog::InitTip(BaseWindowPtr win)
{
    showAnimation = false;
    ILDialog::Init(win);
    auto* body = root.Get();
    if (body == nullptr)
    {
        return nullptr;
    }
    // The dialog's body covers the screen: its centre is the canvas's.
    canvas_ = body->GetComponent<dm::engine::ui::RectTransform>();
    auto& t = body->GetTransform();
    panel_ = ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(t, "tbg");
    arrow_ = ExtensionUtil::FindGo(t, "tarrow");
    if (arrow_)
    {
        arrow_->SetActive(false);
    }
    return body;
}

void ILTipDialog::PlaceBeside(dm::engine::ui::RectTransform* target)
{
    target_ = target;
    CalculatePosition();
    // Together with the call above this gives three placements: one now and one on each of the
    // next two ticks.
    layoutPasses_ = 2;
}

void ILTipDialog::Tick()
{
    ILDialog::Tick();
    if (layoutPasses_ > 0)
    {
        --layoutPasses_;
        CalculatePosition();
    }
}

void ILTipDialog::ClickMaskUI(dm::engine::ui::PointerEventData& /*evt*/)
{
    // Closes by the window's own name on the top layers, in place of the base's close on the
    // Dialog layer.
    WindowManager::CloseTopDialogByName(ILWindow::Name());
}

void ILTipDialog::Hiding()
{
    // The pressed element is let go with the showing.
    target_ = nullptr;
    layoutPasses_ = 0;
    ILDialog::Hiding();
}

void ILTipDialog::Destroy()
{
    target_ = nullptr;
    layoutPasses_ = 0;
    ILDialog::Destroy();
}

dm::engine::scene::Vector2 ILTipDialog::PanelPosition() const
{
    return panel_ ? panel_->anchoredPosition : dm::engine::scene::Vector2{};
}

}  // namespace Quillmere::UI
