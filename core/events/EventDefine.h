/*
 * Holds shared event keys as compile-time text, so publishers and subscribers can name one
 * constant instead of retyping a string. The buses' HandlerTable finds a key by its exact
 * characters, case included, so the text is what links both sides and the constant's name plays no
 * part. EventsManager and each EventManager argument list keep separate tables, so both ends must
 * use the same bus as well as the same key.
 */
#pragma once

#include <string_view>

namespace Quillmere::Define
{

/// Names of the events more than one component shares on the string bus.
struct EventDefine
{
    static constexpr std::string_view ENTER_GAME_MODULE_EVENT = "EnterGameModuleEvent";
    static constexpr std::string_view SCENEAPPEARCOMPLETE = "SceneAppearComplete";
    // The text has a capital A inside DisAppear; a subscriber that typed "SceneDisappearComplete"
    // would get an entry of its own and not be called for this key.
    static constexpr std::string_view SCENEDISAPPEARCOMPLETE = "SceneDisAppearComplete";
    static constexpr std::string_view SHOWWINDOWCOMPLETE = "ShowWindowComplete";
    static constexpr std::string_view HIDEWINDOWCOMPLETE = "HideWindowComplete";
    static constexpr std::string_view ONPRESSCANCELKEY = "OnPressCancelKey";
    static constexpr std::string_view ONCHANGEORIENTATION = "OnChangeOrientation";
    static constexpr std::string_view ONAPPLICATIONPAUSE = "OnApplicationPause";
    static constexpr std::string_view ON_FONT_CHANGE = "OnFontChange";
    static constexpr std::string_view ON_LANGUAGE_CHANGE = "OnLanguageChange";
    static constexpr std::string_view ON_LOGIN_QUIT = "OnLoginQuit";
    static constexpr std::string_view ON_ENTER_GAME = "OnEnterGame";
    static constexpr std::string_view ON_NET_RECONNECT = "OnNetReconnect";
    static constexpr std::string_view ON_NET_RECONNECT_MAX_TIMES = "OnNetReconnectMaxTimes";
    static constexpr std::string_view ON_BATTERY_INFO_CHANGE = "OnBatteryInfoChange";
    static constexpr std::string_view ON_WIFI_SPEED_INFO_CHANGE = "OnWifiSpeedInfoChange";
    static constexpr std::string_view ON_PING_RTT = "OnPingRTT";
    static constexpr std::string_view MASK_LOADING_SHOW = "MaskLoadingShow";
    static constexpr std::string_view MASK_LOADING_HIDE = "MaskLoadingHide";
    static constexpr std::string_view OPEN_GMUI = "OpenGMUI";
    // The text contains Get where the constant's name has none, so code that writes the string by
    // hand must copy the value.
    static constexpr std::string_view SEND_GATEWAY_VERIFY_SUCCESS = "SendGetGatewayVerifySuccess";
    static constexpr std::string_view SEND_GAMESERVER_VERIFY_SUCCESS = "SendGameServerVerifySuccess";
    static constexpr std::string_view NET_FAIL_CALLBACK_EVENT = "NetFailCallbackEvent";
    static constexpr std::string_view TCP_NET_TO_RECONNECT = "TcpNetToReconnect";
    static constexpr std::string_view TCP_NET_TO_NO_CONNECT = "TcpNetToNoConnect";
    // Recive is part of the key in these channel texts, so a changed spelling has to reach every
    // place that uses the literal.
    static constexpr std::string_view RECIVECHANNELINITRESULT = "ReciveChannelInitResult";
    static constexpr std::string_view RECIVECHANNELCHECKUPDATERESULT = "ReciveChannelCheckUpdateResult";
    static constexpr std::string_view RECIVECHANNELLOGINTOKEN = "ReciveChannelLoginToken";
    static constexpr std::string_view QUERY_CHANNELPURCHASEGOODSLIST = "QueryChannelPurchaseGoodsList";
    static constexpr std::string_view RECIVECHANNELPAYRESULT = "ReciveChannelPayResult";
    // From here on the text equals the constant's name, underscores and capitals included, unlike
    // the mixed-case keys above.
    static constexpr std::string_view AD_REWARD_VIDEO_AVAILABILITY = "AD_REWARD_VIDEO_AVAILABILITY";
    static constexpr std::string_view AD_INTERSTITIAL_AVAILABILITY = "AD_INTERSTITIAL_AVAILABILITY";
    static constexpr std::string_view CHALLENGE_MATCH_START_EVENT = "CHALLENGE_MATCH_START_EVENT";
    static constexpr std::string_view CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT =
        "CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT";
    static constexpr std::string_view CHALLENGE_MATCH_TRY_AGAIN_EVENT = "CHALLENGE_MATCH_TRY_AGAIN_EVENT";
};

}  // namespace Quillmere::Define
