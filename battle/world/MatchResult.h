#pragma once

#include "core/pools/IPoolObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GamePlay
{

class Actor;

enum class MatchResultType : std::int32_t
{
    Defeated = -1,
    Draw = 0,
    Victory = 1,
};

/// The same result seen from the other side: Victory and Defeated swap, Draw stays.
constexpr MatchResultType Negate(MatchResultType type)
{
    return static_cast<MatchResultType>(-static_cast<std::int32_t>(type));
}

/// The running score of one score row (a hero, or a team in team matches).
class MatchScore
{
public:
    MatchScore() = default;
    explicit MatchScore(std::int64_t row) : rowID_(row) {}

    std::int64_t rowID() const { return rowID_; }
    void rowID(std::int64_t v) { rowID_ = v; }
    std::int32_t scoreNumber() const { return scoreNumber_; }
    void scoreNumber(std::int32_t v) { scoreNumber_ = v; }
    std::int32_t deathNumber() const { return deathNumber_; }
    void deathNumber(std::int32_t v) { deathNumber_ = v; }
    std::int32_t killNumber() const { return killNumber_; }
    void killNumber(std::int32_t v) { killNumber_ = v; }
    std::int32_t suicideNumber() const { return suicideNumber_; }
    void suicideNumber(std::int32_t v) { suicideNumber_ = v; }
    std::int32_t teamKillNumber() const { return teamKillNumber_; }
    void teamKillNumber(std::int32_t v) { teamKillNumber_ = v; }

private:
    std::int64_t rowID_ = 0;
    std::int32_t scoreNumber_ = 0;
    std::int32_t deathNumber_ = 0;
    std::int32_t killNumber_ = 0;
    std::int32_t suicideNumber_ = 0;
    std::int32_t teamKillNumber_ = 0;
};

/// The result of a match for one score row. Pooled (BattleContext::Pool<MatchResult>): Cleanup gives
/// the heroes' list back to its pool and keeps every other field, so whoever takes a record sets what
/// it uses.
class MatchResult : public Quillmere::Resource::IPoolObject
{
public:
    std::int64_t rowID = 0;
    std::int32_t score = 0;
    /// 1 for the best.
    std::int32_t ranking = 0;
    std::int64_t mvpguid = 0;
    MatchResultType resultType = MatchResultType::Draw;
    std::int32_t roundNum = 0;
    std::int32_t totalRoundNum = 0;
    std::shared_ptr<MatchScore> matchScore;
    /// From Framework::ListPool<Actor*>; none after Cleanup.
    std::shared_ptr<std::vector<Actor*>> players;

    void Cleanup() override;
};

}  // namespace GamePlay

namespace GamePlay::World
{

/// Base of the per-mode static data of a match: Init resolves table records from what the lobby set,
/// Clearup resets the fields before reuse. Subclasses call the base first.
class MatchStaticData
{
public:
    virtual ~MatchStaticData() = default;
    virtual void Init() {}
    virtual void Clearup() {}
};

}  // namespace GamePlay::World
