#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventData.h"
#include "core/pools/ILObject.h"

#include "lobby/base/window/ILSubscriber.h"

namespace Quillmere::UI
{

/// A pointing finger that a window puts on one of its buttons; hidden while a guide step is current and
/// each time one starts or finishes, until its owner points it again.
class ILFingerView : public Quillmere::Core::ILObject, public ILSubscriber
{
public:
    dm::engine::scene::Ref<dm::engine::ui::Canvas> _rootcanvas;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> _transf;

    ~ILFingerView() override;
    void Cleanup() override;
    virtual void Init(dm::engine::ui::RectTransform* finger, dm::engine::ui::Canvas* rootCanvas);
    void AddEvent() { Subscribe(true); }
    void RemoveEvent() { Subscribe(false); }
    virtual void SetTarget(dm::engine::ui::RectTransform* target, float offsetX, float offsetY);
    virtual void HandlerGuideEnterEvent(Quillmere::Core::EventData& ev);
    bool IsActive() const;
    void SetActive(bool active);

protected:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
