#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include "core/pools/ILModuleSystem.h"

#include "lobby/base/unlock/ILocateTo.h"

#include <functional>
#include <memory>

namespace Quillmere::UI
{

class ILHallUI;

/// The hall window's owner outside the window manager: opens, freezes, thaws and destroys it, and hands
/// out its module buttons (to the hall finger, the module jump and the unlock pop-up). Takes the jumps
/// of module 9 (the hall). Main thread.
class ILHallSystem : public Quillmere::Core::ILModuleSystem<ILHallSystem>, public Quillmere::Core::ILocateTo
{
public:
    static constexpr int HALL_JUMP = 9;

    /// The hall window on the floor layer Hall; `hallUI` is set once it is open.
    static void OpenHallUI();
    static void FreezeHallUI();
    static void UnFreezeHallUI();
    /// Destroys the floor window (log-out); nothing when none exists.
    static void DestroyHallUI();
    static std::shared_ptr<ILHallUI> hallUI() { return hallUI_.lock(); }
    static void setHallUI(const std::shared_ptr<ILHallUI>& window) { hallUI_ = window; }
    /// Whether the lobby is in its hall state: the dialogs that turn the back key's close off while
    /// shown turn it on again only there. Bound by the start object; unset: not in the hall.
    static inline std::function<bool()> inHall;
    static bool InHall() { return inHall && inHall(); }

    /// The hall button of a module; null without a hall window or for a module without a button.
    dm::engine::scene::Transform* GetModuleTransf(int moduleId) const;
    /// As GetModuleTransf, the league button for modules 10 and 18.
    dm::engine::scene::Transform* GetModuleFlyTransf(int moduleId) const;
    dm::engine::scene::Transform* locateToTarget() const;
    void setLocateToTarget(dm::engine::scene::Transform* target);
    void ClearLocateTraget() { setLocateToTarget(nullptr); }

    /// Module 9: every full-screen window closes and the button of the module in the second value
    /// becomes the hall finger's target. Always true.
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

private:
    static inline std::weak_ptr<ILHallUI> hallUI_;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> locateToTarget_;
};

}  // namespace Quillmere::UI
