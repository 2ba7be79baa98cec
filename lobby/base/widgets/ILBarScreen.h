#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"

#include "lobby/base/widgets/ILPropertyView.h"
#include "lobby/base/window/ILActivity.h"

namespace Quillmere::UI
{

/// Base of the full-screen lobby screens that carry the currency bar: the bar under the content and
/// its "ExitBtn", which goes back from this screen. The bar shows and hides with the screen. Main thread.
class ILBarScreen : public ILActivity
{
public:
    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void ExitOnClick();
    ILPropertyView& Bar() { return bar_; }

protected:
    /// The content's transform (the object of "root"), null before Init and in a window without one.
    dm::engine::scene::Transform* Content() const;

private:
    void HookExit(bool on);

    ILPropertyView bar_;
    dm::engine::scene::Ref<dm::engine::ui::Button> exitBtn_;
};

}  // namespace Quillmere::UI
