/*
 * Connects the game to the Android base library in both directions. Calls go out through
 * CallLibrary, which starts the library on demand and turns a Java failure into a log line and an
 * empty value. Answers come back later as named text messages, which the constructor registers and
 * which find the live core through gInstance; callbacks are stored until then. The library's
 * handles and the waiting advertising-id requests are shared by the whole process, not held by an
 * instance, so the static entry points can use them. InitBase must run before InitChannel, because
 * it chooses the channel core.
 */
#include "platform/core/phone/AndroidExtTool.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/AppConfig.h"

#include "platform/channels/GooglePlayChannelTool.h"
#include "platform/core/NativeMessages.h"
#include "platform/core/PlatformManager.h"
#include "platform/core/QuillmereChannelTool.h"
#include "platform/core/WinExtTool.h"

#include <utility>

namespace Quillmere::Platform
{

namespace
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::EventDefine;

// The core that incoming messages are delivered to: set by the constructor, and null once that
// same core is destroyed.
AndroidExtTool* gInstance = nullptr;
// A non-empty class handle is the mark that the library is ready; it is filled together with
// gAdInstance and emptied together with it in Reset.
JavaObject gAdClass;
JavaObject gAdInstance;
// Remembers a failed start, so that later calls neither search for the class again nor log the
// same error again. Only Reset clears it.
bool gLibraryMissing = false;

// Every advertising-id request waits for the next id: none is dropped for a later one.
std::vector<TextCallback>& WaitingADID()
{
    // Built on first use, so a request made during another file's static initialisation still
    // finds a constructed list.
    static std::vector<TextCallback> waiting;
    return waiting;
}

// The library's calls; a failure is logged, the answer is none.
JavaValue CallLibrary(const std::string& method, const std::vector<JavaValue>& args = {})
{
    // gAdInstance may be used only after this has returned true. When it returns false the caller
    // gets an empty value with no further log line, as the failed start was logged once already.
    if (!AndroidExtTool::InitKernoAdLib())
    {
        return {};
    }
    try
    {
        return JavaBridge::Current().Call(gAdInstance, method, args);
    }
    catch (const JavaError& e)
    {
        BDebug::LogError("AndroidExtTool: " + method + " failed: " + e.what());
        return {};
    }
}

}  // namespace

AndroidExtTool::AndroidExtTool()
{
    gInstance = this;
    RegisterReceivers();
}

AndroidExtTool::~AndroidExtTool()
{
    // The handlers go first, then the pointer. The comparison matters when a newer core has been
    // made meanwhile: gInstance then points to that one and must stay.
    NativeMessages::Unregister(kReceiverObject);
    if (gInstance == this)
    {
        gInstance = nullptr;
    }
}

AndroidExtTool* AndroidExtTool::Singleton()
{
    return gInstance;
}

// The next library call starts from the beginning, even after an earlier failure. Waiting
// callbacks are dropped without being called, while gInstance and the registered receivers stay as
// they are.
void AndroidExtTool::Reset()
{
    gAdClass = {};
    gAdInstance = {};
    gLibraryMissing = false;
    WaitingADID().clear();
}

