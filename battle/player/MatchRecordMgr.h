#pragma once

#include "core/events/EventData.h"

#include "battle/entity/DamageDefine.h"
#include "battle/entity/PlayerComponent.h"
#include "battle/world/PlayerBattleRecordData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace GamePlay
{

class Player;

/// A hero's battle statistics: one pooled record per round, the current round's, the whole-match sum
/// on request, and who killed the hero last and how. It owns every record it took until Dispose.
class MatchRecordMgr : public PlayerComponent
{
public:
    using Record = std::shared_ptr<PlayerBattleRecordData>;

    GamePlay::Player* killer = nullptr;
    std::map<std::int32_t, Record> recorddic;
    std::vector<Record> recordlist;
    Record cur_record;

    MatchRecordMgr();

    /// The base set-up, then "MATCH.MATCH_ROUND_START" on the core bus when this battle may use it.
    void Init(IGameobject* igo) override;
    /// The base binding, then round 1's record is current.
    void BindPlayer(Actor* player) override;

    /// Made when missing.
    Record GetRoundData(std::int32_t round);
    /// The announced round's record becomes current (intdata).
    void HandlerMatchRoundStartEvent(Quillmere::Core::EventData& data);
    /// The current round's record; none after Dispose.
    Record GetCurScore() const { return cur_record; }
    /// The same object every time, rebuilt as the sum of the round records in creation order.
    Record TotalData();
    void SetKiller(GamePlay::Player* player, DamegeSource type);
    DamegeSource killerType() const { return killerType_; }
    void killerType(DamegeSource v) { killerType_ = v; }
    /// A fresh pooled record whose row is the hero's guid.
    Record CreatScore();

    void Dispose() override;

private:
    std::int64_t RowId() const;

    DamegeSource killerType_ = DamegeSource::none;
    Record _totalData;
    bool subscribed_ = false;
};

}  // namespace GamePlay
