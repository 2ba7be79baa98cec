/*
 * Passes the manager's life-cycle calls on to whichever controllers are set, the module object
 * first and the native one second. Calls by name go through CallModule, which finds the method,
 * and RunModule, which invokes it and turns exceptions into a log line and an empty result.
 * Questions that need an answer go to the module object alone when there is one. Destroy returns
 * the wrapper to its starting state so that the pool can hand it out again.
 */
#include "ui/windows/BaseWindow.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"

#include "ui/windows/SWindow.h"

#include <exception>

namespace Quillmere::UI
{

using dm::engine::module::ModuleDomain;
using dm::engine::module::ModuleMethod;

// Every forwarder keeps the wrapper and its controller alive through the call: a controller may close
// or destroy its own window from inside it.

bool BaseWindow::Active() const
{
    const dm::engine::ui::Canvas* root = windowRoot.Get();
    return root != nullptr && root->GetGameObject().ActiveSelf();
}

// argc tells how much of param is passed: 0 gives an empty span, 1 gives param[0]. It must not
// exceed 1, since param has a single slot. Only exceptions derived from std::exception are caught.
std::any BaseWindow::RunModule(const ModuleMethod* method, std::string_view methodName, std::size_t argc)
{
    auto target = ILWin;
    if (!target)
    {
        return {};
    }
    try
    {
        return ModuleDomain::Invoke(method, target.get(), std::span<const std::any>(param.data(), argc));
    }
    catch (const std::exception& e)
    {
        BDebug::LogError("window " + name + ": " + std::string(methodName) + ": " + e.what());
        return {};
    }
}

std::any BaseWindow::CallModule(std::string_view method)
{
    if (!ILWin)
    {
        return {};
    }
    return RunModule(ModuleDomain::FindMethod(*ILWin, method, 0), method, 0);
}

std::any BaseWindow::CallModule(std::string_view method, std::any argument)
{
    if (!ILWin)
    {
        return {};
    }
    // Stored before RunModule because the call receives a view of param, not a copy. The value
    // stays there until the next one-argument call or Destroy.
    param[0] = std::move(argument);
    return RunModule(ModuleDomain::FindMethod(*ILWin, method, 1), method, 1);
}

void BaseWindow::Cleanup()
{
    Destroy();
}

void BaseWindow::Init(dm::engine::ui::Canvas* root)
{
    auto self = weak_from_this().lock();
    windowRoot = root;
    // The argument arrives as a std::any holding a std::shared_ptr<BaseWindow>, so the module has
    // to cast to exactly that type.
    CallModule("Init", self);
    if (auto c = SWin)
    {
        c->Init(*this);
    }
}

void BaseWindow::Enter()
{
    auto self = weak_from_this().lock();
    if (auto* root = windowRoot.Get())
    {
        root->GetGameObject().SetActive(true);
    }
    CallModule("Enter");
    if (auto c = SWin)
    {
        c->Enter();
    }
}

void BaseWindow::Appeared()
{
    auto self = weak_from_this().lock();
    CallModule("Appeared");
    if (auto c = SWin)
    {
        c->Appeared();
    }
}

void BaseWindow::OnOrderChange()
{
    auto self = weak_from_this().lock();
    CallModule("OnOrderChange");
    if (auto c = SWin)
    {
        c->OnOrderChange();
    }
}

void BaseWindow::OnAdapterLayout(float offsetx)
{
    auto self = weak_from_this().lock();
    CallModule("OnAdapterLayout", offsetx);
    if (auto c = SWin)
    {
        c->OnAdapterLayout(offsetx);
    }
}

namespace
{

// An empty result, as from a failed call, quietly becomes T{}: false or a null pointer. The cast
// wants the exact type, so an int 1 where a bool is expected is logged and answered as false.
template <class T>
T ResultAs(const std::any& result, const std::string& window, std::string_view method)
{
    if (!result.has_value())
    {
        return T{};
    }
    if (const T* value = std::any_cast<T>(&result))
    {
        return *value;
    }
    BDebug::LogError("window " + window + ": " + std::string(method) + " answered a value of another type");
    return T{};
}

}  // namespace

bool BaseWindow::AbleCancelClose()
{
    auto self = weak_from_this().lock();
    // The module object decides alone: if its call yields nothing the answer is false, and SWin is
    // not asked.
    if (ILWin)
    {
        return ResultAs<bool>(CallModule("AbleCancelClose"), name, "AbleCancelClose");
    }
    if (auto c = SWin)
    {
        return c->AbleCancelClose();
    }
    return false;
}

HistoryCookiePtr BaseWindow::GetHistoryCookie()
{
    auto self = weak_from_this().lock();
    if (ILWin)
    {
        return ResultAs<HistoryCookiePtr>(CallModule("GetHistoryCookie"), name, "GetHistoryCookie");
    }
    if (auto c = SWin)
    {
        return c->GetHistoryCookie();
    }
    return nullptr;
}

void BaseWindow::SetHistoryCookie(const HistoryCookiePtr& cookie)
{
    auto self = weak_from_this().lock();
    CallModule("SetHistoryCookie", cookie);
    if (auto c = SWin)
    {
        c->SetHistoryCookie(cookie);
    }
}

void BaseWindow::Refresh()
{
    auto self = weak_from_this().lock();
    CallModule("Refresh");
    if (auto c = SWin)
    {
        c->Refresh();
    }
}

void BaseWindow::Tick()
{
    auto self = weak_from_this().lock();
    if (ILWin)
    {
        // The separate flag lets a null lookup result be remembered too, so the search is not
        // repeated each frame.
        if (!tickLooked_)
        {
            _tickCacheMethod = ModuleDomain::FindMethod(*ILWin, "Tick", 0);
            tickLooked_ = true;
        }
        RunModule(_tickCacheMethod, "Tick", 0);
    }
    if (auto c = SWin)
    {
        c->Tick();
    }
}

void BaseWindow::Hiding()
{
    auto self = weak_from_this().lock();
    if (auto* root = windowRoot.Get())
    {
        // Active() therefore already answers false inside a controller's Hiding.
        root->GetGameObject().SetActive(false);
    }
    CallModule("Hiding");
    if (auto c = SWin)
    {
        c->Hiding();
    }
}

void BaseWindow::OnApplicationPause(bool isPaused)
{
    auto self = weak_from_this().lock();
    CallModule("OnApplicationPause", isPaused);
    if (auto c = SWin)
    {
        c->OnApplicationPause(isPaused);
    }
}

void BaseWindow::Destroy()
{
    dontDestroy = false;
    if (auto target = ILWin)
    {
        // Must precede the reset, because CallModule returns early once ILWin is empty.
        CallModule("Destroy");
        ILWin.reset();
    }
    if (auto c = SWin)
    {
        c->Destroy();
        SWin.reset();
    }
    // After Init the slot may still hold a shared pointer to this very wrapper, which would keep
    // it alive through itself.
    param[0].reset();
    // The cached method belongs to the controller just dropped. Pointer and flag are cleared
    // together so that the next controller gets its own lookup.
    _tickCacheMethod = nullptr;
    tickLooked_ = false;
    uiDepth = kDefaultDepth;
    name.clear();
    counter = 0;
    if (auto* root = windowRoot.Get())
    {
        // The canvas goes last, so both controllers could still reach it in their own Destroy.
        root->GetWorld().Destroy(root->GetGameObject());
        windowRoot = {};
    }
}

}  // namespace Quillmere::UI