void AndroidExtTool::RegisterReceivers()
{
    const auto on = [](std::string_view method, void (AndroidExtTool::*receiver)(const std::string&))
    {
        // The handler keeps the member pointer but not `this`: it looks up gInstance when the
        // message arrives, so a message that comes after the core is gone is ignored instead of
        // reaching a destroyed object.
        NativeMessages::Register(kReceiverObject, method,
                                 [receiver](const std::string& text)
                                 {
                                     if (gInstance != nullptr)
                                     {
                                         (gInstance->*receiver)(text);
                                     }
                                 });
    };
    // Only receivers that take plain text fit this helper. Login and pay results take typed
    // records, so they have no name here and arrive through the IChannelResultReceiver methods.
    on("ReciveChannelInitResult", &AndroidExtTool::ReciveChannelInitResult);
    on("ReciveChannelCheckUpdateResult", &AndroidExtTool::ReciveChannelCheckUpdateResult);
    on("ReciveChannelExitGame", &AndroidExtTool::ReciveChannelExitGame);
    on("ADIDCallback", &AndroidExtTool::ADIDCallback);
    on("AdaptNotchScreenCallback", &AndroidExtTool::AdaptNotchScreenCallback);
    on("ReceivePermissionResult", &AndroidExtTool::ReceivePermissionResult);
    const auto logged = [](std::string_view method, std::string prefix)
    {
        NativeMessages::Register(kReceiverObject, method,
                                 [prefix = std::move(prefix)](const std::string& text)
                                 { BDebug::Log(prefix + text); });
    };
    logged("ReceivePermissionMes", "");
    logged("GetAndroidMsg", "收取安卓发来的消息---------------------------");
    logged("OnReceiveMessage", "recv----message-----");
    logged("OnReceiveNotification", "recv---notification---");
    logged("OnOpenNotification", "recv---openNotification---");
    logged("OnJPushTagOperateResult", "JPush tag operate result: ");
    logged("OnJPushAliasOperateResult", "JPush alias operate result: ");
    logged("OnMobileNumberOperatorResult", "JPush On Mobile Number Operator Result: ");
    // Device and push identifiers are secrets: only that one came.
    NativeMessages::Register(
        kReceiverObject, "ReceiveAndroidOAID",
        [](const std::string& text)
        { BDebug::Log("获取设备oaid ------------------------------>" + DescribedId(text)); });
    NativeMessages::Register(kReceiverObject, "OnGetRegistrationId",
                             [](const std::string& text)
                             { BDebug::Log("JPush on get registration Id: " + DescribedId(text)); });
    for (const char* ignored :
         {"ReciveChannelRealnameResult", "GetChannelAddictionResult", "OnNotificationSettingsCheck"})
    {
        NativeMessages::Register(kReceiverObject, ignored, [](const std::string&) {});
    }
}

// Has three states: ready (true at once), known to be missing (false at once) and untried, which
// makes the one attempt. CallLibrary comes through here before each call, so nobody has to start
// the library beforehand.
bool AndroidExtTool::InitKernoAdLib()
{
    if (gAdClass)
    {
        return true;
    }
    if (gLibraryMissing)
    {
        return false;
    }
    BDebug::Log("初始化安卓KernoAdLib.jar-----------------");
    JavaBridge& java = JavaBridge::Current();
    try
    {
        const JavaObject type = java.FindClass(std::string(kBaseClass));
        const JavaObject manager = JavaHandle(java.CallStatic(type, "Instance", {}));
        java.CallStatic(type, "Initialise", {});
        // Both handles are stored only after Instance and Initialise have returned. If either
        // throws, the globals stay empty and no later call can take a half-started library for a
        // ready one.
        gAdClass = type;
        gAdInstance = manager;
        return true;
    }
    catch (const JavaError& e)
    {
        // Off Android, or a package without the library: every later call answers none at once.
        BDebug::LogError(std::string("AndroidExtTool: the base library cannot be reached: ") + e.what());
        gLibraryMissing = true;
        return false;
    }
}

void AndroidExtTool::InitBase()
{
    // The answer is not needed here: the channel core is chosen even when the library cannot be
    // reached.
    InitKernoAdLib();
    switch (static_cast<PackageChannelDefinition>(PlatformManager::currentPackageChannel))
    {
        case PackageChannelDefinition::GooglePlay:
            _channelCore = GooglePlayChannelTool::instance().get();
            BDebug::Log("GooglePlayChannelTool");
            break;
        // Package channels other than Google Play end here, so _channelCore is assigned on every
        // path through the switch.
        default:
            _channelCore = QuillmereChannelTool::instance().get();
            BDebug::Log("QuillmereChannelTool");
            break;
    }
}

void AndroidExtTool::InitPublic()
{
    if (Quillmere::Config::AppConfig::isDevelopTesting)
    {
        BDebug::Log("开始获取电量和电压--------------------------------------");
        GetBatteryCapacity();
        GetBatteryVoltage();
    }
}

void AndroidExtTool::RequestAuthority(std::function<void()> complete)
{
    if (complete)
    {
        complete();
    }
}

void AndroidExtTool::InitChannel()
{
    // Needs InitBase to have run: until then _channelCore is null.
    _channelCore->InitChannel();
}

