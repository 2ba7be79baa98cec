#pragma once

#include <string_view>

namespace Quillmere::Define
{

/// The lobby's string events on the process-wide bus. Constants that share a text are one event.
struct ILEventDefine
{
    // Named after itself; the base's unlocks hear it, so it is defined here and not by the breakthrough.
    static constexpr std::string_view UPDATE_BREAKTHROUGH_LEVEL = "UPDATE_BREAKTHROUGH_LEVEL";

    // Start-up and account.
    static constexpr std::string_view RECIVE_ALL_PREDATA = "ReciveAllPreData";
    static constexpr std::string_view MODULE_TO_UNLOCK = "ModuleToUnlock";
    static constexpr std::string_view UTC_TIME_0_EVENT = "UTCTime0Event";
    static constexpr std::string_view UPDATE_PLAYERINFO_REDDOT = "UpdatePlayerInfoReddot";
    static constexpr std::string_view ROLRINFO_CHANGE = "RoleInfoChange";
    static constexpr std::string_view ACCOUNT_BIND_COMPLETE = "AccountBindComplete";
    static constexpr std::string_view ACCOUNT_LOGINOUT_COMPLETE = "AccountLoginOutComplete";
    static constexpr std::string_view OBTAIN_NEW_HEAD = "ObtainNewHead";

    // Heroes.
    static constexpr std::string_view OBTAIN_NEW_CHARACTER = "ObtainNewCharacter";

    // Items and currencies.
    static constexpr std::string_view ITEM_RESOURCE_DATA_CHANGE = "ItemResourceDataChange";
    static constexpr std::string_view STRENGTH_INFO_CHANGE = "StrengthInfoChange";
    static constexpr std::string_view GOLD_INFO_CHANGE = "GoldInfoChange";

    // League.
    static constexpr std::string_view UPDATE_LEAGUE_DATA = "UPDATE_LEAGUE_BATTLE_RESULT";

    // Lotto.
    static constexpr std::string_view DRAELOTTO_FREETIEM_UPDATE = "DrawLottoFreeTimeUpdate";
    static constexpr std::string_view DRAELOTTO_AGAIN = "DrawLottoAgain";
    static constexpr std::string_view DRAELOTTO_AWARD_UPDATE = "DrawLottoAwardUpdate";
    static constexpr std::string_view DRAELOTTO_STATE_CHANGE = "DrawLottoStateChange";
    static constexpr std::string_view DRAWLOTTO_BUYCARDSUCCEED = "BuyDrawLottoCardSucceed";

    // Adventure.
    static constexpr std::string_view UPDATE_ADVENTURE_REDDOT = "UpdateAdventureRedDot";
    static constexpr std::string_view ADVENTURE_UPDATE = "AdventureUpdate";
    static constexpr std::string_view ADVENTURE_CHARACTER_SLOTUNLOCK = "AdventureCharacterSlotUnlock";
    static constexpr std::string_view ADVENTURE_CHARACTERINFO_CHANGE = "AdventureCharacterInfoChange";
    static constexpr std::string_view ADVENTURE_MAPEVENT_UPDATE = "AdventureMapEventChange";
    static constexpr std::string_view ADVENTURE_GETEAWARD_UPDATE = "AdventureGetReward";

    // Main and daily tasks.
    static constexpr std::string_view MAINTASKNEWCHAOTEROPEN = "MainTaskNewChapterOpen";
    static constexpr std::string_view MAINTASK_GET = "MainTaskGet";
    static constexpr std::string_view MAINTASKINFOREQUEST = "MainTaskInfoRequest";
    static constexpr std::string_view MISSIONSTATECHANGE = "MissionStateChange";
    static constexpr std::string_view UPDATE_TASK_REDDOT = "UpdateTaskRedDot";
    static constexpr std::string_view DAILYTASKUPDATE = "DailyTaskUpdate";
    static constexpr std::string_view DAILYTASK_GET = "DailyTaskGet";
    static constexpr std::string_view DAILYTASK_CHEST_GET = "DailyTaskcHESTGet";
    static constexpr std::string_view DAILYTASKINFOREQUEST = "DailyTaskInfoRequest";

    // Shop.
    static constexpr std::string_view FIRSTTOPUPOPEN = "FirstTopUpOpen";

    // Activities.
    static constexpr std::string_view UPDATE_ACTIVITY_REDDOT = "UpdateActivityRedDot";
    static constexpr std::string_view GROWTHFUND_UPDATE = "GrowthFundUpdate";
    static constexpr std::string_view GROWTHFUND_REWARDGET_UPDATE = "GrowthFundRewardGetUpdate";
    static constexpr std::string_view MONTHCARD_DATA_UPDATE = "MonthcardDataUpdate";
    static constexpr std::string_view NOTICE_READ_CHANGE = "NoticeReadChange";
    static constexpr std::string_view SEVENSIGNIN_REWARDGET = "SevenSigninRewardGet";

    // The novice guide: each time a step becomes current and each time one finishes (also read as the
    // finish event), and the windows it waits on.
    static constexpr std::string_view GUIDE_ENTER_EVENT = "GUIDE.GUIDE_ENTER_EVENT";
    static constexpr std::string_view GUIDE_CHANGED_TARGET_EVNET = "GUIDE_CHANGED_TARGET_EVNET";
    static constexpr std::string_view UI_GUIDANCE_MASK_DRAG = "UI_GUIDANCE_MASK_DRAG";
    static constexpr std::string_view SHOW_WINDOW_COMPLETE = "ShowWindowComplete";
    static constexpr std::string_view HIDE_WINDOW_COMPLETE = "HideWindowComplete";
};

/// The sorting groups of UI effects, each with its own copies of the UI materials.
struct ILEffectRendererBatchDefine
{
    static constexpr int ILREWARDUI_ICON_BATCH_ID = 100;
    static constexpr int ILDRAWLOTTOUI_DIAM_BATCH_ID = 110;
    static constexpr int ILACCOUNTBIND_GET_BATCH_ID = 120;
};

}  // namespace Quillmere::Define
