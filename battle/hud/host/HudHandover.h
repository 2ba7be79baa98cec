#pragma once

#include <memory>

namespace Quillmere::UI
{

/// The process's UI services are one per process: the window layer, the timers, the clock and the
/// frame's times, the scene binding, the widgets' terms, fonts and sprites, the asset loader's road and its
/// panel builder. A host whose own UI holds them (the lobby) lends them to a battle HUD with this: each Turn
/// exchanges what is in use with what is set aside, so the HUD is made, runs its battle and goes with its own
/// in, and the host's are back between (and at once when this goes). Main thread.
class HudHandover
{
public:
    HudHandover();
    /// Turns back to the host's when the HUD's are in.
    ~HudHandover();
    HudHandover(const HudHandover&) = delete;
    HudHandover& operator=(const HudHandover&) = delete;

    /// The host's services for the HUD's, or back. The first turn gives the HUD none (as after a reset).
    void Turn();
    bool HudIn() const { return hudIn_; }

    /// The HUD's services in for a scope (nothing when they already are).
    class HudScope
    {
    public:
        explicit HudScope(HudHandover& handover) : handover_(handover.hudIn_ ? nullptr : &handover)
        {
            if (handover_ != nullptr)
            {
                handover_->Turn();
            }
        }
        ~HudScope()
        {
            if (handover_ != nullptr)
            {
                handover_->Turn();
            }
        }
        HudScope(const HudScope&) = delete;
        HudScope& operator=(const HudScope&) = delete;

    private:
        HudHandover* handover_;
    };

private:
    struct Aside;
    std::unique_ptr<Aside> aside_;
    bool hudIn_ = false;
};

}  // namespace Quillmere::UI
