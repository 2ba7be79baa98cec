#pragma once

#include "core/pools/IPoolObject.h"

#include "battle/world/BattleScheduler.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace GamePlay
{

class Actor;
class BattleContext;

enum class MapEventType : std::int32_t
{
    Powerup = 0,
    Powerup_Ads_All = 1,
    Powerup_Ads_Upgrade = 2,
    Answer = 3,
    Award_Normal = 4,
    Award_Ads_All = 5,
    Award_Ads = 6,
};

/// One slot of a lucky wheel: a powerup series (type ConstCfg::skillType) or an item with its count
/// (ConstCfg::resourceType), and its draw weight. Pooled per battle; cleaning keeps the weight.
struct TurntableSubData : public Quillmere::Resource::IPoolObject
{
    std::int32_t ID = 0;
    std::int32_t type = 0;
    std::int32_t count = 0;
    std::int32_t weight = 0;

    void Cleanup() override
    {
        ID = 0;
        type = 0;
        count = 0;
    }
};

/// The PvE map events of a battle: an event pauses the battle, is announced on the battle's bus
/// ("MAP.MAP_EVENT_TRIGGER"), opens its dialog (through MapObjectServices::dialogs) and ends when the
/// dialog closes ("MAP.MAP_EVENT_COMPLETE"); the lucky wheel draws its slots and results and shows
/// them. A context slot (Instance()); its draws come from the battle's "turntable" stream, so a battle
/// with a scripted dialog policy replays from its seed. Main thread of the battle.
class MapEventSystem
{
public:
    static constexpr std::string_view kStream = "turntable";
    static constexpr std::string_view kGainPowerupUI = "Battle/GainPowerupUI";
    static constexpr std::string_view kPowerupUpgradeUI = "Battle/PowerupUpgradeUI";
    static constexpr std::string_view kAnswerUI = "Battle/AnswerUI";
    static constexpr std::string_view kEncounterUI = "Battle/EncounterUI";
    static constexpr std::string_view kTurntableUI = "Battle/TurntableUI";
    /// Seconds of scaled time between the draw and the wheel's dialog.
    static constexpr float kTurntableDelay = 0.5f;

    explicit MapEventSystem(BattleContext& context);
    ~MapEventSystem();
    MapEventSystem(const MapEventSystem&) = delete;
    MapEventSystem& operator=(const MapEventSystem&) = delete;

    /// The calling thread's battle's.
    static MapEventSystem& Instance();

    /// The row of the event in progress, or none.
    const MapEventCfg* currentEvent = nullptr;

    /// Starts an event of the row; param is a powerup series id for an upgrade offer, -1 otherwise.
    /// Nothing without a row, or while another event's dialog is open (logged).
    static void ApplyEvent(const MapEventCfg* row, std::int32_t param);
    /// Ends the event in progress: the battle resumes and "MAP.MAP_EVENT_COMPLETE" is sent.
    static void CompleteEvent();
    /// The open dialog's answer: the powerup series chosen in "Battle/GainPowerupUI" (gained, and the
    /// row's first parameter, when above 0, applied next as an upgrade offer of that series), an answer
    /// index in "Battle/AnswerUI" (the row of that entry of the parameters applied next); the upgrade
    /// and encounter dialogs take any value. The dialog closes (CompleteEvent). False when no dialog is
    /// open or the choice is not one of the offer.
    static bool Choose(std::int32_t choice);

    /// Draws and shows a lucky wheel; the callback gets true when the wheel was shown and spun. prob and
    /// bigProb are percentages; the item arrays run in parallel; the weight arrays give the powerup
    /// slots' share (element 0) and the items' (element 1) of a normal and of a big wheel.
    static void Turntable(bool skip, float prob, float bigProb,
                          const std::vector<std::int32_t>& itemrewardids,
                          const std::vector<std::int32_t>& itemrewardnums,
                          const std::vector<std::int32_t>& smallTurntableRight,
                          const std::vector<std::int32_t>& bigTurntableRight,
                          std::function<void(bool)> callback);
    /// Calls the callback with isshow when there is one, then sends "MAP.MAP_EVENT_COMPLETE".
    static void CompleteTurntable(const std::function<void(bool)>& callback, bool isshow);

    static bool IsKnownType(std::int32_t eventType);

    /// The wheel drawn last: its slots in wheel order and the indexes it lands on (until its dialog
    /// closes).
    const std::vector<TurntableSubData*>& WheelSlots() const { return wheelView_; }
    const std::vector<std::int32_t>& WheelResults() const { return results_; }
    /// The dialog open now, if any.
    std::optional<std::string_view> OpenDialog() const;

private:
    struct Dialog
    {
        std::string_view window;
        const MapEventCfg* row = nullptr;
        std::int32_t param = -1;
    };

    void Apply(const MapEventCfg* row, std::int32_t param);
    void Open(std::string_view window, const MapEventCfg* row, std::int32_t param);
    void Complete();
    bool Answer(std::int32_t choice);
    void DrawTurntable(bool skip, float prob, float bigProb, const std::vector<std::int32_t>& ids,
                       const std::vector<std::int32_t>& nums, const std::vector<std::int32_t>& small,
                       const std::vector<std::int32_t>& big, std::function<void(bool)> callback);
    void ShowTurntable(std::function<void(bool)> callback);
    void ReleaseWheel();

    BattleContext& context_;
    std::optional<Dialog> open_;
    std::vector<std::shared_ptr<TurntableSubData>> wheel_;
    std::vector<TurntableSubData*> wheelView_;
    std::vector<std::int32_t> results_;
    World::BattleScheduler::CallId wheelCall_;
};

}  // namespace GamePlay
