#include "ui/windows/WindowManager.h"

#include "engine/module/ModuleDomain.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeUtility.h"
#include "core/util/AppConfig.h"
#include "core/util/UtilScene.h"

#include "ui/windows/SWindow.h"
#include "ui/windows/WindowTables.h"

#include <algorithm>

namespace Quillmere::UI
{

using Quillmere::Config::AppConfig;

namespace detail
{

WindowTables& Tables()
{
    static WindowTables tables;
    return tables;
}

Layer* LayerOf(WindowType type)
{
    WindowTables& t = Tables();
    if (!t.inited)
    {
        return nullptr;
    }
    switch (type)
    {
        case WindowType::Window:
            return &t.layers[0];
        case WindowType::Dialog:
            return &t.layers[1];
        case WindowType::TopDialog:
            return &t.layers[2];
        default:
            return nullptr;
    }
}

bool Contains(const std::vector<BaseWindowPtr>& list, const BaseWindow* w)
{
    return std::any_of(list.begin(), list.end(), [w](const BaseWindowPtr& p) { return p.get() == w; });
}

void Remove(std::vector<BaseWindowPtr>& list, const BaseWindow* w)
{
    std::erase_if(list, [w](const BaseWindowPtr& p) { return p.get() == w; });
}

void EnableEventSystem(bool enabled)
{
    if (auto* events = Tables().services.eventSystem)
    {
        events->enabled = enabled;
    }
}

double Now()
{
    return TimeUtility::RealtimeSeconds();
}

}  // namespace detail

using detail::Layer;
using detail::LayerOf;
using detail::Tables;

namespace
{

// The layer to open on, or null (logged) when the manager cannot open there.
Layer* OpenLayer(const std::string& name, WindowType wtype)
{
    if (!Tables().inited)
    {
        BDebug::LogError("WindowManager: " + name + " opened before Init; nothing opens");
        return nullptr;
    }
    if (name.empty())
    {
        BDebug::LogError("WindowManager: a window without a name cannot open");
        return nullptr;
    }
    Layer* layer = LayerOf(wtype);
    if (layer == nullptr)
    {
        BDebug::LogError("WindowManager: " + name + ": layer " + std::to_string(static_cast<int>(wtype)) +
                         " holds no windows; nothing opens");
    }
    return layer;
}

std::string ShortName(const std::string& name)
{
    auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void OpenFailed(const std::string& name)
{
    if (auto& handler = Tables().openFailed)
    {
        // The handler may open a window itself: keep it alive while it runs.
        WindowManager::OpenFailedHandler keep = handler;
        keep(name);
    }
}

// Wraps a fresh instance: canvas, controller, wrapper fields, Init, re-parenting under the UI root.
BaseWindowPtr Wrap(dm::engine::scene::GameObject& instance, const std::string& name, bool dontDestroy,
                   bool isswin)
{
    const std::string shortName = ShortName(name);
    instance.SetName(shortName);
    BaseWindowPtr wrapper = BaseWindowPool::GetObj();
    auto& canvas = instance.GetOrAddComponent<dm::engine::ui::Canvas>();
    auto& scaler = instance.GetOrAddComponent<dm::engine::ui::CanvasScaler>();
    scaler.matchWidthOrHeight = AppConfig::IsLessMinRatio ? 0.0f : 1.0f;
    const std::string className = std::string(WindowManager::CLASS_PREFIX) + shortName;
    if (isswin)
    {
        auto it = Tables().natives.find(className);
        if (it != Tables().natives.end() && it->second)
        {
            wrapper->SWin = it->second();
        }
    }
    else if (const auto* domain = Tables().services.moduleDomain)
    {
        wrapper->ILWin = domain->Instantiate(className);
    }
    if (!wrapper->SWin && !wrapper->ILWin)
    {
        BDebug::LogWarning("WindowManager: no " + std::string(isswin ? "native" : "lobby-module") +
                           " class " + className + "; " + name + " is shown without a controller");
    }
    wrapper->name = name;
    wrapper->SetDontDestroy(dontDestroy);
    wrapper->Init(&canvas);
    if (auto* root = Tables().services.uiRoot)
    {
        Util::AddParent(root->GetGameObject(), instance);
    }
    return wrapper;
}

void Place(BaseWindow& win, WindowType wtype, int offsetDepth)
{
    if (offsetDepth == -1)
    {
        WindowManager::MoveWindowFront(&win, wtype);
    }
    else
    {
        WindowManager::SetWindowDepth(&win, wtype, offsetDepth);
    }
}

// The root canvas renders in screen space through the UI camera.
void CameraSetUp(BaseWindow& win)
{
    auto* canvas = win.windowRoot.Get();
    if (canvas == nullptr)
    {
        return;
    }
    canvas->renderMode = dm::engine::ui::RenderMode::ScreenSpaceCamera;
    auto* camera = Tables().services.uiCamera;
    if (canvas->worldCamera.Get() != camera)
    {
        canvas->worldCamera = camera;
    }
}

int OrderOf(const BaseWindow& w)
{
    const auto* canvas = w.windowRoot.Get();
    return canvas != nullptr ? canvas->sortingOrder : 0;
}

// Appends to the shown list, leaves the hidden list, then Enter and the notch layout.
void Show(BaseWindow& win, Layer& layer)
{
    if (!detail::Contains(layer.shown, &win))
    {
        layer.shown.push_back(win.shared_from_this());
    }
    detail::Remove(layer.hidden, &win);
    win.Enter();
    win.OnAdapterLayout(static_cast<float>(AppConfig::adapterOffsetx));
}

using Instantiate = dm::engine::scene::GameObject* (*)(const std::string& name);

dm::engine::scene::GameObject* FromPanel(const std::string& name)
{
    auto* templates = Tables().services.templates;
    return templates != nullptr ? templates->Instantiate("Panel/" + name, Tables().services.uiRoot) : nullptr;
}

dm::engine::scene::GameObject* FromBuiltIn(const std::string& name)
{
    auto* templates = Tables().services.templates;
    return templates != nullptr ? templates->InstantiateBuiltIn(name, Tables().services.uiRoot) : nullptr;
}

// The shared tail of every open: an existing wrapper is placed unless shown; otherwise a new one is
// made from the template. False when the template gave nothing.
bool OpenInLayer(const std::string& name, WindowType wtype, int offsetDepth, bool dontDestroy, bool isswin,
                 Instantiate instantiate, const WindowCallback& callBack)
{
    Layer& layer = *LayerOf(wtype);
    layer.cache.Add(name, nullptr);
    BaseWindowPtr win = *layer.cache.Find(name);
    if (win)
    {
        if (!detail::Contains(layer.shown, win.get()))
        {
            Place(*win, wtype, offsetDepth);
        }
    }
    else
    {
        dm::engine::scene::GameObject* instance = instantiate(name);
        if (instance == nullptr)
        {
            return false;
        }
        win = Wrap(*instance, name, dontDestroy, isswin);
        // A close or destroy from inside Init removed the entry: the window comes back all the same.
        if (Layer* again = LayerOf(wtype))
        {
            again->cache.Set(name, win);
            Place(*win, wtype, offsetDepth);
        }
    }
    if (callBack)
    {
        callBack(*win);
    }
    return true;
}

}  // namespace

void WindowManager::Init(WindowServices services)
{
    auto& t = Tables();
    if (t.inited)
    {
        BDebug::LogError("WindowManager::Init: already initialised; call Shutdown first");
        return;
    }
    t.services = std::move(services);
    for (Layer& layer : t.layers)
    {
        layer = {};
    }
    t.inited = true;
    using Quillmere::Core::EventsManager;
    EventsManager::Subscrib("OnChangeOrientation", EventsManager::EventHandler(&OnChangeOrientationHandler));
    EventsManager::Subscrib("OnLanguageChange", EventsManager::EventHandler(&OnLanguageChangeHandler));
    EventsManager::Subscrib("OnPressCancelKey", EventsManager::EventHandler(&OnPressCancelKeyHandler));
}

void WindowManager::Shutdown()
{
    auto& t = Tables();
    if (!t.inited)
    {
        return;
    }
    for (const auto& [name, win] : t.windowFloorCache.Snapshot())
    {
        DestroyFloorWin(name);
    }
    ForceDestroyAllWindow();
    using Quillmere::Core::EventsManager;
    EventsManager::UnSubscrib("OnChangeOrientation",
                              EventsManager::EventHandler(&OnChangeOrientationHandler));
    EventsManager::UnSubscrib("OnLanguageChange", EventsManager::EventHandler(&OnLanguageChangeHandler));
    EventsManager::UnSubscrib("OnPressCancelKey", EventsManager::EventHandler(&OnPressCancelKeyHandler));
    detail::EnableEventSystem(true);
    auto natives = std::move(t.natives);
    auto failed = std::move(t.openFailed);
    t = {};
    // Classes and the failure handler are registered once per process, not per Init.
    t.natives = std::move(natives);
    t.openFailed = std::move(failed);
}

bool WindowManager::IsInited()
{
    return Tables().inited;
}

const WindowServices& WindowManager::Services()
{
    return Tables().services;
}

void WindowManager::RegisterNativeWindow(std::string fullName, NativeFactory factory)
{
    Tables().natives[std::move(fullName)] = std::move(factory);
}

bool WindowManager::HasNativeWindow(std::string_view fullName)
{
    return Tables().natives.contains(fullName);
}

void WindowManager::SetOpenFailedHandler(OpenFailedHandler handler)
{
    Tables().openFailed = std::move(handler);
}

// ---- Opening ----

bool WindowManager::OpenWindow(const std::string& name, WindowCallback callBack, int offsetDepth,
                               bool closeOther, bool dontDestroy)
{
    ZombiesWindowUI(true);
    return OpenWindow(name, std::move(callBack), WindowType::Window, offsetDepth, closeOther, dontDestroy,
                      false);
}

bool WindowManager::OpenWindow(const std::string& name, WindowCallback callBack, WindowType wtype,
                               int offsetDepth, bool closeOther, bool dontDestroy, bool isswin)
{
    if (OpenLayer(name, wtype) == nullptr)
    {
        return false;
    }
    CheckShiftTopHistory(name);
    Tables().zombiesUI.Erase(name);
    if (closeOther)
    {
        CloseAllWindow();
    }
    if (!OpenInLayer(name, wtype, offsetDepth, dontDestroy, isswin, &FromPanel, callBack))
    {
        BDebug::LogError("实例化UI失败！'" + name);
        OpenFailed(name);
        return false;
    }
    return true;
}

bool WindowManager::OpenWindowWithHistory(const std::string& name, WindowCallback callBack, WindowType wtype,
                                          int offsetDepth, bool closeOther, bool dontDestroy, bool isswin)
{
    ZombiesWindowUI(false);
    return OpenWindow(name, std::move(callBack), wtype, offsetDepth, closeOther, dontDestroy, isswin);
}

bool WindowManager::OpenDialog(const std::string& name, WindowCallback callBack, bool closeOther,
                               bool dontDestroy, bool isswin)
{
    return OpenWindow(name, std::move(callBack), WindowType::Dialog, -1, closeOther, dontDestroy, isswin);
}

bool WindowManager::OpenDialog(const std::string& name, WindowCallback callBack, int offsetDepth,
                               bool closeOther, bool dontDestroy, bool isswin)
{
    return OpenWindow(name, std::move(callBack), WindowType::Dialog, offsetDepth, closeOther, dontDestroy,
                      isswin);
}

bool WindowManager::OpenTopDialog(const std::string& name, int layer, WindowCallback callBack,
                                  bool closeOther, bool dontDestroy, bool isswin)
{
    return OpenWindow(name, std::move(callBack), WindowType::TopDialog, layer, closeOther, dontDestroy,
                      isswin);
}

namespace
{

void OpenFromRes(const std::string& name, const WindowCallback& callBack, WindowType wtype, int offsetDepth,
                 bool closeOther, bool dontDestroy, bool native)
{
    if (OpenLayer(name, wtype) == nullptr)
    {
        return;
    }
    if (closeOther)
    {
        WindowManager::DestroyAllWindow(wtype);
    }
    if (!OpenInLayer(name, wtype, offsetDepth, dontDestroy, native, &FromBuiltIn, callBack))
    {
        BDebug::Log("Error:找不到rootPanel");
        OpenFailed(name);
    }
}

}  // namespace

void WindowManager::OpenWindowFromRes(const std::string& name, WindowCallback callBack, WindowType wtype,
                                      int offsetDepth, bool closeOther, bool dontDestroy)
{
    OpenFromRes(name, callBack, wtype, offsetDepth, closeOther, dontDestroy, true);
}

void WindowManager::OpenWindowFromRes(const std::string& name, WindowCallback callBack, bool closeOther,
                                      bool dontDestroy)
{
    ZombiesWindowUI(true);
    OpenFromRes(name, callBack, WindowType::Window, -1, closeOther, dontDestroy, true);
}

void WindowManager::OpenDialogFromRes(const std::string& name, WindowCallback callBack, bool closeOther,
                                      bool dontDestroy)
{
    OpenFromRes(name, callBack, WindowType::Dialog, -1, closeOther, dontDestroy, true);
}

void WindowManager::OpenTopDialogFromRes(const std::string& name, int layer, WindowCallback callBack,
                                         bool closeOther, bool dontDestroy)
{
    OpenFromRes(name, callBack, WindowType::TopDialog, layer, closeOther, dontDestroy, true);
}

void WindowManager::OpenILWindowFromRes(const std::string& name, WindowCallback callBack, WindowType wtype,
                                        int offsetDepth, bool closeOther, bool dontDestroy)
{
    OpenFromRes(name, callBack, wtype, offsetDepth, closeOther, dontDestroy, false);
}

void WindowManager::OpenILWindowFromRes(const std::string& name, WindowCallback callBack, bool closeOther,
                                        bool dontDestroy)
{
    ZombiesWindowUI(true);
    OpenFromRes(name, callBack, WindowType::Window, -1, closeOther, dontDestroy, false);
}

void WindowManager::OpenILDialogFromRes(const std::string& name, WindowCallback callBack, bool closeOther,
                                        bool dontDestroy)
{
    OpenFromRes(name, callBack, WindowType::Dialog, -1, closeOther, dontDestroy, false);
}

void WindowManager::OpenILTopDialogFromRes(const std::string& name, int layer, WindowCallback callBack,
                                           bool closeOther, bool dontDestroy)
{
    OpenFromRes(name, callBack, WindowType::TopDialog, layer, closeOther, dontDestroy, false);
}

void WindowManager::OpenFloorWin(const std::string& name, WindowCallback callBack, int layer, bool isswin)
{
    auto& t = Tables();
    if (!t.inited || name.empty())
    {
        BDebug::LogError("WindowManager::OpenFloorWin: " + (name.empty() ? std::string("no name") : name) +
                         (t.inited ? "" : " before Init") + "; nothing opens");
        return;
    }
    if (t.windowFloorCache.Contains(name))
    {
        return;
    }
    t.windowFloorCache.Add(name, nullptr);
    dm::engine::scene::GameObject* instance = FromPanel(name);
    if (instance == nullptr)
    {
        BDebug::LogError("WindowManager::OpenFloorWin: " + name +
                         " has no template; the name stays blocked until DestroyFloorWin");
        OpenFailed(name);
        return;
    }
    BaseWindowPtr win = Wrap(*instance, name, false, isswin);
    Tables().windowFloorCache.Set(name, win);
    Tables().windowFloorShow.push_back(win);
    CameraSetUp(*win);
    SetOrder(*win, 500 - layer);
    win->Enter();
    win->OnAdapterLayout(static_cast<float>(AppConfig::adapterOffsetx));
    if (callBack)
    {
        callBack(*win);
    }
}

// ---- Closing and destroying ----

bool WindowManager::CloseUI(BaseWindow* _ui, WindowType wintype, bool savehistory)
{
    Layer* layer = LayerOf(wintype);
    if (_ui == nullptr || layer == nullptr || !detail::Contains(layer->shown, _ui))
    {
        return false;
    }
    auto keep = _ui->shared_from_this();
    RemoveSetDepth(*_ui, wintype);
    if (savehistory)
    {
        if (HistoryCookiePtr cookie = _ui->GetHistoryCookie())
        {
            cookie->moduleName = _ui->name;
            cookie->wintype = wintype;
            Push(std::move(cookie));
        }
    }
    if (_ui->Active())
    {
        _ui->Hiding();
    }
    return true;
}

bool WindowManager::CloseWindow(const std::string& name, WindowType wtype, bool savehistory)
{
    Layer* layer = LayerOf(wtype);
    if (name.empty() || layer == nullptr)
    {
        return false;
    }
    BaseWindowPtr* entry = layer->cache.Find(name);
    if (entry == nullptr)
    {
        return false;
    }
    if (BaseWindowPtr win = *entry)
    {
        return CloseUI(win.get(), wtype, savehistory);
    }
    layer->cache.Erase(name);
    return true;
}

bool WindowManager::CloseDialog(const std::string& name, bool savehistory)
{
    return CloseWindow(name, WindowType::Dialog, savehistory);
}

void WindowManager::CloseTopDialogByName(const std::string& name)
{
    CloseWindow(name, WindowType::TopDialog, false);
}

namespace
{

void CloseAll(WindowType wtype, bool savehistory)
{
    Layer* layer = LayerOf(wtype);
    if (layer == nullptr)
    {
        return;
    }
    for (const auto& [name, win] : layer->cache.Snapshot())
    {
        if (win)
        {
            WindowManager::CloseUI(win.get(), wtype, savehistory);
        }
    }
}

}  // namespace

void WindowManager::CloseAllWindow(WindowType wtype)
{
    CloseAll(wtype, false);
}

void WindowManager::CloseAllWindow()
{
    CloseAllWindow(WindowType::Window);
}

void WindowManager::CloseAllWindowAndSaveHistory(WindowType wtype)
{
    CloseAll(wtype, true);
}

void WindowManager::CloseAllWindows()
{
    for (WindowType type : detail::kLayers)
    {
        CloseAllWindow(type);
    }
}

void WindowManager::CloseAllDialogs()
{
    CloseAllWindow(WindowType::Dialog);
}

void WindowManager::CloseAllDialogsAndSaveHistory()
{
    CloseAllWindowAndSaveHistory(WindowType::Dialog);
}

bool WindowManager::DestroyWindowByName(const std::string& name, WindowType wintype, bool savehistory)
{
    if (name.empty())
    {
        return false;
    }
    Layer* layer = LayerOf(wintype);
    if (layer == nullptr)
    {
        return true;
    }
    if (BaseWindowPtr* entry = layer->cache.Find(name))
    {
        BaseWindowPtr win = *entry;
        layer->cache.Erase(name);
        if (win)
        {
            CloseUI(win.get(), wintype, savehistory);
            if (Layer* again = LayerOf(wintype))
            {
                detail::Remove(again->hidden, win.get());
            }
            BaseWindowPool::Recycle(win);
        }
    }
    return true;
}

bool WindowManager::DestroyWindowByName(const std::string& name, WindowType wtype)
{
    return DestroyWindowByName(name, wtype, true);
}

bool WindowManager::DestroyWindowByName(const std::string& name)
{
    return DestroyWindowByName(name, WindowType::Window, true);
}

bool WindowManager::DestroyDialog(const std::string& name)
{
    return DestroyWindowByName(name, WindowType::Dialog, true);
}

void WindowManager::DestroyTopDialogByName(const std::string& name)
{
    DestroyWindowByName(name, WindowType::TopDialog, true);
}

void WindowManager::DestroyAllWindow(WindowType wtype)
{
    Layer* layer = LayerOf(wtype);
    if (layer == nullptr || layer->cache.Empty())
    {
        return;
    }
    for (const auto& [name, win] : layer->cache.Snapshot())
    {
        if (win && !win->IsDontDestroy())
        {
            DestroyWindowByName(name, wtype, true);
        }
        else if (!win)
        {
            if (Layer* live = LayerOf(wtype))
            {
                live->cache.Erase(name);
            }
        }
    }
}

void WindowManager::DestroyAllWindow()
{
    DestroyAllWindow(WindowType::Window);
}

void WindowManager::DestroyAllDialogs()
{
    DestroyAllWindow(WindowType::Dialog);
}

void WindowManager::ForceDestroyAllWindow(WindowType wtype)
{
    Layer* layer = LayerOf(wtype);
    if (layer == nullptr || layer->cache.Empty())
    {
        return;
    }
    for (const auto& [name, win] : layer->cache.Snapshot())
    {
        if (win)
        {
            DestroyWindowByName(name, wtype, true);
        }
    }
    if (Layer* live = LayerOf(wtype))
    {
        live->cache.Clear();
        live->shown.clear();
        live->hidden.clear();
    }
}

void WindowManager::ForceDestroyAllDialogs()
{
    ForceDestroyAllWindow(WindowType::Dialog);
}

void WindowManager::ForceDestroyAllTopDialog()
{
    ForceDestroyAllWindow(WindowType::TopDialog);
}

void WindowManager::ForceDestroyAllWindow()
{
    ForceDestroyAllWindow(WindowType::TopDialog);
    ForceDestroyAllWindow(WindowType::Dialog);
    ForceDestroyAllWindow(WindowType::Window);
    ClearHistory();
    Tables().zombiesUI.Clear();
}

std::string WindowManager::DestroyTopWindowUI(WindowType wtype)
{
    Layer* layer = LayerOf(wtype);
    if (layer == nullptr)
    {
        return {};
    }
    for (auto it = layer->shown.rbegin(); it != layer->shown.rend(); ++it)
    {
        if (*it && !(*it)->IsDontDestroy())
        {
            std::string name = (*it)->name;
            DestroyWindowByName(name, wtype, true);
            return name;
        }
    }
    return {};
}

void WindowManager::DestroyTopWindowAndClearHistory()
{
    DestroyTopWindowUI(WindowType::Window);
    ClearHistory();
}

std::string WindowManager::DestroyTopDialogUI(bool isOnlyClose)
{
    Layer* layer = LayerOf(WindowType::Dialog);
    if (layer == nullptr)
    {
        return {};
    }
    for (auto it = layer->shown.rbegin(); it != layer->shown.rend(); ++it)
    {
        if (*it && !(*it)->IsDontDestroy())
        {
            std::string name = (*it)->name;
            if (isOnlyClose)
            {
                CloseDialog(name, true);
            }
            else
            {
                DestroyDialog(name);
            }
            return name;
        }
    }
    return {};
}

std::string WindowManager::DestroyTopTopDialogUI()
{
    Layer* layer = LayerOf(WindowType::TopDialog);
    if (layer == nullptr)
    {
        return {};
    }
    for (const auto& [name, win] : layer->cache.Snapshot())
    {
        if (win && !win->IsDontDestroy())
        {
            DestroyTopDialogByName(name);
            return name;
        }
    }
    return {};
}

void WindowManager::DestroyFloorWin(const std::string& name)
{
    auto& t = Tables();
    BaseWindowPtr* entry = t.windowFloorCache.Find(name);
    if (entry == nullptr)
    {
        return;
    }
    BaseWindowPtr win = *entry;
    if (win)
    {
        detail::Remove(t.windowFloorShow, win.get());
    }
    t.windowFloorCache.Erase(name);
    if (win)
    {
        BaseWindowPool::Recycle(win);
    }
}

void WindowManager::ZombiesWindowUI(bool issavehistroy)
{
    Layer* layer = LayerOf(WindowType::Window);
    if (layer == nullptr || layer->cache.Empty())
    {
        return;
    }
    for (const auto& [name, win] : layer->cache.Snapshot())
    {
        if (!win || !detail::Contains(layer->hidden, win.get()))
        {
            Tables().zombiesUI.Add(name, issavehistroy);
        }
    }
}

void WindowManager::ClearZombiesUI()
{
    auto& marks = Tables().zombiesUI;
    if (marks.Empty())
    {
        return;
    }
    for (const auto& [name, save] : marks.Snapshot())
    {
        CloseWindow(name, WindowType::Window, save);
    }
    Tables().zombiesUI.Clear();
}

// ---- Depth ----

void WindowManager::SetOrder(BaseWindow& _ui, int _order)
{
    if (auto* canvas = _ui.windowRoot.Get())
    {
        SetCanvasDepth(*canvas, _order);
    }
}

void WindowManager::SetWindowDepth(BaseWindow* win, WindowType wtype, int offsetDepth)
{
    Layer* layer = LayerOf(wtype);
    if (win == nullptr || layer == nullptr)
    {
        return;
    }
    auto keep = win->shared_from_this();
    CameraSetUp(*win);
    SetOrder(*win, GetBaseDepth(wtype) + offsetDepth);
    Show(*win, *layer);
}

void WindowManager::MoveWindowFront(BaseWindow* win, WindowType wtype)
{
    Layer* layer = LayerOf(wtype);
    if (win == nullptr || layer == nullptr)
    {
        return;
    }
    auto keep = win->shared_from_this();
    CameraSetUp(*win);
    int order = GetBaseDepth(wtype);
    if (!layer->shown.empty() && layer->shown.back())
    {
        const BaseWindow& top = *layer->shown.back();
        order = OrderOf(top) + top.uiDepth;
    }
    SetOrder(*win, order);
    Show(*win, *layer);
}

void WindowManager::RemoveSetDepth(BaseWindow& _ui, WindowType wintype)
{
    Layer* layer = LayerOf(wintype);
    if (layer == nullptr)
    {
        return;
    }
    auto keep = _ui.shared_from_this();
    bool met = false;
    // By index, reading the length again: an OnOrderChange may close windows.
    for (std::size_t i = 0; i < layer->shown.size(); ++i)
    {
        BaseWindowPtr w = layer->shown[i];
        if (!met)
        {
            met = w.get() == &_ui;
            continue;
        }
        if (w && _ui.uiDepth != 0)
        {
            SetOrder(*w, OrderOf(*w) - _ui.uiDepth);
            w->OnOrderChange();
        }
    }
    detail::Remove(layer->shown, &_ui);
    if (!detail::Contains(layer->hidden, &_ui))
    {
        _ui.counter = 0;
        layer->hidden.push_back(keep);
    }
}

void WindowManager::SetTopDialogDepth(BaseWindow* win, int layer)
{
    if (win != nullptr)
    {
        CameraSetUp(*win);
        SetOrder(*win, GetBaseDepth(WindowType::TopDialog) + layer);
    }
}

void WindowManager::SetForceTopDialogDepth(BaseWindow* win, int layer, int baseLayer)
{
    if (win != nullptr)
    {
        CameraSetUp(*win);
        SetOrder(*win, layer + baseLayer);
    }
}

void WindowManager::SetWindowDepthAtFloor(BaseWindow* openWindow, int layer)
{
    if (openWindow != nullptr)
    {
        CameraSetUp(*openWindow);
        SetOrder(*openWindow, 500 - layer);
    }
}

int WindowManager::GetBaseDepth(WindowType wtype)
{
    const auto& depths = Tables().minDepth;
    switch (wtype)
    {
        case WindowType::Window:
            return depths[0];
        case WindowType::Dialog:
            return depths[1];
        case WindowType::TopDialog:
            return depths[2];
        default:
            return 0;
    }
}

void WindowManager::SetCanvasDepth(dm::engine::ui::Canvas& canvas, int depth)
{
    canvas.sortingOrder = depth;
    // Past MAX_DEPTH a canvas would sit at or behind the camera; it stays just in front instead, and the
    // sorting order keeps it above the rest.
    canvas.planeDistance = std::max(static_cast<float>(MAX_DEPTH - depth), MIN_PLANE_DISTANCE);
}

void WindowManager::SetCanvasMinDepth(dm::engine::ui::Canvas& canvas, WindowType wtype, int offset)
{
    SetCanvasDepth(canvas, offset + GetBaseDepth(wtype));
}

void WindowManager::SetCanvasMinWindowDepth(dm::engine::ui::Canvas& canvas, int offset)
{
    SetCanvasMinDepth(canvas, WindowType::Window, offset);
}

void WindowManager::SetCanvasMinDialogDepth(dm::engine::ui::Canvas& canvas, int offset)
{
    SetCanvasMinDepth(canvas, WindowType::Dialog, offset);
}

// ---- Queries ----

BaseWindow* WindowManager::GetWindowCacheByName(WindowType type, const std::string& name)
{
    if (name.empty())
    {
        return nullptr;
    }
    Layer* layer = LayerOf(type);
    if (type == WindowType::FloorWindow || layer == nullptr || !layer->cache.Contains(name))
    {
        BaseWindowPtr* floor = Tables().windowFloorCache.Find(name);
        return floor != nullptr ? floor->get() : nullptr;
    }
    return layer->cache.Find(name)->get();
}

std::vector<BaseWindowPtr>* WindowManager::GetWindowShowByType(WindowType type)
{
    Layer* layer = LayerOf(type);
    return layer != nullptr ? &layer->shown : nullptr;
}

const std::vector<BaseWindowPtr>* WindowManager::GetWindowHideByType(WindowType type)
{
    Layer* layer = LayerOf(type);
    return layer != nullptr ? &layer->hidden : nullptr;
}

const std::vector<BaseWindowPtr>& WindowManager::GetFloorWindows()
{
    return Tables().windowFloorShow;
}

BaseWindow* WindowManager::FindWindowByName(const std::string& name, std::vector<BaseWindowPtr>& list)
{
    for (std::size_t i = 0; i < list.size();)
    {
        if (!list[i])
        {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (list[i]->name == name)
        {
            return list[i].get();
        }
        ++i;
    }
    return nullptr;
}

BaseWindow* WindowManager::GetStackTopWindowUI()
{
    Layer* layer = LayerOf(WindowType::Window);
    if (!Tables().isAbleCheckTopClose || layer == nullptr || layer->shown.empty())
    {
        return nullptr;
    }
    return layer->shown.back().get();
}

bool WindowManager::HasUIOpened()
{
    std::size_t n = 0;
    for (WindowType type : detail::kLayers)
    {
        if (Layer* layer = LayerOf(type))
        {
            n += layer->shown.size();
        }
    }
    return n > 0;
}

bool WindowManager::HasWindowUIOpened()
{
    Layer* layer = LayerOf(WindowType::Window);
    return layer != nullptr && !layer->shown.empty();
}

bool WindowManager::HasDialogUIOpened()
{
    Layer* layer = LayerOf(WindowType::Dialog);
    return layer != nullptr && !layer->shown.empty();
}

bool WindowManager::HasWindowOrDialogUIOpened()
{
    return HasWindowUIOpened() || HasDialogUIOpened();
}

bool WindowManager::HasWindowPreOrOpened()
{
    Layer* layer = LayerOf(WindowType::Window);
    return layer != nullptr && !layer->cache.Empty();
}

bool WindowManager::IsCached(WindowType type, const std::string& name)
{
    Layer* layer = LayerOf(type);
    if (type == WindowType::FloorWindow)
    {
        return Tables().windowFloorCache.Contains(name);
    }
    return layer != nullptr && layer->cache.Contains(name);
}

}  // namespace Quillmere::UI
