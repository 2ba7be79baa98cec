/*
 * Exercises PlatformManager the way a desktop run uses it: given a host without a core factory,
 * InitPlatform ends up with a WinExtTool as platform core and the shared QuillmereChannelTool as
 * channel. Tests call the facade and get their answers through callbacks or as events caught by a
 * BusWatch. The manager, its host and the ad service are shared by the whole process, so TearDown
 * puts them back after each test.
 */
#include "core/events/EventDefine.h"

#include "platform/core/AdSdk.h"
#include "platform/core/PlatformManager.h"
#include "platform/core/QuillmereChannelTool.h"
#include "platform/core/WinExtTool.h"

#include "tests/platform/core/PlatformFakes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillmere::Platform
{
namespace
{

using Quillmere::Define::EventDefine;
using testing::BusWatch;

// The start-up road of a desktop run: the facade with the desktop core it makes itself.
class DesktopCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reads the member through this, so a test picks its sales channel by setting
        // the field before calling Started.
        PlatformManager::SetHost({.channelId = [this] { return channel; },
                                  .customId = [] { return std::string("device-secret"); }});
        log.SilenceAll();
    }
    void TearDown() override
    {
        // The tests register an ad service that lives on their own stack, so the pointer has to be
        // dropped before anything uses it again.
        AdSdk::Use(nullptr);
        PlatformManager::Reset();
        // An empty host drops the lambda that captured this fixture, which is about to be
        // destroyed.
        PlatformManager::SetHost({});
    }
    // Starts the manager with the host set at that moment, so changes to the host or the channel
    // number must come first.
    std::shared_ptr<PlatformManager> Started()
    {
        auto m = PlatformManager::instance();
        m->InitPlatform();
        return m;
    }

    std::int32_t channel = 1;
    dm::tests::LogCapture log;
};

TEST_F(DesktopCoreTest, TakesTheDefaultChannelOnEverySalesChannel)
{
    for (const std::int32_t c : {1, 4, 5, 9})
    {
        channel = c;
        auto m = Started();
        EXPECT_NE(dynamic_cast<WinExtTool*>(m->PlatformCore()), nullptr) << c;
        EXPECT_EQ(m->ChannelCore(), QuillmereChannelTool::instance().get()) << c;
        EXPECT_EQ(PlatformManager::currentPackageChannel, c);
        // Without the reset, the next round would get the instance already started and not a new
        // one that reads the new channel number.
        PlatformManager::Reset();
    }
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Log, "CurrentPackageChannel:Quillmere"));
    // A channel number without a name is logged as the number itself.
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Log, "CurrentPackageChannel:9"));
}

TEST_F(DesktopCoreTest, AnswersAtOnceWithItsFixedTexts)
{
    auto m = Started();
    IPlatformExtCore& core = *m->PlatformCore();
    bool authorised = false;
    // The desktop core calls back before the call returns. The lambdas in this test write to
    // locals by reference and are checked straight away, which holds only because of that.
    m->RequestAuthority([&] { authorised = true; });
    EXPECT_TRUE(authorised);
    std::string permission;
    std::string notch;
    std::string adid;
    m->RequestPermissions([&](const std::string& s) { permission = s; }, "camera");
    m->GetNotchScreenSize([&](const std::string& s) { notch = s; });
    m->GetDeviceADID([&](const std::string& s) { adid = s; });
    EXPECT_EQ(permission, "0,null");
    EXPECT_EQ(notch, "0,0");
    // A desktop has no separate advertising id, so the device id from the host's customId is given
    // out in its place.
    EXPECT_EQ(adid, PlatformManager::GetDeviceID());
    EXPECT_EQ(adid, "device-secret");
    const std::pair<std::string, std::string> fixed[] = {
        {core.GetOSType(), "Win"},
        {core.GetDeviceName(), "default"},
        {core.GetDeviceLanguageCode(), "zh"},
        {core.GetMobileNumber(), "0,win1,win2"},
        {core.GetAndroidID(), ""},
        {core.GetDeviceToken(), ""},
        {core.GetAppVersion(), "default"},
        {core.GetDeviceIPV6(), "default"},
    };
    for (const auto& [answer, expected] : fixed)
    {
        EXPECT_EQ(answer, expected);
    }
    // Neither 0 nor 1: a desktop run gives no yes or no here.
    EXPECT_EQ(m->IsNotificationEnabled(), -1);
    EXPECT_FALSE(m->IsClientAvailable("com.example"));
}

