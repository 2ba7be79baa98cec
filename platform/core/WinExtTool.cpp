/*
 * Answers the game's platform questions on the desktop with fixed values, handed to the caller's
 * callback before the call returns. InitBase picks the channel core and has to run before
 * InitChannel, which calls through that pointer. Results travel the other way: a channel hands one
 * to a receiver here, which logs it and publishes it as an event. The phone cores pass their login
 * and pay results to these same static receivers, so a change to those reaches the phones too.
 */
#include "platform/core/WinExtTool.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "platform/core/PlatformManager.h"
#include "platform/core/QuillmereChannelTool.h"

#include <charconv>

namespace Quillmere::Platform
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::EventDefine;

void WinExtTool::InitBase()
{
    _channelCore = QuillmereChannelTool::instance().get();
    BDebug::Log("QuillmereChannelTool");
}

void WinExtTool::RequestAuthority(std::function<void()> complete)
{
    if (complete)
    {
        complete();
    }
}

void WinExtTool::InitChannel()
{
    _channelCore->InitChannel();
}

void WinExtTool::GetADID(TextCallback deviceADID)
{
    if (deviceADID)
    {
        deviceADID(PlatformManager::GetDeviceID());
    }
}

void WinExtTool::GetNotchScreenSize(TextCallback deviceNotchScreenInfo)
{
    if (deviceNotchScreenInfo)
    {
        deviceNotchScreenInfo("0,0");
    }
}

void WinExtTool::RequestPermissions(TextCallback permissionResult, const std::string&)
{
    if (permissionResult)
    {
        permissionResult("0,null");
    }
}

void WinExtTool::WinReciveChannelInitResult(const std::string& result)
{
    BDebug::Log("收到渠道初始化结果->" + result);
    // Set ahead of the publish so that a subscriber reading the flag sees this result; a text
    // other than SUCCESS_MSG leaves the flag as it was.
    if (result == PlatformMSG::SUCCESS_MSG)
    {
        PlatformManager::isChannelInitSuccess = true;
    }
    EventsManager::Publish(EventDefine::RECIVECHANNELINITRESULT, std::any(result));
}

void WinExtTool::WinReciveChannelCheckUpdateResult(const std::string& result)
{
    BDebug::Log("收到渠道检查更新结果->" + result);
    EventsManager::Publish(EventDefine::RECIVECHANNELCHECKUPDATERESULT, std::any(result));
}

void WinExtTool::WinReciveChannelLoginResult(const LoginResultMsg& result)
{
    BDebug::Log("收到渠道登录结果->" + result.ToString());
    EventsManager::Publish(EventDefine::RECIVECHANNELLOGINTOKEN, std::any(result));
}

void WinExtTool::PublishPayResult(const PaymentResultMsg& result)
{
    // Unlocked before publishing, so that a subscriber may start the next payment while it handles
    // this result.
    PlatformManager::instance()->UnLockPayment();
    BDebug::Log("收到渠道支付结果->" + result.ToString());
    EventsManager::Publish(EventDefine::RECIVECHANNELPAYRESULT, std::any(result));
}

void WinExtTool::WinReciveChannelPayResult(const std::string& result)
{
    BDebug::Log("收到渠道支付结果->" + result);
    const std::vector<std::string> items = SplitAtCommas(result);
    int code = -1;
    const std::string& first = items.front();
    const auto [end, failed] = std::from_chars(first.data(), first.data() + first.size(), code);
    // The whole first item must read as 0: "0x" parses to 0 but stops short of the end, and an
    // empty item fails to parse, so both are refused.
    if (failed != std::errc{} || end != first.data() + first.size() || code != 0)
    {
        return;
    }
    // The second to fourth items: the pay type, the product and the order.
    int payType = 0;
    if (items.size() > 1)
    {
        std::from_chars(items[1].data(), items[1].data() + items[1].size(), payType);
    }
    // Missing items get defaults: "0,2,gem60" gives pay type 2, product "gem60" and an empty
    // order, while "0" alone gives pay type 0 and two empty texts. A pay type that is not a number
    // also stays 0.
    PaymentResultMsg record(std::string(PlatformMSG::SUCCESS_MSG), payType, items.size() > 2 ? items[2] : "",
                            items.size() > 3 ? items[3] : "");
    PlatformManager::instance()->UnLockPayment();
    EventsManager::Publish(EventDefine::RECIVECHANNELPAYRESULT, std::any(record));
}

}  // namespace Quillmere::Platform
