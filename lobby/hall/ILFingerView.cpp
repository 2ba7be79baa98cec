/*
 * Points a finger at a window's button and hides it whenever the guide announces a step. The owner
 * calls Init() once to store the finger and hook the event, then SetTarget() for each button;
 * Cleanup() unhooks and drops the references.
 */
#include "lobby/hall/ILFingerView.h"

#include "core/events/EventsManager.h"
#include "core/util/MonoUtils.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/hall/GuidePlacement.h"
#include "lobby/hall/ILGuideSystem.h"

namespace Quillmere::UI
{

using H = Quillmere::Core::EventsManager::EventHandler;

ILFingerView::~ILFingerView()
{
    // A derived finger has unhooked its own handlers in its destructor; this unhooks the finger's.
    RemoveEvent();
}

void ILFingerView::Init(dm::engine::ui::RectTransform* finger, dm::engine::ui::Canvas* rootCanvas)
{
    _transf = finger;
    _rootcanvas = rootCanvas;
    AddEvent();
}

void ILFingerView::OnSubscribe(bool on)
{
    HookEvents({Quillmere::Define::ILEventDefine::GUIDE_ENTER_EVENT},
               H::Bind<&ILFingerView::HandlerGuideEnterEvent>(this), on);
}

void ILFingerView::HandlerGuideEnterEvent(Quillmere::Core::EventData&)
{
    // This only hides. The finger returns when the owner calls SetTarget() again.
    SetActive(false);
}

bool ILFingerView::IsActive() const
{
    // Checks the whole hierarchy, so a finger under a hidden parent counts as inactive.
    return _transf && _transf->GetGameObject().ActiveInHierarchy();
}

void ILFingerView::SetActive(bool active)
{
    if (auto* t = _transf.Get())
    {
        MonoUtils::SetActive(&t->GetGameObject(), active);
    }
}

void ILFingerView::SetTarget(dm::engine::ui::RectTransform* target, float offsetX, float offsetY)
{
    auto* finger = _transf.Get();
    // A running guide wins over the window's finger, so the request is dropped, not queued.
    if (ILGuideSystem::Instance()->IsGuiding() || finger == nullptr || target == nullptr)
    {
        SetActive(false);
        return;
    }
    const auto world = target->WorldRect();
    dm::engine::scene::Vector3 centre{world.x + world.width / 2.0f, world.y + world.height / 2.0f, 0.0f};
    if (auto* canvas = _rootcanvas.Get())
    {
        // The world centre becomes canvas-local, because FingerPlacement reads the sign of x as
        // the side of the screen.
        centre = canvas->GetTransform().InverseTransformPoint(centre);
    }
    const FingerPlacement at = FingerPlacement::On(centre.x, centre.y, offsetX, offsetY);
    finger->anchoredPosition = {at.x, at.y};
    finger->GetTransform().SetLocalScale({at.scaleX, 1.0f, 1.0f});
    SetActive(true);
}

void ILFingerView::Cleanup()
{
    RemoveEvent();
    _transf = nullptr;
    _rootcanvas = nullptr;
}

}  // namespace Quillmere::UI
