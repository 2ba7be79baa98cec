#pragma once

#include "battle/entity/BattleBus.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The condition texts level designers write on PvE elements ("12 & %event_3 | 15"): alternatives of
// terms that must all hold, each term a stage-condition record or a completed map event.

namespace MapConfig
{

enum class ConditionStatus : std::int32_t
{
    Failure = 1,
    Success = 2,
};

enum class ConditionType : std::int32_t
{
    NotAvailable = -1,
    None = 0,
    KillEnemy = 1,
    CompletedEvent = 9999,
};

/// One condition of a group: its last status and the group's listener, told when a check succeeds.
class ConditionData : public std::enable_shared_from_this<ConditionData>
{
public:
    using Listener = std::function<void()>;

    virtual ~ConditionData() = default;

    ConditionStatus status = ConditionStatus::Failure;
    const StageConditonCfg* m_table = nullptr;
    Listener _listen;

    bool isSuccess() const { return status == ConditionStatus::Success; }

    virtual ConditionStatus Status() = 0;
    virtual void Initialize(const StageConditonCfg* record, Listener listen);
    virtual void AddEvent() {}
    virtual void RemoveEvent() {}
    /// Stores the fresh status; a success tells the listener (a failure tells nobody).
    virtual void CheckConditionStatus();
    virtual void Dispose();
};

/// Holds from the start and never checks again.
class EmptyCondition final : public ConditionData
{
public:
    EmptyCondition() { status = ConditionStatus::Success; }
    ConditionStatus Status() override { return status; }
};

/// Never holds.
class NotAvailableCondition final : public ConditionData
{
public:
    ConditionStatus Status() override { return status; }
};

/// Kill a wave (or one monster of it, or the whole level); checked again at every monster death.
class KillMonster final : public ConditionData
{
public:
    std::int32_t appointGroupID = -1;
    std::int32_t appointID = -1;

    void Initialize(const StageConditonCfg* record, Listener listen) override;
    ConditionStatus Status() override { return Status(appointGroupID, appointID); }
    void AddEvent() override;
    void RemoveEvent() override;
    void Dispose() override;

    /// g < 0 and i < 0: every wave applied and no monster alive; g >= 0 and i <= 0: every wave g
    /// applied and none of its monsters alive; otherwise the first monster of wave g at place i is dead.
    /// The waves are the current level's brush groups, the monsters the world's.
    static ConditionStatus Status(std::int32_t group, std::int32_t index);

private:
    GamePlay::BusSubscription death_;
};

/// A map event of the level was completed; checked again at every map-event trigger.
class CompletedInteract final : public ConditionData
{
public:
    std::int32_t eventID = 0;

    ConditionStatus Status() override { return Status(eventID); }
    void AddEvent() override;
    void RemoveEvent() override;
    void Dispose() override;

    /// Success when a map event of the current level whose row has that id is completed.
    static ConditionStatus Status(std::int32_t eventId);

private:
    GamePlay::BusSubscription trigger_;
};

/// A parsed condition text: alternatives ("|") of terms ("&") that must all hold. A term that cannot
/// be made (a typo, an id without a row, an event term without a number) is logged and spoils its
/// alternative, which then never holds: a mistyped door stays shut instead of opening at once.
class ConditionGroup
{
public:
    using Listener = std::function<void()>;

    ConditionGroup() = default;
    ~ConditionGroup();
    ConditionGroup(const ConditionGroup&) = delete;
    ConditionGroup& operator=(const ConditionGroup&) = delete;

    std::string groupStr;
    /// Every condition made from the text, in creation order.
    std::vector<std::shared_ptr<ConditionData>> conditions;
    /// The alternatives, each the conditions that must all hold.
    std::vector<std::vector<ConditionData*>> relations;
    /// Per alternative: a term of it could not be made.
    std::vector<bool> spoiled;

    bool Success() const { return success_; }

    /// Builds and evaluates the group; `listener` hears every successful check of a condition.
    void Init(std::string_view text, Listener listener);
    /// Re-evaluates Success from the conditions' stored statuses.
    void Analytic();
    /// Every condition disposed (their subscriptions end), last to first.
    void Dispose();

    /// Why a term makes no condition (a typo, an id without a StageConditon row or of an unknown type,
    /// an event term without a number); none for a sound term.
    static std::optional<std::string> TermProblem(std::string_view term);
    /// The first problem of a whole text (an empty alternative counts); none for a sound or empty text.
    static std::optional<std::string> CheckText(std::string_view text);

    /// The condition of one term; none for a term that makes nothing.
    std::shared_ptr<ConditionData> CreatCondtion(std::string_view term);
    static std::shared_ptr<ConditionData> CreatCondtion(ConditionType kind);
    std::shared_ptr<ConditionData> CreatCondtion(const StageConditonCfg& record);

private:
    bool success_ = false;
    // Shared with the conditions' listeners, so a listener of a group that went does nothing.
    std::shared_ptr<bool> alive_;
    Listener recordListen_;
};

}  // namespace MapConfig
