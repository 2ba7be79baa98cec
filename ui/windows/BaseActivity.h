#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include "ui/windows/SWindow.h"

namespace Quillmere::UI
{

/// Base of the core's full-screen windows: an optional 0.6 s fade-in, the notch inset of "root", and
/// closing the full-screen windows this one replaces once it has appeared.
class BaseActivity : public SWindow
{
public:
    static constexpr float SHOW_TIME = 0.6f;

    dm::engine::scene::Ref<dm::engine::ui::RectTransform> root;
    bool showAnimation = false;
    /// Seconds left of the fade-in.
    float showtime = 0.0f;

    void Tick() override;
    void Init(BaseWindow& win) override;
    void Enter() override;
    void Appeared() override;
    /// Insets root by |offsetx| (truncated) on the left and the right; 0 changes nothing.
    void OnAdapterLayout(float offsetx) override;
    void Destroy() override;

    virtual void PostEnter();
    dm::engine::ui::RectTransform* GetRoot() const { return root.Get(); }

    /// The notch inset of a screen's content: |offsetx| truncated, left and right; 0 or no rect changes
    /// nothing. The lobby's screens are inset so too.
    static void InsetForNotch(dm::engine::ui::RectTransform* rect, float offsetx);
};

}  // namespace Quillmere::UI
