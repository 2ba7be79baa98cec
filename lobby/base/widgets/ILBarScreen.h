#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"

#include "lobby/base/widgets/ILHeroStand.h"
#include "lobby/base/widgets/ILPropertyView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILSubscriber.h"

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

/// Base of the equipment screens (parts, treasures): a bar screen with the player's current hero on its
/// "RoleSlot", and handlers hooked in OnSubscribe, which come off as it hides. The screen hooks them at
/// the end of its own Enter, once it has drawn. Main thread.
class ILHeroScreen : public ILBarScreen, public ILSubscriber
{
public:
    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    /// Between Enter and Hiding: an answer arriving later shows nothing.
    bool IsOpen() const { return open_; }

private:
    ILHeroStand heroStand_;
    bool open_ = false;
};

}  // namespace Quillmere::UI
