#pragma once

#include "core/events/EventData.h"

#include "ui/windows/BaseWindow.h"
#include "ui/windows/HistoryCookie.h"
#include "ui/windows/WindowServices.h"
#include "ui/windows/WindowType.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::render
{
class Camera;
}
namespace dm::engine::ui
{
class Canvas;
}

namespace Quillmere::UI
{

class SWindow;

/// Called with the window's wrapper once it is open (also when it was open already).
using WindowCallback = std::function<void(BaseWindow&)>;

/// Puts every screen on the display: full-screen windows, dialogs and top dialogs in layers, and the
/// floor windows under them. Windows are opened by name ("Character/ILCharacterUI"): the template is
/// "Panel/" + name and the controller class "Quillmere.UI." + the last path segment, native or of the
/// lobby module. Closed windows stay hidden for reuse and are destroyed after a long time hidden, unless
/// kept. One state per process; main thread only. Controllers and callbacks run inside these calls and
/// may call back in. No operation throws to its caller: results are bools, names or null as listed, and
/// a name or layer that cannot be served is logged and refused with the tables unchanged.
class WindowManager
{
public:
    static constexpr int MAX_DEPTH = 2500;
    /// Plane distances never go below this, however high an order climbs.
    static constexpr float MIN_PLANE_DISTANCE = 1.0f;
    static constexpr int AUTO_DESTROY_COUNT = 300;
    static constexpr double UI_LOCK_TIME = 0.2;
    static constexpr double UI_BUTTON_LOCK_TIME = 0.1;
    static constexpr std::string_view CLASS_PREFIX = "Quillmere.UI.";

    using NativeFactory = std::function<std::shared_ptr<SWindow>()>;
    /// Called with a window's name when its template cannot be instantiated.
    using OpenFailedHandler = std::function<void(const std::string& name)>;

    WindowManager() = delete;

    // Life cycle.
    /// Makes the three layers' tables and subscribes "OnChangeOrientation", "OnLanguageChange" and
    /// "OnPressCancelKey". A second call before Shutdown is refused (logged).
    static void Init(WindowServices services);
    /// Destroys every window (floor windows too), clears the history, drops the locks and the
    /// subscriptions and forgets the services; Init may run again afterwards.
    static void Shutdown();
    static bool IsInited();
    static const WindowServices& Services();
    /// The native controller class of a full name ("Quillmere.UI.MessageBoxUI"); a second one replaces it.
    static void RegisterNativeWindow(std::string fullName, NativeFactory factory);
    template <class T>
    static void RegisterNativeWindow(std::string fullName)
    {
        RegisterNativeWindow(std::move(fullName), [] { return std::make_shared<T>(); });
    }
    static bool HasNativeWindow(std::string_view fullName);
    static void SetOpenFailedHandler(OpenFailedHandler handler);

