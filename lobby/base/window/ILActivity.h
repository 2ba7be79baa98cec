#pragma once

#include "engine/ui/RectTransform.h"

#include "lobby/base/window/ILWindow.h"

namespace Quillmere::UI
{

/// Base of the full-screen lobby screens: content under the child "root", inset clear of a notch; the
/// screens shown before close once this one has appeared. No fade unless a subclass asks for one.
class ILActivity : public ILWindow
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILActivity";
    static constexpr int ACTIVITY_DEPTH = 10;
    static constexpr float SHOW_TIME = 0.6f;

    dm::engine::scene::Ref<dm::engine::ui::RectTransform> root;
    bool showAnimation = false;
    float showtime = 0.0f;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Tick() override;
    /// Closes the superseded screens, plays the window sound and announces the window.
    void Appeared() override;
    void OnAdapterLayout(float offsetx) override;
    void Destroy() override;
    virtual void PostEnter() { Appeared(); }
    dm::engine::ui::RectTransform* GetRoot() const { return root.Get(); }

    static void Define(dm::engine::module::ModuleDomain& domain);
};

}  // namespace Quillmere::UI
