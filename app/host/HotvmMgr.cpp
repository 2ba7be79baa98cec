/*
 * Brings the lobby module up and forwards calls to its start object. Init stores both callbacks,
 * loads the module if none is loaded yet and starts a routine that creates the start object a
 * frame later. That routine ends in either the completion callback or Fail, and each path empties
 * both callbacks. The forwarders share one argument slot and do nothing while there is no start
 * object.
 */
#include "app/host/HotvmMgr.h"

#include "core/log/BDebug.h"
#include "core/util/MonoUtils.h"

#include "assets/loader/AssetObjects.h"
#include "assets/lookup/ResUtil.h"

#include "app/host/ModuleEntry.h"

#include <exception>

// The domain is built on the first call; the language makes that initialisation safe across
// threads.
dm::engine::module::ModuleDomain& HotvmMgr::appdomain()
{
    static dm::engine::module::ModuleDomain domain;
    std::lock_guard guard(lockObj);
    return domain;
}

void HotvmMgr::Init(std::function<void()> complete, Failed failed)
{
    initComplte = std::move(complete);
    initFailed_ = std::move(failed);
    LoadHotfix();
}

void HotvmMgr::Fail(const std::string& reason)
{
    BDebug::LogError("HotvmMgr: " + reason);
    // Dropping the completion callback first ensures a failed start can't report success later.
    // The failure callback is emptied before it runs, so it is called once and may itself call
    // Init again.
    initComplte = {};
    if (auto failed = std::exchange(initFailed_, {}))
    {
        failed(reason);
    }
}

dm::app::host::ModuleLoader::Result HotvmMgr::LoadModule(std::span<const std::uint8_t> file)
{
    if (loaded_)
    {
        // Once per process: the mapped module's classes stay the domain's.
        return {loaded_, dm::app::host::ModuleRefusal::None, {}};
    }
    auto result = dm::app::host::ModuleLoader::Load(file, "hvmhf");
    if (!result.module)
    {
        return result;
    }
    // Remembered before the classes are defined; from here on, later calls take the early return
    // above and define nothing twice.
    loaded_ = result.module;
    result.module->entry->define(appdomain());
    RegisterHotfix();
    return result;
}

void HotvmMgr::LoadHotfix()
{
    // After a module is loaded, another Init skips the asset and goes straight to making a new
    // start object.
    if (!loaded_)
    {
        auto asset = ResUtil::Load<Resvault::TextAsset>(kModuleAsset);
        if (!asset)
        {
            Fail("the lobby module \"" + std::string(kModuleAsset) + "\" is missing from the content");
            return;
        }
        const auto result = LoadModule(asset->bytes());
        if (!result.module)
        {
            Fail("the lobby module \"" + std::string(kModuleAsset) + "\" was refused: " + result.error);
            return;
        }
        BDebug::Log("Load hvmhf", BDebug::DebugColor::white);
    }
    HotvmSetupComplete();
}

void HotvmMgr::RegisterHotfix()
{
    // Callback shapes and base classes need no registration here: lobby classes derive from the core's
    // types directly and hand over plain function objects.
    isregisted = true;
}

void HotvmMgr::HotvmSetupComplete()
{
    // A null handle means the routine was not started, so neither callback would ever be reached
    // from it.
    if (MonoUtils::StartMonoCoroutine(InvokeComplete()).IsNull())
    {
        Fail("no frame-stepped task host to start the lobby on");
    }
}

dm::engine::loop::Routine HotvmMgr::InvokeComplete()
{
    co_await dm::engine::loop::WaitFrame();
    ObjectPtr start = Instantiate(kStartClass);
    if (!start)
    {
        Fail("the lobby module has no start object " + std::string(kStartClass));
        co_return;
    }
    // Set before "Init" runs, so calls forwarded during the object's own start already reach it.
    gameStart = start;
    std::string refused;
    try
    {
        // The start object answers why it cannot start (its tables damaged), or nothing.
        refused = EILTypeInstance::EInvoke<std::string>(gameStart.get(), "Init", {});
    }
    catch (const std::exception& e)
    {
        refused = std::string("its start failed: ") + e.what();
    }
    // An empty text means the object started. Otherwise it is released before Fail, so the failure
    // callback already sees no start object.
    if (!refused.empty())
    {
        gameStart.reset();
        Fail(refused);
        co_return;
    }
    initFailed_ = {};
    // Emptied before the call, so the callback runs once and may store a new one through Init.
    if (auto complete = std::exchange(initComplte, {}))
    {
        complete();
    }
}

HotvmMgr::ObjectPtr HotvmMgr::Instantiate(std::string_view fullName)
{
    return appdomain().Instantiate(fullName);
}

void HotvmMgr::InvokeILGameMethod(std::string_view method)
{
    if (gameStart)
    {
        EILTypeInstance::EInvoke(gameStart.get(), method);
    }
}

void HotvmMgr::InvokeILGameMethod(std::string_view method, std::any arg)
{
    if (gameStart)
    {
        // The slot makes this a one-argument call for the lookup. It keeps the value until the
        // next such call or Reset.
        param3[0] = std::move(arg);
        EILTypeInstance::EInvoke(gameStart.get(), method, param3);
    }
}

std::any HotvmMgr::InvokeILGameFunc(std::string_view method, std::any arg)
{
    if (!gameStart)
    {
        return {};
    }
    param3[0] = std::move(arg);
    return EILTypeInstance::EInvokeFunc(gameStart.get(), method, param3);
}

void HotvmMgr::OnApplicationPause(bool paused)
{
    InvokeILGameMethod("OnApplicationPause", paused);
}

void HotvmMgr::OnQuit()
{
    InvokeILGameMethod("OnQuit");
}

// Only asks the object to destroy itself; the host keeps its reference until Reset or a later
// start.
void HotvmMgr::DisposeGameStart()
{
    InvokeILGameMethod("Destroy");
}

void HotvmMgr::InvokeCtxInt1(std::string_view className, std::string_view method, int value)
{
    CallInt1(className, method, value);
}

// Unlike EILAppDomain, which answers nothing for an unknown class, this throws. The null object
// makes it a static call, and the lookup asks for exactly one parameter.
std::any HotvmMgr::CallInt1(std::string_view className, std::string_view method, int value)
{
    const auto* type = appdomain().FindClass(className);
    if (type == nullptr)
    {
        throw std::out_of_range("no lobby class " + std::string(className));
    }
    const std::array<std::any, 1> args{value};
    return dm::engine::module::ModuleDomain::Invoke(type->Find(method, 1), nullptr, args);
}

const char* HotvmMgr::ModuleName()
{
    // Falls back to an empty string both without a module and for a module with a null name, so
    // callers never get null.
    return loaded_ && loaded_->entry->name != nullptr ? loaded_->entry->name : "";
}

void HotvmMgr::Reset()
{
    gameStart.reset();
    initComplte = {};
    initFailed_ = {};
    // The argument slots still hold the last values passed, which may keep lobby objects alive, so
    // they are cleared too.
    param1 = {};
    param2 = {};
    param3 = {};
}