TEST_F(DesktopCoreTest, TheChannelsStartAnswersZeroBeforeTheAdServiceStarts)
{
    BusWatch watch({EventDefine::RECIVECHANNELINITRESULT});
    testing::RecordingAdSdk ads;
    std::size_t heardBeforeAds = 0;
    // Notes how many events had been heard when the ad service was started. One means that the
    // channel's result was published first; zero would mean the ads came first.
    ads.onInit = [&] { heardBeforeAds = watch.heard.size(); };
    AdSdk::Use(&ads);
    auto m = Started();
    m->InitChannel();
    ASSERT_EQ(watch.heard.size(), 1u);
    // The event carries a std::string, and any_cast would throw on any other type, a const char*
    // included.
    EXPECT_EQ(std::any_cast<std::string>(watch.heard[0].data), "0");
    EXPECT_EQ(heardBeforeAds, 1u);
    EXPECT_TRUE(PlatformManager::isChannelInitSuccess);
    m->InitChannel();  // every start answers and starts the ads again
    EXPECT_EQ(watch.heard.size(), 2u);
    EXPECT_EQ(ads.inits, 2);
}

TEST_F(DesktopCoreTest, TheDefaultChannelHasNoStoreNoLoginAndExitsThroughTheBackKey)
{
    // The watch includes the pay result and the loading mask, so the empty check after Payment
    // shows that neither was published.
    BusWatch watch({EventDefine::RECIVECHANNELPAYRESULT, EventDefine::RECIVECHANNELLOGINTOKEN,
                    EventDefine::ONPRESSCANCELKEY, EventDefine::MASK_LOADING_SHOW,
                    EventDefine::RECIVECHANNELCHECKUPDATERESULT});
    auto m = Started();
    std::string initAnswer;
    // The answer is 0 although there is no store behind it, so a caller waiting for payment
    // start-up can go on.
    m->InitPayment({"a", "b"}, [&](const std::string& s) { initAnswer = s; });
    EXPECT_EQ(initAnswer, "0");
    EXPECT_FALSE(m->QueryPurchaseGoodsInfo().has_value());
    m->Payment(PayPlatform::Google, "a", "order");
    EXPECT_TRUE(watch.heard.empty());
    // A log-in is refused at once: a player who pressed a platform's button is not left on the loading
    // screen.
    m->Login(LoginType::GooglePlay);
    ASSERT_EQ(watch.Count(EventDefine::RECIVECHANNELLOGINTOKEN), 1u);
    // The refusal carries the requested login type back, with code 1 and the text 0 where the
    // token would be.
    const auto refused = std::any_cast<LoginResultMsg>(watch.heard[0].data);
    EXPECT_EQ(refused.code, "1");
    EXPECT_EQ(refused.tokenID, "0");
    EXPECT_EQ(refused.loginType, static_cast<std::int32_t>(LoginType::GooglePlay));
    watch.heard.clear();
    // Still zero after the Payment call above: a channel without a store must not leave the
    // payment lock set.
    EXPECT_EQ(m->paylocktime, 0);
    m->ExitChannel();
    // Leaving does not end the program here; it publishes the cancel-key event and leaves the rest
    // to whoever listens.
    EXPECT_EQ(watch.Count(EventDefine::ONPRESSCANCELKEY), 1u);
    m->CheckChannelUpdate();
    EXPECT_EQ(watch.Count(EventDefine::RECIVECHANNELCHECKUPDATERESULT), 1u);
    EXPECT_TRUE(m->IsAgreePrivacy());
    EXPECT_TRUE(m->IsSwitchAccount());
}

