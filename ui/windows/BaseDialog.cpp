/*
 * Drives a dialog through its backdrop, its pop-in and its closing. Enter wires the "mask" object
 * once and, unless the subclass takes over, goes on to EnterComplete, which starts the scale tween
 * or posts PostEnter. Either way PostEnter leads to Appeared and the "ShowWindowComplete" event.
 * showTween ties the steps together: Hiding finishes a running pop-in early, and Destroy ends it
 * before the references are dropped.
 */
#include "ui/windows/BaseDialog.h"

#include "engine/scene/GameObject.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"
#include "core/util/ExtensionUtil.h"

#include "ui/windows/BaseWindow.h"
#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

namespace
{

// Destroy builds the handler here again to remove it, so adding and removing must both use this
// helper to name the same method and dialog. It holds a plain pointer to the dialog, which is why
// it has to come off the mask in Destroy.
ExtensionUtil::PointerCallback MaskHandler(BaseDialog* dialog)
{
    return ExtensionUtil::PointerCallback::Bind<&BaseDialog::ClickMaskUI>(dialog);
}

}  // namespace

void BaseDialog::Init(BaseWindow& win)
{
    SWindow::Init(win);
    if (auto* canvas = windowRoot.Get())
    {
        root = ExtensionUtil::FindGo(canvas->GetTransform(), "root");
    }
}

void BaseDialog::Enter()
{
    SWindow::Enter();
    // The maskui test keeps a second Enter from adding a second click handler. clickoutclose is
    // read only here, so changing it after the mask is wired has no effect on the handler.
    if (clickoutclose && !maskui)
    {
        if (auto* canvas = windowRoot.Get())
        {
            if (auto* mask = ExtensionUtil::FindGo(canvas->GetTransform(), "mask"))
            {
                maskui = mask;
                ExtensionUtil::AddClickEvent(mask, MaskHandler(this));
                auto* image = mask->GetComponent<dm::engine::ui::Image>();
                maskImg = image;
                // A nearly transparent backdrop keeps its colour.
                if (image != nullptr && image->color.a > 0.2f)
                {
                    image->color = MASK_COLOR;
                    image->SetVerticesDirty();
                }
            }
        }
    }
    if (enterCompleteAuto)
    {
        EnterComplete();
    }
}

void BaseDialog::EnterComplete()
{
    dm::engine::loop::TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens();
    dm::engine::scene::GameObject* content = root.Get();
    if (content != nullptr && showAnimation && tweens != nullptr)
    {
        // A weak pointer keeps the tween from prolonging the controller's life; if the dialog is
        // gone by then, the callback does nothing.
        std::weak_ptr<SWindow> weak = weak_from_this();
        // A repeated call must not leave two tweens scaling the same body.
        tweens->Kill(showTween);
        showTween = PlayShowTween(*tweens, *content,
                                  [weak]
                                  {
                                      if (auto self = weak.lock())
                                      {
                                          auto& dialog = static_cast<BaseDialog&>(*self);
                                          // Forgotten before PostEnter, so code reached from there
                                          // no longer sees the id of the finished tween.
                                          dialog.showTween = {};
                                          dialog.PostEnter();
                                      }
                                  });
        return;
    }
    PostOnMainThread([](SWindow& self) { static_cast<BaseDialog&>(self).PostEnter(); });
}

dm::engine::loop::TweenId BaseDialog::PlayShowTween(dm::engine::loop::TweenManager& tweens,
                                                    dm::engine::scene::GameObject& body,
                                                    std::function<void()> done)
{
    dm::engine::scene::Ref<dm::engine::scene::GameObject> target(&body);
    // Shrunk at once, so the body is not left at full size until the tween's first step. The
    // getter then reads this scale as the starting value.
    body.GetTransform().SetLocalScale(HIDE_SCALE);
    return tweens.To(
        [target]
        {
            auto* go = target.Get();
            return go != nullptr ? go->GetTransform().LocalScale() : SHOW_SCALE;
        },
        [target](dm::engine::scene::Vector3 v)
        {
            if (auto* go = target.Get())
            {
                go->GetTransform().SetLocalScale(v);
            }
        },
        SHOW_SCALE,
        {.target = &body,
         .duration = SHOW_TIME,
         .ease = dm::engine::loop::Ease::OutBack,
         .unscaled = true,
         .onComplete = std::move(done)});
}

void BaseDialog::PostEnter()
{
    Appeared();
}

void BaseDialog::Appeared()
{
    SWindow::Appeared();
    if (window != nullptr)
    {
        Quillmere::Core::EventsManager::Publish("ShowWindowComplete",
                                                std::any(window->weak_from_this().lock()));
    }
}

void BaseDialog::Hiding()
{
    SWindow::Hiding();
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens();
        tweens != nullptr && tweens->IsActive(showTween))
    {
        // Completing runs the tween's callback, so a dialog hidden 0.1 s into its 0.3 s pop-in
        // still goes through PostEnter and Appeared, here after SWindow::Hiding.
        tweens->Complete(showTween);
    }
}

void BaseDialog::ClickMaskUI(dm::engine::ui::PointerEventData& /*evt*/)
{
    if (window != nullptr)
    {
        WindowManager::CloseDialog(window->name, false);
    }
}

void BaseDialog::Destroy()
{
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        tweens->Kill(showTween, true);
    }
    showTween = {};
    if (auto* mask = maskui.Get())
    {
        // Needs the mask reference, so it comes before maskui is cleared.
        ExtensionUtil::RemoveClickEvent(mask, MaskHandler(this));
    }
    maskui = {};
    maskImg = {};
    root = {};
    SWindow::Destroy();
}

}  // namespace Quillmere::UI
