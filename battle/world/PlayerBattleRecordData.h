#pragma once

#include "core/pools/IPoolObject.h"

#include <cstdint>

/// One player's match statistics, counted per round and summed into a total. Pooled.
class PlayerBattleRecordData : public Quillmere::Resource::IPoolObject
{
public:
// Counters in declaration order: name and type.
// clang-format off
#define DM_BATTLE_RECORD_COUNTERS(X)      \
    X(scoreNumber, std::int32_t)          \
    X(deathNumber, std::int32_t)          \
    X(killNumber, std::int32_t)           \
    X(suicideNumber, std::int32_t)        \
    X(teamKillNumber, std::int32_t)       \
    X(damage, float)                      \
    X(ultimate_damage, float)             \
    X(meleeAttacks, std::int32_t)         \
    X(throwAttacks, std::int32_t)         \
    X(skillAttacks, std::int32_t)         \
    X(ultimate_skill_count, std::int32_t) \
    X(hits, std::int32_t)                 \
    X(sprints, std::int32_t)              \
    X(double_kills, std::int32_t)         \
    X(triple_kills, std::int32_t)         \
    X(assists, std::int32_t)              \
    X(score_1, std::int32_t)              \
    X(score_2, std::int32_t)              \
    X(score_3, std::int32_t)              \
    X(score_4, std::int32_t)              \
    X(score_5, std::int32_t)              \
    X(score_6, std::int32_t)
    // clang-format on

    std::int64_t rowID() const
    {
        return rowID_;
    }
    void rowID(std::int64_t v)
    {
        rowID_ = v;
    }
#define DM_BATTLE_RECORD_ACCESSORS(name, type) \
    type name() const                          \
    {                                          \
        return name##_;                        \
    }                                          \
    void name(type v)                          \
    {                                          \
        name##_ = v;                           \
    }
    DM_BATTLE_RECORD_COUNTERS(DM_BATTLE_RECORD_ACCESSORS)
#undef DM_BATTLE_RECORD_ACCESSORS

    /// Every field, rowID included, back to 0.
    void Cleanup() override;
    /// Adds every counter of `other` (floats as floats); rowID stays. Adding a record to itself
    /// doubles it.
    void AddAll(const PlayerBattleRecordData& other);

private:
    std::int64_t rowID_ = 0;
#define DM_BATTLE_RECORD_FIELD(name, type) type name##_ = 0;
    DM_BATTLE_RECORD_COUNTERS(DM_BATTLE_RECORD_FIELD)
#undef DM_BATTLE_RECORD_FIELD
};
