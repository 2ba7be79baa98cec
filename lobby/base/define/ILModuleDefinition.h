#pragma once

namespace Quillmere::Define
{

/// The lobby's module ids: the keys of module unlocks, module jumps and the hall's module buttons.
enum class ILModuleDefinition : int
{
    Character = 1,
    CharacterUpgrade = 2,
    Adventure = 3,
    Breakthrough = 4,
    BreakthroughLevelReward = 5,
    DrawLottoChoose = 6,
    DrawLotto = 7,
    DrawLottoAdvance = 8,
    Hall = 9,
    LeagueBattle = 10,
    Part = 11,
    Powerup = 12,
    Treasure = 13,
    TreasureMenu = 14,
    TreasurePlan1 = 15,
    TreasurePlan2 = 16,
    TreasurePlan3 = 17,
    League = 18,
    BattleChest = 19,
    Activity = 20,
    GrowthFund = 21,
    MonthCard = 22,
    SevenSignIn = 23,
    MainTask = 24,
    PlayerInfo = 25,
    Shop = 26,
    DailyShop = 27,
    MysteriousShop = 28,
    PreferenceShop = 29,
    WatchFilmShop = 30,
    Task = 31,
    Challenge = 32,
    BreakthroughHard = 33,
    Zone = 34,
    TreasureZone = 35,
    FirstCharge = 36,
    TopUp = 37,
    TreasurePlanDefault = 38,
    BreakthroughBattle = 39,
};

}  // namespace Quillmere::Define
