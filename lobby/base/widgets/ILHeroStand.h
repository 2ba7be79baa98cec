#pragma once

#include "engine/scene/GameObject.h"

#include <memory>

namespace Quillmere::UI
{

class ILCharacterView;

/// The player's current hero standing on a window's "RoleSlot", turned by a drag over it: made at the
/// window's `Init`, shown at `Enter`, given back at `Hiding`. Main thread.
class ILHeroStand
{
public:
    void Init(dm::engine::scene::GameObject* slot);
    void Show();
    void Hide();
    void Cleanup();
    ILCharacterView* View() const { return view_.get(); }

private:
    std::shared_ptr<ILCharacterView> view_;
};

}  // namespace Quillmere::UI
