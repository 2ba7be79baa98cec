#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventData.h"
#include "core/pools/ILObject.h"

namespace Quillmere::UI
{

/// A pointing finger that a window puts on one of its buttons; hidden while a guide step is current and
/// each time one starts or finishes, until its owner points it again.
class ILFingerView : public Quillmere::Core::ILObject
{
public:
    dm::engine::scene::Ref<dm::engine::ui::Canvas> _rootcanvas;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> _transf;

    ~ILFingerView() override;
    void Cleanup() override;
    virtual void Init(dm::engine::ui::RectTransform* finger, dm::engine::ui::Canvas* rootCanvas);
    virtual void AddEvent();
    virtual void RemoveEvent();
    virtual void SetTarget(dm::engine::ui::RectTransform* target, float offsetX, float offsetY);
    virtual void HandlerGuideEnterEvent(Quillmere::Core::EventData& ev);
    bool IsActive() const;
    void SetActive(bool active);

private:
    bool subscribed_ = false;
};

}  // namespace Quillmere::UI