    // Opening. offsetDepth -1 is in front of the layer's top window; isswin selects a native controller.
    // False when nothing opened (no such layer, no template): the callback is then never called.
    static bool OpenWindow(const std::string& name, WindowCallback callBack = {}, int offsetDepth = -1,
                           bool closeOther = false, bool dontDestroy = false);
    static bool OpenWindow(const std::string& name, WindowCallback callBack, WindowType wtype,
                           int offsetDepth, bool closeOther, bool dontDestroy, bool isswin);
    static bool OpenWindowWithHistory(const std::string& name, WindowCallback callBack, WindowType wtype,
                                      int offsetDepth, bool closeOther, bool dontDestroy, bool isswin);
    static bool OpenDialog(const std::string& name, WindowCallback callBack = {}, bool closeOther = false,
                           bool dontDestroy = false, bool isswin = false);
    static bool OpenDialog(const std::string& name, WindowCallback callBack, int offsetDepth, bool closeOther,
                           bool dontDestroy, bool isswin);
    /// `layer` is the offset above 2000 (-1: in front of the other top dialogs).
    static bool OpenTopDialog(const std::string& name, int layer, WindowCallback callBack = {},
                              bool closeOther = false, bool dontDestroy = false, bool isswin = false);
    static bool OpenTopDialog(const std::string& name, TopDialogLayer layer, WindowCallback callBack = {},
                              bool closeOther = false, bool dontDestroy = false, bool isswin = false)
    {
        return OpenTopDialog(name, static_cast<int>(layer), std::move(callBack), closeOther, dontDestroy,
                             isswin);
    }
    /// `layer` is subtracted from 500; a name already open (or whose template failed) is ignored.
    static void OpenFloorWin(const std::string& name, WindowCallback callBack, int layer,
                             bool isswin = false);
    static void OpenFloorWin(const std::string& name, WindowCallback callBack, FloorWindowLayer layer,
                             bool isswin = false)
    {
        OpenFloorWin(name, std::move(callBack), static_cast<int>(layer), isswin);
    }
    /// From the built-in resources, by the name itself; closeOther destroys this layer's other windows.
    static void OpenWindowFromRes(const std::string& name, WindowCallback callBack, WindowType wtype,
                                  int offsetDepth, bool closeOther, bool dontDestroy);
    static void OpenWindowFromRes(const std::string& name, WindowCallback callBack = {},
                                  bool closeOther = false, bool dontDestroy = false);
    static void OpenDialogFromRes(const std::string& name, WindowCallback callBack = {},
                                  bool closeOther = false, bool dontDestroy = false);
    static void OpenTopDialogFromRes(const std::string& name, int layer, WindowCallback callBack = {},
                                     bool closeOther = false, bool dontDestroy = false);
    static void OpenILWindowFromRes(const std::string& name, WindowCallback callBack, WindowType wtype,
                                    int offsetDepth, bool closeOther, bool dontDestroy);
    static void OpenILWindowFromRes(const std::string& name, WindowCallback callBack = {},
                                    bool closeOther = false, bool dontDestroy = false);
    static void OpenILDialogFromRes(const std::string& name, WindowCallback callBack = {},
                                    bool closeOther = false, bool dontDestroy = false);
    static void OpenILTopDialogFromRes(const std::string& name, int layer, WindowCallback callBack = {},
                                       bool closeOther = false, bool dontDestroy = false);

    // Closing and destroying.
    /// False when the wrapper is null or not shown on that layer.
    static bool CloseUI(BaseWindow* _ui, WindowType wintype, bool savehistory);
    /// False for an empty or uncached name; a cached name without a wrapper is removed (true).
    static bool CloseWindow(const std::string& name, WindowType wtype, bool savehistory);
    static bool CloseDialog(const std::string& name, bool savehistory);
    static void CloseTopDialogByName(const std::string& name);
    static void CloseAllWindow(WindowType wtype);
    static void CloseAllWindow();
    static void CloseAllWindowAndSaveHistory(WindowType wtype);
    static void CloseAllWindows();
    static void CloseAllDialogs();
    static void CloseAllDialogsAndSaveHistory();
    /// False for an empty name; true otherwise, also when the name was not cached.
    static bool DestroyWindowByName(const std::string& name, WindowType wintype, bool savehistory);
    static bool DestroyWindowByName(const std::string& name, WindowType wtype);
    static bool DestroyWindowByName(const std::string& name);
    static bool DestroyDialog(const std::string& name);
    static void DestroyTopDialogByName(const std::string& name);
    /// Every window of the layer but the dontDestroy ones.
    static void DestroyAllWindow(WindowType wtype);
    static void DestroyAllWindow();
    static void DestroyAllDialogs();
    /// Every window of the layer, then its tables emptied.
    static void ForceDestroyAllWindow(WindowType wtype);
    static void ForceDestroyAllDialogs();
    static void ForceDestroyAllTopDialog();
    /// All three layers, the history and the zombie marks.
    static void ForceDestroyAllWindow();
    /// The name destroyed, or empty.
    static std::string DestroyTopWindowUI(WindowType wtype);
    static void DestroyTopWindowAndClearHistory();
    static std::string DestroyTopDialogUI(bool isOnlyClose);
    static std::string DestroyTopTopDialogUI();
    static void DestroyFloorWin(const std::string& name);
    /// Marks the Window-layer windows to close once the next full-screen window has appeared.
    static void ZombiesWindowUI(bool issavehistroy);
    static void ClearZombiesUI();

