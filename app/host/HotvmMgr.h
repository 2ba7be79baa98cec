#pragma once

#include "engine/loop/Routine.h"
#include "engine/module/ModuleDomain.h"

#include "app/host/EILAppDomain.h"
#include "app/host/EILTypeInstance.h"
#include "app/host/ModuleLoader.h"

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

/// The host of the lobby module: it loads the signed module "Dll/hvmhf" from the content, creates the
/// lobby's start object "Quillmere.Core.ILGameStart" one frame later and forwards named calls to it.
/// The core reaches lobby code only through here (and the window manager's use of the same domain).
/// Main thread, except appdomain(), which any thread may read.
class HotvmMgr
{
public:
    HotvmMgr() = delete;
    using Object = dm::engine::module::ModuleObject;
    using ObjectPtr = std::shared_ptr<Object>;
    using Failed = std::function<void(const std::string& reason)>;

    static constexpr std::string_view kModuleAsset = "Dll/hvmhf";
    static constexpr std::string_view kStartClass = "Quillmere.Core.ILGameStart";

    static dm::engine::module::ModuleDomain& appdomain();

    /// Loads the module and, one frame later, makes and initialises the start object, then calls
    /// `complete` once. When the module is missing or refused, or the start object cannot start, nothing
    /// of it stays running, `complete` is not called and `failed` hears why (once).
    static void Init(std::function<void()> complete, Failed failed = {});
    /// Loads a signed module from its bytes and adds its classes to the domain; the same refusals. Once
    /// per process: after a module is loaded, later calls map nothing and answer that module.
    static dm::app::host::ModuleLoader::Result LoadModule(std::span<const std::uint8_t> file);

    /// A new object of that lobby class, or null when it is not one.
    static ObjectPtr Instantiate(std::string_view fullName);
    /// The same object seen as T; throws std::invalid_argument when the name is not a lobby class and
    /// std::bad_cast when the object is not a T.
    template <class T>
    static std::shared_ptr<T> Instantiate(std::string_view fullName);

    // Forwarders to the start object; before it exists they do nothing (InvokeILGameFunc gives none).
    static void InvokeILGameMethod(std::string_view method);
    static void InvokeILGameMethod(std::string_view method, std::any arg);
    static std::any InvokeILGameFunc(std::string_view method, std::any arg);
    static void OnApplicationPause(bool paused);
    static void OnQuit();
    static void DisposeGameStart();

    /// A static operation of one int parameter; a class that is not loaded throws std::out_of_range
    /// before anything runs.
    static void InvokeCtxInt1(std::string_view className, std::string_view method, int value);
    template <class T>
    static T CallCtxInt1(std::string_view className, std::string_view method, int value)
    {
        return dm::app::host::ResultAs<T>(CallInt1(className, method, value));
    }
    template <class T>
    static T Invoke(std::string_view className, std::string_view method, Object* obj,
                    std::span<const std::any> args)
    {
        return EILAppDomain::EInvoke<T>(&appdomain(), className, method, obj, args);
    }
    template <class T>
    static T InvokeStatic(std::string_view className, std::string_view method)
    {
        return EILAppDomain::EInvokeStatic<T>(&appdomain(), className, method, {});
    }
    template <class T>
    static T InvokeStatic(std::string_view className, std::string_view method, std::any a)
    {
        param1[0] = std::move(a);
        return EILAppDomain::EInvokeStatic<T>(&appdomain(), className, method, param1);
    }
    template <class T>
    static T InvokeStatic(std::string_view className, std::string_view method, std::any a, std::any b)
    {
        param2[0] = std::move(a);
        param2[1] = std::move(b);
        return EILAppDomain::EInvokeStatic<T>(&appdomain(), className, method, param2);
    }

    static Object* GameStart() { return gameStart.get(); }
    static bool IsLoaded() { return loaded_.has_value(); }
    /// The loaded module's own version; 0 before one is loaded.
    static std::uint32_t ModuleVersion() { return loaded_ ? loaded_->version : 0; }
    static const char* ModuleName();

    /// Forgets the start object and the pending start (tests, a full restart). A loaded module stays
    /// mapped and its classes stay defined.
    static void Reset();

private:
    static void LoadHotfix();
    static void RegisterHotfix();
    static void HotvmSetupComplete();
    static dm::engine::loop::Routine InvokeComplete();
    static void Fail(const std::string& reason);
    static std::any CallInt1(std::string_view className, std::string_view method, int value);

    static inline bool isregisted = false;
    static inline std::function<void()> initComplte;
    static inline Failed initFailed_;
    static inline ObjectPtr gameStart;
    static inline std::array<std::any, 1> param1;
    static inline std::array<std::any, 2> param2;
    static inline std::array<std::any, 1> param3;
    static inline std::mutex lockObj;
    static inline std::optional<dm::app::host::LoadedModule> loaded_;
};

template <class T>
std::shared_ptr<T> HotvmMgr::Instantiate(std::string_view fullName)
{
    ObjectPtr made = Instantiate(fullName);
    if (!made)
    {
        throw std::invalid_argument("not a lobby class: " + std::string(fullName));
    }
    auto face = std::dynamic_pointer_cast<T>(made);
    if (!face)
    {
        throw std::bad_cast();
    }
    return face;
}
