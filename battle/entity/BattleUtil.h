#pragma once

#include "core/util/KeyValueRecords.h"

#include "battle/entity/Actor.h"
#include "battle/entity/IBattlePresentation.h"
#include "battle/entity/PowerupType.h"

#include "generated/tables/CoreRecords.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace GamePlay
{

/// The level's layer sets the hazard queries read; the level sets them when it loads.
struct LevelLayers
{
    dm::engine::physics::LayerMask floorLayers = 0;
    dm::engine::physics::LayerMask extinguishingLayers = 0;
    dm::engine::physics::LayerMask spawnAvoidLayersClose = 0;
    dm::engine::physics::LayerMask spawnAvoidLayersFar = 0;
};

/// The current level's bounding box collider: full size and offset, in engine units.
struct LevelBox
{
    dm::engine::fixmath::FloatVector2 size;
    dm::engine::fixmath::FloatVector2 offset;
};

struct BattleUtilData;

/// Shared battle helpers of the entity layer. Their settings and lookups belong to the battle context of
/// the calling thread (BattleUtilData through BattleContext::Current), so battles on different threads
/// never share them.
class BattleUtil
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    /// An easing curve over [0, 1]; empty for no easing.
    using Easing = std::function<Fixed(Fixed)>;

    /// One item of a mode's start-up data.
    using StaticInfoItem = std::variant<int, bool, std::string, std::vector<std::vector<int>>>;
    /// A mode's start-up data, or none.
    using StaticInfo = std::optional<std::vector<StaticInfoItem>>;

    BattleUtil() = delete;

    /// Window names of the battle HUD and its dialogs.
    static constexpr std::string_view kBattleBaseUI = "BattleBaseUI";
    static constexpr int kBattleUIFloor = 40;
    static constexpr std::string_view kDeathUI = "DeathUI";
    static constexpr std::string_view kRookiePeriodTipUI = "RookiePeriodTipUI";
    static constexpr std::array<std::string_view, 9> kBattleDialogs = {
        "DeathUI",       "CountDownUI",      "AnswerUI",     "PauseUI", "EncounterUI", "GainPowerupSmallUI",
        "GainPowerupUI", "PowerupUpgradeUI", "RoundTitlesUI"};
    static constexpr int kEffectHitPoint = 74;
    static constexpr int kLeaveMatchTypeLeave = 1;

    /// At battle start: the powerup lookups, then the bots' reluctance rows.
    static void Setup();
    /// At battle end: empties the lookups, closes the dialogs and destroys the HUD window. The
    /// start-up data of the modes stays.
    static void Dispose();

    /// The calling thread's battle settings and lookups.
    static BattleUtilData& Data();

    /// The screen the helpers talk to; none while there is no battle presentation.
    static IBattlePresentation* presentation();
    static void presentation(IBattlePresentation* value);
    /// The open battle HUD window, or none.
    static IBattleBaseUI* battleUI();
    static void battleUI(IBattleBaseUI* value);

    static void OpenBattleUI();
    static void DestroyBattleUI();
    static void FreezeBattleUI();
    static void UnFreezeBattleUI();
    static void FreezeBattleUIIgnoreTop();
    static void SetGuideFocusPoint(float x, float y, float w, float h);
    /// Freezes the HUD (with its top bar when closeTop) and closes the battle dialogs in a fixed order.
    static void CloseBattleUI(bool closeTop);
    /// The rookie-period tip over the entity, when `rookiePeriod` (the battle's own flag without it).
    static void ShowRookieReriod(bool rookiePeriod, Entity& transf, dm::engine::fixmath::FloatVector3 offset);
    static void ShowRookieReriod(Entity& transf, dm::engine::fixmath::FloatVector3 offset);
    static void CloseRookieReriod();
    /// Asks before leaving: `tittle` heads the box and `des` is its text. Confirm runs the callback with
    /// true and ends the battle.
    static void QuitBattleBox(std::string_view tittle, std::string_view des,
                              std::function<void(bool)> callback);

    /// The world's heroes or monsters; none without a battle world or control.
    static const std::vector<Actor*>* GetPlayers();
    static const std::vector<Actor*>* GetMonsters();
    /// The local hero when it has that guid, else the first hero that has it.
    static Actor* GetPlayer(std::int64_t guid);
    /// Puts a hero back to its starting state on a spawn point.
    static void ResetPlayer(Actor& player);
    /// Brings a hero back at `respawnPosition`, invulnerable for a while and facing down.
    static void RespawnPlayer(Actor& player, bool resetPowerups, bool resetThrowDisc,
                              dm::engine::fixmath::FloatVector3 respawnPosition);

    /// The enemy hero a throw aims at: free line of sight first, then out of tall grass, then nearest
    /// (ties by guid). Off in PvE and by the game constant unless forced. `skip` is never chosen (a
    /// clone's own hero).
    static bool AutoAimPlayer(const Actor& center, float targetDistance, Actor*& target, bool force,
                              const Actor* skip = nullptr);
    /// The nearest living monster in range (ties by guid).
    static bool AutoAimMonster(const Actor& center, float targetDistance, Actor*& target, bool force);

    /// The floating numbers of one hit, unless the actor is a hidden enemy of the local hero.
    static void PlayHUD(Actor& actor, std::vector<DamageData> data);
    static void ActorBeHitEffect(Actor* actor, dm::engine::fixmath::FloatVector2 direction);
    static void PlayVFXHit(Actor::Vec2 direction, dm::engine::fixmath::FloatVector3 position, float strength);
    static void PlayVFXRico(Actor::Vec2 direction, dm::engine::fixmath::FloatVector3 position, float higth,
                            float strength);
    /// The ricochet's turn about the forward axis, in degrees: 0 along (0, 1), −90 along (1, 0).
    static float RicoAngle(Actor::Vec2 direction);

    /// Series types, enabled series and each powerup's series and level, from the skill series table.
    /// Starts from empty, so a second set-up without a Dispose lists nothing twice.
    static void SetupSkillList();
    /// None for a series id no row has.
    static PowerupType GetPowerupType(int id);
    static PowerupType GetPowerupType(const SkillSeriesCfg* table);
    /// The series of the powerup with its 1-based level in `index`; −1 (index 0) when in no series.
    static int GetPowerupGroup(int powerupID, int& index);
    /// The first level's row of the enabled series of that type latest in the table, or none.
    static const PowerupCfg* FindFirstPowerupCfg(PowerupType type);

    /// Gives the hero the series; the local hero also sees a notice.
    static void GainSkill(Actor& player, int skillid);
    static void GainSkill(Actor& player, const SkillSeriesCfg* cfg);

    /// A stored table number: four implied decimals for calculate type 1 or a fractional property.
    static Fixed GetProValue(int type, int value, int ctype);
    /// 0 for a property id no row has.
    static int GetProCalculateType(int pid);
    /// What one entry [property, value, calculate type, rounding] gives the hero: a share of its
    /// statistic for type 1, else the value; rounding 0 floors, 1 rounds up.
    static Fixed CalculateProperty(const Actor& player, const std::vector<std::int32_t>& pro);
    static void CalculateProperty(std::string_view /*tip*/, const Actor& /*player*/) {}
    /// The translated description with its "{[casting]}" and "{[name_N]}" numbers filled in.
    static std::string PowerupDesc(std::string_view describeKey, const dm::tables::Int2Array& attribute,
                                   const dm::tables::IntArray& fields, int casting,
                                   const dm::tables::IntArray& fieldtypes);

    /// The bots' reluctance rows by state name; a later row of the same state wins.
    static void InitAIStateChangeReluctance();
    static const AISetStateChangeReluctanceCfg* GetAIStateChangeReluctance(std::string_view state);

    /// Match type, room id and combat-power log into BattleDefine; the mode's data kept per match type
    /// (replacing an earlier value of that type).
    static void SetWorldStaticInfo(int matchType, std::string roomid,
                                   std::optional<std::map<std::string, float>> prolog, StaticInfo data);
    /// None when the match type has no entry.
    static StaticInfo GetWorldStaticInfo(int matchType);
    /// Breakthrough to HeroTrial.
    static bool IsPve(int matchtype) { return matchtype >= 6 && matchtype <= 10; }
    static TeamType GetOpponentTeam(TeamType team);

    /// Start speed of a move over `distance` whose speed falls off with 1 − ease over `duration`. A
    /// duration shorter than one step counts as one step; a duration of 0 or less covers the distance in
    /// one step instead of dividing by zero.
    static Fixed InitialVelocity(Fixed distance, Fixed duration, const Easing& ease, Fixed fixedTime);

    /// BeHit once per entry, the count taken first; nothing while the battle waits for its end or the
    /// victim is missing or dead.
    static void ApplyDamege(Actor* beAttacker, const std::vector<DamageData>& damege, DamegeSource sourceType,
                            std::int64_t attackerID);

    /// Set by the level when it loads.
    static LevelLayers& levelLayers();
    static LevelBox& levelBox();

    /// Where a body moving from origin towards position may stand: inside the level box, and when the
    /// spot is in a wall or water (or isline asks for it), colliderRadius short of the first contact
    /// on the line from the origin.
    static dm::engine::fixmath::FloatVector2 SafetyPlace(dm::engine::fixmath::FloatVector2 origin,
                                                         dm::engine::fixmath::FloatVector2 position,
                                                         Fixed colliderRadius, bool isline);

    /// Samples of a round body off the floor (centre, then eight around it, the north one farther
    /// out); with the centre off the floor, ring samples on an obstacle count once more.
    static int HazardContactPoints(Actor::Vec2 position, Fixed radius, bool includeObstacles);
    /// No early answer: every sample counted.
    static constexpr int kAllHazardSamples = -1;
    /// The same count, or as soon as it reached `enough` or can no longer, a count on the same side of
    /// `enough` (the remaining samples left unasked).
    static int HazardContactPoints(Actor::Vec2 position, Fixed radius, bool includeObstacles, int enough);
    static bool IsPointOnHazard(Actor::Vec2 point);
    static bool CanIceSpawnAt(Actor::Vec2 point) { return !IsPointOnHazard(point); }
    static bool CanFireSpawnAt(Actor::Vec2 point);
    static bool IsPositionOverHazard(Actor::Vec2 position, Fixed radius)
    {
        return HazardContactPoints(position, radius, true, 9) >= 9;
    }
    static bool IsPositionTouchingHazard(Actor::Vec2 position, Fixed radius, int minContactPoints)
    {
        return HazardContactPoints(position, radius, true, minContactPoints + 1) > minContactPoints;
    }
    /// Nothing to avoid within 3 (close layers) or 8 (far layers), and the whole body on the floor.
    static bool IsSpawnPointClear(Actor::Vec2 possibleSpawnPoint);

    /// The samples of the last HazardContactPoints.
    static std::array<Actor::Vec2, 9>& hazardCollisionPoints();

    static std::map<int, PowerupType>& skillTypes();
    static std::vector<const SkillSeriesCfg*>& enableSkillSeriesCfgs();
    static std::map<int, IntKeyValue>& powerupGroup();
    using ReluctanceMap = std::map<std::string, const AISetStateChangeReluctanceCfg*, std::less<>>;
    static std::optional<ReluctanceMap>& stateChangeReluctance();
};

/// One candidate of the auto-aim: its blocks and distance decide the order.
struct AimCandidate
{
    Actor* actor = nullptr;
    bool blocked = false;
    bool hidden = false;
    dm::engine::fixmath::Fixed distance;
};

/// What BattleUtil keeps for one battle.
struct BattleUtilData
{
    IBattlePresentation* presentation = nullptr;
    IBattleBaseUI* battleUI = nullptr;
    LevelLayers levelLayers;
    LevelBox levelBox;
    std::array<Actor::Vec2, 9> hazardCollisionPoints{};
    /// The floor pieces around the body of the hazard count at hand.
    dm::engine::physics::PhysicsWorld::AreaOverlaps hazardFloor;
    std::map<int, PowerupType> skillTypes;
    std::vector<const SkillSeriesCfg*> enableSkillSeriesCfgs;
    std::map<int, IntKeyValue> powerupGroup;
    std::optional<BattleUtil::ReluctanceMap> stateChangeReluctance;
    std::map<int, BattleUtil::StaticInfo> worldStaticInfo;
    /// Kept between aims so that aiming every input frame allocates nothing once warmed up.
    std::vector<AimCandidate> aimScratch;
};

}  // namespace GamePlay