    // Depth.
    /// Sorting order `_order`, plane distance 2500 - `_order` (never below MIN_PLANE_DISTANCE).
    static void SetOrder(BaseWindow& _ui, int _order);
    static void SetWindowDepth(BaseWindow* win, WindowType wtype, int offsetDepth);
    static void MoveWindowFront(BaseWindow* win, WindowType wtype);
    static void RemoveSetDepth(BaseWindow& _ui, WindowType wintype);
    static void SetTopDialogDepth(BaseWindow* win, int layer);
    static void SetForceTopDialogDepth(BaseWindow* win, int layer, int baseLayer);
    static void SetWindowDepthAtFloor(BaseWindow* openWindow, int layer);
    /// 500, 1000 or 2000; 0 for a value that is not one of the three layers.
    static int GetBaseDepth(WindowType wtype);
    static int GetMaxDepth() { return MAX_DEPTH; }
    static void SetCanvasDepth(dm::engine::ui::Canvas& canvas, int depth);
    static void SetCanvasMinDepth(dm::engine::ui::Canvas& canvas, WindowType wtype, int offset);
    static void SetCanvasMinWindowDepth(dm::engine::ui::Canvas& canvas, int offset);
    static void SetCanvasMinDialogDepth(dm::engine::ui::Canvas& canvas, int offset);

    // Queries.
    static BaseWindow* GetWindowCacheByName(WindowType type, const std::string& name);
    /// The live shown list of the layer, bottom first; null for a value without one.
    static std::vector<BaseWindowPtr>* GetWindowShowByType(WindowType type);
    /// The floor windows in order of opening.
    static const std::vector<BaseWindowPtr>& GetFloorWindows();
    /// Removes empty elements on the way.
    static BaseWindow* FindWindowByName(const std::string& name, std::vector<BaseWindowPtr>& list);
    static BaseWindow* GetStackTopWindowUI();
    static bool HasUIOpened();
    static bool HasWindowUIOpened();
    static bool HasDialogUIOpened();
    static bool HasWindowOrDialogUIOpened();
    static bool HasWindowPreOrOpened();
    /// Whether the layer's cache holds the name (with or without a wrapper).
    static bool IsCached(WindowType type, const std::string& name);
    /// The hidden list of a layer (null for a value without one).
    static const std::vector<BaseWindowPtr>* GetWindowHideByType(WindowType type);

    // History and the back key.
    static void Push(HistoryCookiePtr cookie);
    static void ManulPushHistory(HistoryCookiePtr hcookie) { Push(std::move(hcookie)); }
    /// The newest cookie, the caller's from then on; null when empty.
    static HistoryCookiePtr Pop();
    static int GetHistoryCount();
    static const std::vector<HistoryCookiePtr>& GetHistories();
    static void CheckShiftTopHistory(const std::string& mname);
    static void Clear();
    static void ClearHistory();
    static void Destroy();
    // True when a window was reopened from the newest entry.
    static bool Back();
    static void Back(const std::string& name, WindowType wintype);
    static void CloseStackTopUI();
    static void OnPressCancelKeyHandler(Quillmere::Core::EventData& evt);
    static void SetIsAbleCheckTopClose(bool isabled);
    static bool IsAbleCheckTopClose();

    // Tick, locks and system events.
    static void Tick();
    static void CheckAutoDestroy(WindowType wtype);
    static void LockToOpenUI();
    static bool CheckToLockOpenUI();
    static void LockToInteract();
    static bool CheckToLockInteract();
    /// Seconds of real time since start-up at which each lock ends; 0 is none.
    static double UiLockTime();
    static double InteractLockTime();
    static void OnApplicationPause(bool isPaused);
    static void OnChangeOrientationHandler(Quillmere::Core::EventData& evt);
    static void OnLanguageChangeHandler(Quillmere::Core::EventData& evt);
    static void Refresh();
    static void ChangeCameraRenderType(CameraRenderType renderType, dm::engine::render::Camera* baseCamera);
    static void ChangeToCameraRenderBaseType(dm::engine::render::Camera* baseCamera);
    static void ChangeToCameraRenderOverlayType(dm::engine::render::Camera* baseCamera);
    static void SetMultiTouchEnabled(bool enabled);
    static void SetCamClearDepthEnabled(bool /*iscleardepth*/) {}
};

}  // namespace Quillmere::UI
