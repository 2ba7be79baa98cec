#pragma once

#include "engine/loop/Routine.h"

#include "battle/entity/BattleBus.h"
#include "battle/match/RuleBases.h"

#include <cstdint>
#include <vector>

namespace GamePlay::World
{

/// The hero's endless levels of a PvE mode (its Character row's pveLevelExp): each level gained brings
/// the powerup offer of its skillMapEvents, a short wait after the level-up; an offer still owed when a
/// map event completes is made then. The chapter and the treasure raid differ only in the waits, in
/// what an offer does beyond opening and in what a completed map event starts.
class PveUpgradeRule : public AbstractUpgradeRule
{
public:
    std::vector<std::int32_t> upgradeMapEvent;

    void Init(MatchRunner* runner) override;
    void Dispose() override;
    void HanlerExpChangedEvent(EEventData* ev) override;
    /// One owed offer: the one of the hero's level less `count` (nothing once the match waits for its end).
    virtual void CalculatePowerup(std::int32_t count);
    dm::engine::loop::Routine DelayCalculatePowerup();
    virtual void HandlerMapEventCompleteEvent() = 0;

protected:
    /// The two waits, in seconds, between a level-up and its offer.
    PveUpgradeRule(double firstWait, double secondWait) : firstWait_(firstWait), secondWait_(secondWait) {}
    /// Opens the offer of that level index (capped at the last).
    virtual void OfferAt(std::int32_t index);

private:
    double firstWait_;
    double secondWait_;
    BusSubscription complete_;
};

}  // namespace GamePlay::World