// Common path of both advertising-id requests. Outside Google Play, or without the library, the
// caller gets PlatformManager's device id before this returns; otherwise the request is queued and
// ADIDCallback answers it. `logBefore` only decides on which side of the library call the log line
// is written.
void AndroidExtTool::AskADID(TextCallback deviceADID, std::string_view logLine, bool logBefore)
{
    const bool googlePlay = PlatformManager::currentPackageChannel ==
                            static_cast<std::int32_t>(PackageChannelDefinition::GooglePlay);
    // The channel is tested first, so on other channels this check does not start the library just
    // to ask for an id.
    if (!googlePlay || !InitKernoAdLib())
    {
        if (deviceADID)
        {
            deviceADID(PlatformManager::GetDeviceID());
        }
        return;
    }
    // Queued before the library is called, so that an answer arriving during the call already
    // finds the request.
    WaitingADID().push_back(std::move(deviceADID));
    if (logBefore)
    {
        BDebug::Log(std::string(logLine));
    }
    CallLibrary("GetADID");
    if (!logBefore)
    {
        BDebug::Log(std::string(logLine));
    }
}

void AndroidExtTool::GetADID(TextCallback deviceADID)
{
    AskADID(std::move(deviceADID), "Call-GetADID", false);
}

void AndroidExtTool::GetADIDStatic(TextCallback deviceADID)
{
    // Starts the library whatever the package channel is; AskADID on its own would do so only on
    // Google Play.
    InitKernoAdLib();
    AskADID(std::move(deviceADID), "Call-GetADIDStatic", true);
}

std::string AndroidExtTool::GetAndroidID()
{
    const std::string id = JavaText(CallLibrary("GetAndroidId"));
    BDebug::Log("Call-GetAndroidId:" + DescribedId(id));
    return id;
}

void AndroidExtTool::JumpToHome()
{
    BDebug::Log("Call-JumpToHome");
}

void AndroidExtTool::GetNotchScreenSize(TextCallback deviceNotchScreenInfo)
{
    // Stored before the call, so an answer that comes during it is not lost. There is a single
    // slot: a second request replaces the first one's callback.
    _deviceNotchScreenInfo = std::move(deviceNotchScreenInfo);
    CallLibrary("GetNotchScreenSize");
    BDebug::Log("Call-GetNotchScreenSize");
}

void AndroidExtTool::RegisterLocalNotification(std::int32_t id, const std::string&, const std::string& title,
                                               const std::string&, std::chrono::system_clock::time_point,
                                               bool)
{
    BDebug::Log("RegLocalNotification:" + std::to_string(id) + " " + title);
}

void AndroidExtTool::ClearAllLocalNotification(const std::vector<std::int32_t>& ids)
{
    // Goes from the last id to the first: {1, 2, 3} is unregistered as 3, 2, 1. An empty list does
    // nothing.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    {
        UnregisterLocalNotification(*it);
    }
}

void AndroidExtTool::CallLog()
{
    BDebug::Log("Android-Call-CallLog");
}

void AndroidExtTool::RequestPermissions(TextCallback permissionResult, const std::string& per)
{
    _permissionResult = std::move(permissionResult);
    BDebug::Log("Call-ToRequestPermissions-->" + per);
}

// Uses the exception as the answer: getPackageInfo returning at all means the package is there,
// and its result is not read. Any other Java failure on the way also counts as not available, and
// none is logged, since a missing package is an ordinary answer.
bool AndroidExtTool::IsClientAvailable(const std::string& pkName)
{
    const JavaObject context = JavaHandle(CallLibrary("GetApplicationContext"));
    // Without the library there is no context to ask, so the answer is false before any package
    // query is made.
    if (!context)
    {
        return false;
    }
    JavaBridge& java = JavaBridge::Current();
    try
    {
        const JavaObject packages = JavaHandle(java.Call(context, "getPackageManager", {}));
        // getPackageInfo throws for a package that is not installed.
        java.Call(packages, "getPackageInfo", {pkName, std::int32_t{0}});
        return true;
    }
    catch (const JavaError&)
    {
        return false;
    }
}

void AndroidExtTool::DownLoadNewPackage(const std::string& apkName, const std::string&)
{
    BDebug::Log("Call-DownLoadNewAPK-->" + apkName);
}

void AndroidExtTool::ExitGame()
{
    BDebug::Log("Call-ExitGame-->");
    CallLibrary("ExitGame");
}

void AndroidExtTool::ReciveChannelInitResult(const std::string& result)
{
    BDebug::Log("收到渠道初始化结果->" + result);
    // The event goes out first and the flag follows, whereas WinExtTool's receiver sets the flag
    // first. That is why this result is not simply passed on to it like the ones below.
    EventsManager::Publish(EventDefine::RECIVECHANNELINITRESULT, std::any(result));
    if (result == PlatformMSG::SUCCESS_MSG)
    {
        PlatformManager::isChannelInitSuccess = true;
    }
}

