#pragma once

#include <string_view>

namespace Quillmere::Define
{

/// The lobby's string events on the process-wide bus. Constants that share a text are one event.
struct ILEventDefine
{
    // Named after themselves.
    static constexpr std::string_view UPDATE_LEAGUE_REDDOT = "UPDATE_LEAGUE_REDDOT";
    static constexpr std::string_view RECEIVE_LEAGUE_TROPHY_REWARD = "RECEIVE_LEAGUE_TROPHY_REWARD";
    static constexpr std::string_view RECEIVE_LEAGUE_TROPHY_REWARD_INFO = "RECEIVE_LEAGUE_TROPHY_REWARD_INFO";
    static constexpr std::string_view BREAKTHROUGH_CHAPTER_CHANGED_EVENT =
        "BREAKTHROUGH_CHAPTER_CHANGED_EVENT";
    static constexpr std::string_view UPDATE_BREAKTHROUGH_LEVEL = "UPDATE_BREAKTHROUGH_LEVEL";
    static constexpr std::string_view RECEIVE_BREAKTHROUGH_LEVEL_REWARD = "RECEIVE_BREAKTHROUGH_LEVEL_REWARD";
    static constexpr std::string_view UPDATE_BREAKTHROUGH_REDDOT = "UPDATE_BREAKTHROUGH_REDDOT";
    static constexpr std::string_view RECEIVE_BREAKTHROUGH_BATTLE_RESULT_AD_EVENT =
        "RECEIVE_BREAKTHROUGH_BATTLE_RESULT_AD_EVENT";
    static constexpr std::string_view UPDATE_CHALLENGE_DATA = "UPDATE_CHALLENGE_DATA";
    static constexpr std::string_view UPDATE_RE_CHALLENGE_STAR_REWARD = "UPDATE_RE_CHALLENGE_STAR_REWARD";
    static constexpr std::string_view UPDATE_CHALLENGE_REDDOT = "UPDATE_CHALLENGE_REDDOT";
    static constexpr std::string_view UPDATE_TREASURE_RAID_DATA = "UPDATE_TREASURE_RAID_DATA";
    static constexpr std::string_view UPDATE_HERO_TRIAL = "UPDATE_HERO_TRIAL";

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
    static constexpr std::string_view CHARACTER_DATA_CHANGE = "CharacterDataChange";
    static constexpr std::string_view CHARACTER_CHANGE_SUCCESS = "CharacterChangeSuccess";
    static constexpr std::string_view CHARACTER_UPGRADE_SUCCESS = "CharacterUpgradeSuccess";
    static constexpr std::string_view OBTAIN_NEW_CHARACTER = "ObtainNewCharacter";
    static constexpr std::string_view CHARACTER_TRIALSTATUS_CHANGE = "CharacterTrialStatusChange";
    static constexpr std::string_view UPDATE_CHARACTER_REDDOT = "UpdateCharacterReddot";
    static constexpr std::string_view CHARACTER_POWER_CHANGE = "CharacterPowerChange";

    // Parts.
    static constexpr std::string_view UPDATE_PART_REDDOT = "UpdatePartRedDot";
    static constexpr std::string_view SLOT_WEARDATA_CHANGE = "SlotWearDataChange";
    static constexpr std::string_view SLOT_DATA_INTENSIFY = "SlotDataIntensify";
    static constexpr std::string_view PARTLIST_DATA_ADD_CHANGE = "PartlistAddDataChange";
    static constexpr std::string_view PARTLIST_DATA_DELETE_CHANGE = "PartlistDelelteDataChange";
    static constexpr std::string_view EXCHANGEDRAWINGPIECE_SUCCEED = "ExchangeDrawingPieceSucceed";

    // Items and currencies.
    static constexpr std::string_view ITEM_RESOURCE_DATA_CHANGE = "ItemResourceDataChange";
    static constexpr std::string_view ITEM_DATA_CHANGE = "ItemDataChange";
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

