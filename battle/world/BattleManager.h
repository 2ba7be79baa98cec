#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/loop/Routine.h"

#include "core/events/EventData.h"

#include "battle/entity/BattleContext.h"
#include "battle/world/MatchResult.h"
#include "battle/world/PlayerStaticData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace GamePlay
{

class Actor;
class BattleContext;
class Entity;

enum class BattleState : std::int32_t
{
    None = 0,
    Playing = 1,
    Paused = 2,
    Transition = 3,
    WaitEnd = 4,
};

namespace World
{
class BattleServices;
class GameWorld;
class IBattleProjectile;
class IRecyclable;
}  // namespace World

}  // namespace GamePlay

/// The participants of the coming or running battle by guid, in the order they were first registered
/// (a record registered again for a guid takes the earlier one's place).
class MatcherRegistry
{
public:
    using Entry = std::pair<std::int64_t, std::shared_ptr<PlayerStaticData>>;

    /// False (and nothing stored) for a null record.
    bool Set(std::int64_t guid, std::shared_ptr<PlayerStaticData> data);
    std::shared_ptr<PlayerStaticData> Find(std::int64_t guid) const;
    const std::vector<Entry>& Entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    /// Hands every record to `recycle`, then forgets them.
    template <typename F>
    void Clear(F&& recycle)
    {
        std::vector<Entry> leaving;
        leaving.swap(entries_);
        for (Entry& e : leaving)
        {
            recycle(std::move(e.second));
        }
    }

private:
    std::vector<Entry> entries_;
};

/// One battle session, from the battle scene's entry until the player is back in the hall: the battle
/// state, the current world, the participant registry and the registries of short-lived battle objects
/// a round clean-up removes. It drives the world from the engine's frame and fixed-step callbacks
/// (OnFrame, OnFixedStep), pauses and resumes, reacts to focus loss, reconnection and log-out, cleans
/// up rounds, replays and tears the battle down through a frame-stepped exit task. One per battle
/// context (instance()); its static members are facades over the calling thread's. Main thread.
class BattleManager
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    static constexpr std::string_view kOnNetReconnect = "OnNetReconnect";
    static constexpr std::string_view kOnLoginQuit = "OnLoginQuit";
    static constexpr std::string_view kPauseEvent = "Battle.World.Pause";
    static constexpr std::string_view kUnPauseEvent = "Battle.World.UnPause";

    explicit BattleManager(GamePlay::BattleContext& context);
    ~BattleManager();
    BattleManager(const BattleManager&) = delete;
    BattleManager& operator=(const BattleManager&) = delete;

    /// The calling thread's session; never null.
    static BattleManager* instance()
    {
        // Inline: the battle's objects ask for their session and world tens of thousands of times a match.
        if (BattleManager* present = GamePlay::BattleContext::Current().FindSlot<BattleManager>())
        {
            return present;
        }
        return MakeInstance();
    }

    // Static members of the session of the calling thread.
    static GamePlay::World::GameWorld* world() { return instance()->world_.get(); }
    static std::shared_ptr<GamePlay::MatchResult>& battleResult();
    static MatcherRegistry& memberBattleInfos();
    /// The world's local player; none without a world. Setting it without a world is ignored.
    static GamePlay::Actor* mPlayer();
    static void mPlayer(GamePlay::Actor* player);
    /// Stores or replaces the record under the guid; a null record is refused with a log line.
    static bool AddMatcher(std::int64_t guid, std::shared_ptr<PlayerStaticData> data);
    /// Every record back to the battle's PlayerStaticData pool, then none.
    static void ClearupMatcher();

    GamePlay::BattleState gameState() const { return _gameState; }
    bool IsState(GamePlay::BattleState state) const { return _gameState == state; }
    /// Stores the state; nothing is published.
    void SetState(GamePlay::BattleState state) { _gameState = state; }

    /// The reconnection and log-out handlers, manual physics, the battle helpers and the session's
    /// set-up services (BattleHook::SessionSetup).
    void Setup();
    /// A fresh world over the registered participants: empties the result, resets the clock, makes and
    /// initialises the world. False, with a log line and no world left, when the world cannot be made.
    bool CreatWordl();
    /// State Paused, the time scale 0, the world paused; the pause dialog when `showView`;
    /// "Battle.World.Pause". Needs a world (logged and ignored without one).
    void Pause(bool showView);
    /// Only from Paused: state Playing, the world resumed, the time scale back; "Battle.World.UnPause".
    void Unpause();
    /// Losing focus pauses a PvE battle that is Playing (not the breakthrough tutorial), with the dialog.
    void OnApplicationFocus(bool hasFocus);
    void HandlerReconnectEvent(Quillmere::Core::EventData& data);
    void HandlerLoginQuitEvent(Quillmere::Core::EventData& data);

    /// Everything a round leaves behind, in the session's order.
    void CleanUpRound();
    void CleanUpDiscs();
    void CleanUpExplosives();
    void CleanUpFires();
    void CleanUpSlimes();
    void CleanAreas();
    void CleanDoppelgangers();

    /// Every projectile registers when initialised and unregisters when disposed.
    void AddProjectile(GamePlay::World::IBattleProjectile* projectile);
    void RemoveProjectile(GamePlay::World::IBattleProjectile* projectile);

    /// Ends the battle and returns to the lobby through the exit task; `disconnected` only on log-out.
    void QuitMatch(bool disconnected);
    /// Restarts the current match in place with the same participants.
    void Replay();
    /// The battle scene's managers (BattleHook::DestroyManager).
    void DestroyManager();
    bool HasGameScene() const;

    /// Each rendered frame: the battle clock, then the world's frame update with the scaled delta.
    void OnFrame(float scaledDelta, float unscaledDelta);
    /// Each engine fixed step: one logic step of the world, of the battle step's length.
    void OnFixedStep();
    /// Hooks OnFrame and OnFixedStep into the context's engine loop (once).
    void AttachToLoop();

    /// The registries: references only; the objects belong to the world and the pools.
    std::vector<GamePlay::World::IBattleProjectile*> activeDiscs;
    std::vector<GamePlay::World::IBattleProjectile*> activeProjectiles;
    std::vector<GamePlay::Entity*> activeExplosives;
    std::vector<GamePlay::World::IRecyclable*> activeFires;
    std::vector<GamePlay::World::IRecyclable*> activeSlimes;
    std::vector<GamePlay::Entity*> activeAreas;
    std::vector<GamePlay::Entity*> activeDoppelganger;

private:
    // The session made on the context's first ask.
    static BattleManager* MakeInstance();
    dm::engine::loop::Routine ExitTask(bool disconnected);
    dm::engine::loop::Routine ReplayTask();
    void Publish(std::string_view key);
    void Subscribe(bool on);
    void DisposeWorld();

    GamePlay::BattleContext& context_;
    GamePlay::BattleState _gameState = GamePlay::BattleState::None;
    std::unique_ptr<GamePlay::World::GameWorld> world_;
    std::unique_ptr<GamePlay::World::BattleServices> services_;
    std::shared_ptr<GamePlay::MatchResult> battleResult_;
    MatcherRegistry _memberBattleInfos;
    bool subscribed_ = false;
    bool attached_ = false;
};
