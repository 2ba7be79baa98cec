/*
 * Connects the core's windows and widget kinds to the registries that create them by name.
 * RegisterSystemWindows fills the global widget registry, binds three native window classes and
 * installs ShowOpenFailure as the handler for windows that do not open. That handler in turn uses
 * the message box registered here to tell the player.
 */
#include "ui/system/SystemWindows.h"

#include "core/log/BDebug.h"

#include "ui/effects/EffectWidgets.h"
#include "ui/render/FadeWidgets.h"
#include "ui/system/AlertUI.h"
#include "ui/system/BackgroundMask.h"
#include "ui/system/HotfixLoadingUI.h"
#include "ui/system/MessageBoxUI.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/TextWidgets.h"
#include "ui/widgets/Widgets.h"
#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

namespace
{

// Keeps what follows the last slash and puts the class prefix before it: "Common/MessageBoxUI"
// gives the prefix plus "MessageBoxUI". A name without a slash is used whole.
std::string ClassOf(std::string_view name)
{
    auto slash = name.rfind('/');
    return std::string(WindowManager::CLASS_PREFIX) +
           std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// The test for the box's own name also breaks a loop: reporting its failure through another box
// would fail and land here again.
void ShowOpenFailure(const std::string& name)
{
    // The box itself failing to load has nowhere to show: the log line stands alone.
    if (name == MessageBoxUI::UINAME)
    {
        BDebug::LogError("the message box template did not load; window errors show in the log only");
        return;
    }
    Util::MessageBoxOneBtn("The window " + name + " could not be opened: its content did not load.", "Error",
                           {}, TopDialogLayer::SystemNotice);
}

}  // namespace

void RegisterPanelWidgets(dm::engine::ui::WidgetRegistry& registry)
{
    RegisterTextWidgets(registry);
    RegisterWidgets(registry);
    RegisterFadeWidgets(registry);
    RegisterEffectWidgets(registry);
    // {"kind": "BackgroundMask", "color": "#000000cc"}: the dimming panel behind a popup while it shows.
    registry.Register("BackgroundMask",
                      [](dm::engine::ui::PanelReader& r)
                      {
                          // The component is added to the object being read, and the entry's
                          // colour goes straight into its field.
                          auto& mask = r.Object().AddComponent<BackgroundMask>();
                          r.ColorValue("color", mask.color);
                      });
}

void RegisterSystemWindows()
{
    RegisterPanelWidgets(dm::engine::ui::WidgetRegistry::Global());
    WindowManager::RegisterNativeWindow<MessageBoxUI>(ClassOf(MessageBoxUI::UINAME));
    WindowManager::RegisterNativeWindow<AlertUI>(ClassOf(AlertUI::UINAME));
    WindowManager::RegisterNativeWindow<HotfixLoadingUI>(ClassOf(HotfixLoadingUI::UINAME));
    WindowManager::SetOpenFailedHandler(&ShowOpenFailure);
}

}  // namespace Quillmere::UI
