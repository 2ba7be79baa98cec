#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "battle/objects/Area.h"
#include "battle/objects/EntityBody.h"

#include <array>
#include <cstdint>
#include <set>

namespace GamePlay
{

/// A destructible post that heals and strengthens its side: enemy discs and strikes that reach it past
/// obstacles take its hit points; the actors standing inside get atk × their melee damage added to their
/// melee and throw damage, exactly taken back when they leave or the totem goes.
class Totem : public Area
{
public:
    static constexpr TemplateKind kKind = TemplateKind::Totem;
    static constexpr std::size_t kBoosted = 16;

    EntityBody physics;
    std::set<ColliderHandle> deflectedColliders;
    Fixed HP;

    void Install(std::shared_ptr<AreaData> record) override;
    void Dispose() override;
    void OnTriggerEnter2D(ColliderHandle other) override;
    std::size_t BoostedCount() const { return boostedCount_; }

protected:
    void OnSimulate(Fixed dt) override;

private:
    struct Boost
    {
        Actor* actor = nullptr;
        std::int64_t guid = 0;
        Fixed melee;
        Fixed thrown;
    };
    void TakeBack(const Boost& boost);

    std::array<Boost, kBoosted> stander_{};
    std::size_t boostedCount_ = 0;
};

/// A hidden trap: it hides from its owner's opponents once placed, shows when a player or a disc of
/// the battle comes within `discoverRadius` in line of sight, and arms when a target comes within
/// `triggerRadius`.
class Trap : public Area
{
public:
    static constexpr TemplateKind kKind = TemplateKind::Trap;
    static constexpr std::int32_t kBoomEffect = 69;

    /// The caster is an enemy of the local player.
    bool opponent = false;

    void Install(std::shared_ptr<AreaData> record) override;
    using Area::IsVisable;
    void IsVisable(bool value) override;
    void OnStartRun() override;
    void OnRunning() override;
    void OnExecute() override;
    virtual bool CheckDiscover();
    /// Whether the trap's model is shown to the local player.
    bool ModelShown() const { return modelShown_; }

private:
    bool modelShown_ = true;
};

/// Gives its standing buff to each target that has stood inside for `standingTimer`, again after each
/// further `standingTimer`; stepping out restarts the count.
class Snowstorm : public Area
{
public:
    static constexpr TemplateKind kKind = TemplateKind::Snowstorm;
    static constexpr std::size_t kStanders = 16;

    void Dispose() override;
    /// The time a target has stood inside; none when it is not counted.
    std::optional<Fixed> StoodFor(const Actor& actor) const;

protected:
    void OnSimulate(Fixed dt) override;

private:
    struct Stand
    {
        Actor* actor = nullptr;
        Fixed time;
    };
    std::array<Stand, kStanders> standingDic_{};
    std::size_t standingCount_ = 0;
};

/// A moving oriented box of spikes: it collects in a box of 2 × radius by length turned to its
/// direction, and travels along the direction while it runs.
class Spikes : public Area
{
public:
    static constexpr TemplateKind kKind = TemplateKind::Spikes;

    dm::engine::fixmath::FixedVector2 box;
    dm::engine::fixmath::FixedVector2 velocity;
    dm::engine::fixmath::FixedVector2 direction;

    void Install(std::shared_ptr<AreaData> record) override;
    bool Collect(Fixed radius) override;
    using Area::Collect;

protected:
    void OnSimulate(Fixed dt) override;
};

}  // namespace GamePlay