void AndroidExtTool::ReciveChannelCheckUpdateResult(const std::string& result)
{
    WinExtTool::WinReciveChannelCheckUpdateResult(result);
}

void AndroidExtTool::ReciveChannelLoginResult(const LoginResultMsg& result)
{
    WinExtTool::WinReciveChannelLoginResult(result);
}

void AndroidExtTool::ReciveChannelPayResult(const PaymentResultMsg& result)
{
    WinExtTool::PublishPayResult(result);
}

void AndroidExtTool::ReciveChannelExitGame(const std::string& result)
{
    BDebug::Log("收到渠道退出游戏->" + result);
    // Only the success text quits the game; with any other result it is logged and play goes on.
    if (result == PlatformMSG::SUCCESS_MSG)
    {
        HostFacts::QuitApplication();
    }
}

void AndroidExtTool::ADIDCallback(const std::string& adid)
{
    BDebug::Log("ADIDCallback:" + DescribedId(adid));
    std::vector<TextCallback> waiting;
    // The list is emptied before any callback runs. A callback that asks for an id again then adds
    // to the new list and waits for the next answer, instead of growing the vector being walked
    // here. With three requests waiting, one id answers all three; a further id that finds the
    // list empty is only logged.
    waiting.swap(WaitingADID());
    for (const TextCallback& callback : waiting)
    {
        if (callback)
        {
            callback(adid);
        }
    }
}

void AndroidExtTool::AdaptNotchScreenCallback(const std::string& notch)
{
    // The callback is kept after the call, so a later notch message reaches it again until
    // RemoveGetNotchScreenSize clears it or a new request replaces it.
    if (_deviceNotchScreenInfo)
    {
        _deviceNotchScreenInfo(notch);
    }
}

void AndroidExtTool::ReceivePermissionResult(const std::string& result)
{
    if (_permissionResult)
    {
        _permissionResult(result);
    }
}

void AndroidExtTool::OpenGooglePlay()
{
    // This is static and may be called with no core alive, but opening the page needs one, so it
    // ends with an error line in that case.
    if (gInstance == nullptr)
    {
        BDebug::LogError("AndroidExtTool: no platform core to open the store page");
        return;
    }
    const std::string bundle = HostFacts::BundleId();
    gInstance->OpenMarketOrWebPage("market://details?id=" + bundle,
                                   "https://play.google.com/store/apps/details?id=" + bundle,
                                   "com.android.vending");
}

// Opens a link as an Android VIEW intent. It catches nothing: a JavaError leaves it, and
// OpenMarketOrWebPage relies on that to learn that the page did not start.
void AndroidExtTool::StartIntent(JavaObject context, const std::string& link, const std::string& package)
{
    JavaBridge& java = JavaBridge::Current();
    const JavaObject uri = JavaHandle(java.CallStatic(java.FindClass("android.net.Uri"), "parse", {link}));
    const JavaObject intent =
        java.New("android.content.Intent", {std::string("android.intent.action.VIEW"), uri});
    // The context is the application's, not an activity's, and Android requires the new-task flag
    // to start an activity from there.
    java.Call(intent, "setFlags", {FLAG_ACTIVITY_NEW_TASK});
    // Naming a package limits the intent to that app; left empty, any app that handles the link
    // may open it.
    if (!package.empty())
    {
        java.Call(intent, "setPackage", {package});
    }
    java.Call(context, "startActivity", {intent});
}

void AndroidExtTool::OpenMarketOrWebPage(const std::string& marketUrl, const std::string& webUrl,
                                         const std::string& marketPkg)
{
    BDebug::Log("OpenMarketOrWebPage:" + marketUrl);
    // One page: the market app when it starts, else the web page (the library's own opener is not
    // asked as well, which would open the store a second time).
    const JavaObject context = JavaHandle(CallLibrary("GetApplicationContext"));
    // The web page is tried only from inside the handler, so a market app that started is not
    // followed by a second page. The inner try keeps a second failure from leaving the function as
    // an exception.
    try
    {
        StartIntent(context, marketUrl, marketPkg);
    }
    catch (const JavaError& e)
    {
        BDebug::LogError(std::string("OpenMarketOrWebPage: ") + e.what());
        try
        {
            StartIntent(context, webUrl, {});
        }
        catch (const JavaError& web)
        {
            BDebug::LogError(std::string("OpenMarketOrWebPage: the web page did not open either: ") +
                             web.what());
        }
    }
}

}  // namespace Quillmere::Platform