    // Treasures.
    static constexpr std::string_view UPDATE_TREASURE_REDDOT = "UpdateTreasureRedDot";
    static constexpr std::string_view TREASURE_DATA_ADD = "TreasureDataAdd";
    static constexpr std::string_view TREASURE_INTENSIFY = "TreasureIntensify";
    static constexpr std::string_view TREASURE_WEARINFO_CHANGE = "TreasureWearInfoChange";
    static constexpr std::string_view TREASURE_REPLACE_STATE = "TreasurReplaceState";
    static constexpr std::string_view TREASURE_PLANNAME_CHANGE = "TreasurePlanNameChange";
    static constexpr std::string_view TREASURE_LVUPSTATE_CHANGE = "TreasureLvUpStateChange";

    // Battle chests.
    static constexpr std::string_view BATTLECHEST_UPDATE = "BattleChestUpdate";

    // Main and daily tasks.
    static constexpr std::string_view MAINTASKNEWCHAOTEROPEN = "MainTaskNewChapterOpen";
    static constexpr std::string_view UPDATE_MAINTASK_REDDOT = "UpdateMainTaskRedDot";
    static constexpr std::string_view MAINTASK_GET = "MainTaskGet";
    static constexpr std::string_view MAINTASKINFOREQUEST = "MainTaskInfoRequest";
    static constexpr std::string_view MISSIONSTATECHANGE = "MissionStateChange";
    static constexpr std::string_view UPDATE_TASK_REDDOT = "UpdateTaskRedDot";
    static constexpr std::string_view DAILYTASKUPDATE = "DailyTaskUpdate";
    static constexpr std::string_view DAILYTASK_GET = "DailyTaskGet";
    static constexpr std::string_view DAILYTASK_CHEST_GET = "DailyTaskcHESTGet";
    static constexpr std::string_view DAILYTASKINFOREQUEST = "DailyTaskInfoRequest";

    // Shop.
    static constexpr std::string_view UPDATE_SHOP_REDDOT = "UpdateShopRedDot";
    static constexpr std::string_view BUY_COMMODITY_COMPLETE = "BuyCommodityComplete";
    static constexpr std::string_view SHOPUPDATE = "ShopUpdate";
    static constexpr std::string_view WATCHFILMREWARDGET = "WatchFilmRewardGet";
    static constexpr std::string_view FIRSTTOPUPOPEN = "FirstTopUpOpen";
    static constexpr std::string_view WATCHFILMOPEN = "WatchFilmOpen";

    // Challenge.
    static constexpr std::string_view UPDATE_CHALLENGE_SKILL_LIST = "UPDATE_CHALLENGE_REDDOT";

    // Activities.
    static constexpr std::string_view UPDATE_ACTIVITY_REDDOT = "UpdateActivityRedDot";
    static constexpr std::string_view GROWTHFUND_UPDATE = "GrowthFundUpdate";
    static constexpr std::string_view GROWTHFUND_REWARDGET_UPDATE = "GrowthFundRewardGetUpdate";
    static constexpr std::string_view MONTHCARD_DATA_UPDATE = "MonthcardDataUpdate";
    static constexpr std::string_view NOTICE_READ_CHANGE = "NoticeReadChange";
    static constexpr std::string_view SEVENSIGNIN_REWARDGET = "SevenSigninRewardGet";

    // Treasure raid.
    static constexpr std::string_view UPDATE_TREASURE_RAID_FIGHT_NUM = "UPDATE_TREASURE_ZONE_FIGHT_NUM";
    static constexpr std::string_view UPDATE_TREASURE_RAID_REDDOT = "UPDATE_ZONE_REDDOT";

    // Guide.
    static constexpr std::string_view GUIDE_ENTER_EVENT = "GUIDE.GUIDE_ENTER_EVENT";
    static constexpr std::string_view GUIDE_FINSH_EVENT = "GUIDE.GUIDE_ENTER_EVENT";
};

/// The sorting groups of UI effects, each with its own copies of the UI materials.
struct ILEffectRendererBatchDefine
{
    static constexpr int ILREWARDUI_ICON_BATCH_ID = 100;
    static constexpr int ILDRAWLOTTOUI_DIAM_BATCH_ID = 110;
    static constexpr int ILACCOUNTBIND_GET_BATCH_ID = 120;
};

}  // namespace Quillmere::Define
