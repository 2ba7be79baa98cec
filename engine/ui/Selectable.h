#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerEvents.h"

namespace dm::engine::ui
{

/// A control that can be switched off; a CanvasGroup above with `interactable` off switches it off too.
class Selectable : public scene::Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
public:
    bool interactable = true;
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    virtual void OnPress(PointerEventData&) {}
    virtual void OnRelease(PointerEventData&) {}
    virtual void OnExit(PointerEventData&) {}

private:
    bool pressed_ = false;
};

/// Runs onClick on a click while interactable. Press, release, exit and click can be overridden.
class Button : public Selectable, public IPointerClickHandler
{
public:
    Listeners<> onClick;
    void OnPointerClick(PointerEventData& e) override;

protected:
    virtual void OnClick(PointerEventData&) { onClick.Invoke(); }
};

}  // namespace dm::engine::ui