TEST_F(DesktopCoreTest, AdvertsGoToTheAdServiceAndWithoutOneNoneIsReady)
{
    auto m = Started();
    // Starts from a pair that no expected outcome uses, so a callback that did not run would be
    // noticed.
    std::pair<std::int32_t, std::int32_t> result{-1, -1};
    m->ShowAD(
        0,
        [&](std::int32_t r, std::int32_t e) {
            result = {r, e};
        },
        std::nullopt, std::nullopt);
    EXPECT_FALSE(m->CanShowAD(0));
    EXPECT_EQ(result,
              (std::pair<std::int32_t, std::int32_t>{static_cast<std::int32_t>(ADResult::Failed),
                                                     static_cast<std::int32_t>(ADError::NoAdsToShow)}));
    testing::RecordingAdSdk ads;
    // The service is registered after the manager was started and is used by the very next call,
    // so no restart is needed.
    AdSdk::Use(&ads);
    m->ShowAD(
        0,
        [&](std::int32_t r, std::int32_t e) {
            result = {r, e};
        },
        std::nullopt, "placement");
    EXPECT_TRUE(m->CanShowAD(0));
    EXPECT_EQ(result.first, static_cast<std::int32_t>(ADResult::EarnedReward));
}

TEST_F(DesktopCoreTest, TheDesktopPayReceiverHandsOnOnlyAZeroCode)
{
    BusWatch watch({EventDefine::RECIVECHANNELPAYRESULT, EventDefine::MASK_LOADING_HIDE});
    auto m = Started();
    // A code of 1, no number at all, an empty text, and 01x, which begins with digits but is not a
    // whole number. None of them may publish anything, not even the hiding of the mask.
    for (const char* refused : {"1,3,gold,order", "x", "", "01x,3"})
    {
        WinExtTool::WinReciveChannelPayResult(refused);
    }
    EXPECT_TRUE(watch.heard.empty());
    // Locked by hand, so that the zero at the end shows that a successful result releases the
    // lock.
    m->LockPayment();
    WinExtTool::WinReciveChannelPayResult("0,3,gold.100,order-5");
    ASSERT_EQ(watch.Count(EventDefine::RECIVECHANNELPAYRESULT), 1u);
    // The result has to be the last event heard: with the hiding of the mask after it, this cast
    // would throw.
    const auto record = std::any_cast<PaymentResultMsg>(watch.heard.back().data);
    // The fields are code, pay platform, product and order; the platform number 3 is printed as
    // Google.
    EXPECT_EQ(record.ToString(), "0,Google,gold.100,order-5");
    EXPECT_EQ(m->paylocktime, 0);
}

TEST_F(DesktopCoreTest, TheLoginReceiverPublishesTheRecordAndLogsItWithoutTheToken)
{
    BusWatch watch({EventDefine::RECIVECHANNELLOGINTOKEN});
    Started();
    LoginResultMsg result("0", "account-token");
    result.loginType = static_cast<std::int32_t>(LoginType::Facebook);
    result.nickName = "Ann";
    PlatformManager::ChannelResults()->ReciveChannelLoginResult(result);
    ASSERT_EQ(watch.heard.size(), 1u);
    EXPECT_EQ(std::any_cast<LoginResultMsg>(watch.heard[0].data).tokenID, "account-token");
    // The log line holds code, login type name and nickname. The token goes out with the event but
    // is kept out of the text.
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Log, "收到渠道登录结果->0,Facebook,Ann"));
    EXPECT_FALSE(log.Contains(dm::engine::platform::LogType::Log, "account-token"));
    // With no login type and no nickname set, the text shows None and ends in a bare comma.
    EXPECT_EQ(LoginResultMsg("1", "0").ToString(), "1,None,");
    // A number without a name is turned into its digits.
    EXPECT_EQ(LoginTypeName(42), "42");
}

TEST_F(DesktopCoreTest, WithoutAPlatformCoreTheDefaultChannelSaysSoInsteadOfWaiting)
{
    log.Expect(dm::engine::platform::LogType::Error, "no platform core");
    BusWatch watch({EventDefine::RECIVECHANNELINITRESULT});
    // Called on the channel directly, without Started, so no platform core has been made. No start
    // result is published, and the error log is the one sign of it.
    QuillmereChannelTool::instance()->InitChannel();
    EXPECT_TRUE(watch.heard.empty());
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "no platform core"));
}

}  // namespace
}  // namespace Quillmere::Platform
