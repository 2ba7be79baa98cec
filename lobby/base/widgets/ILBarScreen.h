#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"

#include "lobby/base/widgets/ILHeroStand.h"
#include "lobby/base/widgets/ILPropertyView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILHookedWindow.h"

#include <utility>

namespace Quillmere::UI
{

/// Base of the full-screen lobby screens that carry the currency bar: the bar under the content and
/// its "ExitBtn", which goes back from this screen. The bar shows and hides with the screen. Main thread.
class ILBarScreen : public ILActivity
{
public:
    /// `barMask`: the currencies the bar shows (ILPropertyView's mask).
    explicit ILBarScreen(std::int32_t barMask = ILPropertyView::GOLD_AND_DIAMONDS) : barMask_(barMask) {}

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    virtual void ExitOnClick();
    ILPropertyView& Bar() { return bar_; }

protected:
    /// The content's transform (the object of "root"), null before Init and in a window without one.
    dm::engine::scene::Transform* Content() const;
    /// `Screen`'s Init, then the nodes of its layout bound from the window's top (null ones where the
    /// layout lacks them): the content, or null. `Nodes` is named by the caller, which may reach its own
    /// node struct where this base cannot.
    template <class Nodes, class Screen = ILBarScreen>
    dm::engine::scene::Transform* InitBound(BaseWindowPtr win, Nodes& nodes)
    {
        static_cast<Screen*>(this)->Screen::Init(std::move(win));
        nodes.BindLayout(RootObject());
        return Content();
    }

private:
    void HookExit(bool on);

    ILPropertyView bar_;
    std::int32_t barMask_;
    dm::engine::scene::Ref<dm::engine::ui::Button> exitBtn_;
};

/// Base of the equipment screens (parts, treasures): a bar screen with the player's current hero on its
/// "RoleSlot", its handlers hooked while it is shown. Main thread.
class ILHeroScreen : public ILHookedWindow<ILBarScreen>
{
public:
    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

protected:
    /// As the bar screen's, with the hero screen's own Init.
    template <class Nodes>
    dm::engine::scene::Transform* InitBound(BaseWindowPtr win, Nodes& nodes)
    {
        return ILBarScreen::InitBound<Nodes, ILHeroScreen>(std::move(win), nodes);
    }

private:
    ILHeroStand heroStand_;
};

}  // namespace Quillmere::UI
