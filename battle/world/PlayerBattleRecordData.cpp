#include "battle/world/PlayerBattleRecordData.h"

void PlayerBattleRecordData::Cleanup()
{
    rowID_ = 0;
#define DM_BATTLE_RECORD_ZERO(name, type) name##_ = 0;
    DM_BATTLE_RECORD_COUNTERS(DM_BATTLE_RECORD_ZERO)
#undef DM_BATTLE_RECORD_ZERO
    IPoolObject::Cleanup();
}

void PlayerBattleRecordData::AddAll(const PlayerBattleRecordData& other)
{
    // Read each counter before writing it, so a record added to itself doubles.
#define DM_BATTLE_RECORD_ADD(name, type) name##_ = static_cast<type>(name##_ + other.name##_);
    DM_BATTLE_RECORD_COUNTERS(DM_BATTLE_RECORD_ADD)
#undef DM_BATTLE_RECORD_ADD
}
