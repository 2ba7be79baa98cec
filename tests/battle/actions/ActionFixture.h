#pragma once

#include "engine/loop/FrameLoop.h"
#include "engine/platform/VirtualClock.h"
#include "engine/scene/World.h"

#include "battle/ability/AbilityRunner.h"
#include "battle/ability/ModifierRunner.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/actions/ActionServices.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/DamageMaths.h"
#include "battle/entity/IEntityWorld.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleScheduler.h"

#include "tests/battle/ability/AbilityFixture.h"
#include "tests/battle/support/QuietAppearance.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace action_test
{

using ability_test::AbilityArena;
using ability_test::BaseRunner;
using ability_test::Fixed;
using ability_test::RecordingHandler;
using ability_test::TestActor;
using AbilitySystem::Ability;
using AbilitySystem::AbilityActionHander;
using AbilitySystem::AbilityActionServices;
using AbilitySystem::AbilityEventType;
using AbilitySystem::AbilityRunner;
using AbilitySystem::DrawAttackArea;
using AbilitySystem::IAbilityEffect;
using AbilitySystem::IAbilityManager;
using AbilitySystem::IAbilityMonster;
using AbilitySystem::IAbilityPresentation;
using AbilitySystem::IAreaIndicatorView;
using AbilitySystem::IModifierManager;
using AbilitySystem::IUnit;
using AbilitySystem::Modifier;
using AbilitySystem::ModifierRunner;
using AbilitySystem::NamedValueList;
using AbilitySystem::TargetWrapper;

inline std::string Num(float v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

inline std::string Point(dm::engine::fixmath::FloatVector3 p)
{
    return "(" + Num(p.x) + "," + Num(p.y) + ")";
}

// The buffs an action adds or removes, written to the log.
class RecordingBuffs : public GamePlay::IBuffQuery
{
public:
    RecordingBuffs(std::vector<std::string>& log, std::int64_t guid) : log_(log), guid_(guid) {}
    bool HasBuff(GamePlay::BuffType) const override { return false; }
    void RemoveBuff(GamePlay::BuffType type) override
    {
        log_.push_back("unbuff " + std::to_string(guid_) + " " + std::to_string(static_cast<int>(type)));
    }
    GamePlay::IBuff* AddBuff(GamePlay::BuffType type, Fixed duration, GamePlay::Actor* caster, int overlay,
                             GamePlay::BuffParam data) override
    {
        std::string line = "buff " + std::to_string(guid_) + " " + std::to_string(static_cast<int>(type)) +
                           " for " + Num(duration.ToFloat()) + " by " +
                           std::to_string(caster ? caster->guid : 0) + (overlay ? " overlay" : "");
        for (const auto& v : data.vector2datas)
        {
            line += " v(" + Num(v.x.ToFloat()) + "," + Num(v.y.ToFloat()) + ")";
        }
        for (const auto& f : data.fpdatas)
        {
            line += " " + Num(f.ToFloat());
        }
        log_.push_back(line);
        return nullptr;
    }

private:
    std::vector<std::string>& log_;
    std::int64_t guid_;
};

// A view that writes the animator calls it gets.
class RecordingView : public GamePlay::Testing::QuietAppearance
{
public:
    explicit RecordingView(std::vector<std::string>& log) : log_(log) {}
    void OnLateSimulate(Fixed) override {}
    void DoUpdate(Fixed) override {}
    void OnReset() override {}
    void PauseAnim(bool) override {}
    void SetActive(bool) override {}
    void Dispose() override {}
    void SetAnimFloat(std::string_view k, float v) override
    {
        log_.push_back("float " + std::string(k) + "=" + Num(v));
    }
    void SetAnimBool(std::string_view k, bool v) override
    {
        log_.push_back("bool " + std::string(k) + "=" + (v ? "true" : "false"));
    }
    void SetAnimInteger(std::string_view k, int v) override
    {
        log_.push_back("int " + std::string(k) + "=" + std::to_string(v));
    }
    void SetAnimTrigger(std::string_view k) override { log_.push_back("trigger " + std::string(k)); }
    void BeHit(dm::engine::fixmath::FloatVector2) override { log_.push_back("behit"); }

private:
    std::vector<std::string>& log_;
};

// The presentation seam, writing what it is asked to show.
class RecordingPresentation : public IAbilityPresentation
{
public:
    struct Effect : IAbilityEffect
    {
        RecordingPresentation* owner = nullptr;
        std::string label;
        float length = 0.0f;
        bool loops = false;
        bool recycled = false;
        float particleDuration() const override { return length; }
        bool particleLoops() const override { return loops; }
        void Recycle() override
        {
            if (!recycled)
            {
                recycled = true;
                owner->log.push_back("recycle " + label);
            }
        }
    };
    struct Indicator : IAreaIndicatorView
    {
        float fill = 0.0f;
        bool recycled = false;
        void Fill(float amount) override { fill = amount; }
        void Recycle() override { recycled = true; }
    };

    std::vector<std::string> log;
    std::vector<std::shared_ptr<Effect>> effects;
    std::vector<std::shared_ptr<Indicator>> indicators;
    /// Particle systems of the spawned effects.
    float particleLength = 0.0f;
    bool particleLoops = false;
    std::string missing;

    std::shared_ptr<IAbilityEffect> SpawnEffect(const std::string& path, GamePlay::Entity* parent,
                                                dm::engine::fixmath::FloatVector3 position,
                                                dm::engine::fixmath::FloatVector3 offset, float scale,
                                                float angle, dm::engine::fixmath::FloatVector3 axis) override
    {
        if (path == missing)
        {
            return nullptr;
        }
        auto e = std::make_shared<Effect>();
        e->owner = this;
        e->label = path + "#" + std::to_string(effects.size());
        e->length = particleLength;
        e->loops = particleLoops;
        std::string line = "spawn " + path + (parent ? " under " + std::to_string(parent->guid) : "") +
                           " at " + Point(position) + " offset " + Point(offset);
        if (offset.z != 0.0f)
        {
            line += " z " + Num(offset.z);
        }
        if (scale != 1.0f)
        {
            line += " scale " + Num(scale);
        }
        if (angle != 0.0f && axis.z != 0.0f)
        {
            line += " turned " + Num(angle);
        }
        log.push_back(line);
        effects.push_back(e);
        return e;
    }
    void CameraShake(float strength, float duration) override
    {
        log.push_back("shake " + Num(strength) + " for " + Num(duration));
    }
    std::shared_ptr<IAreaIndicatorView> SpawnIndicator(const std::string& path, const DrawAttackArea&,
                                                       IUnit* unit,
                                                       dm::engine::fixmath::FloatVector3 point) override
    {
        log.push_back("indicator " + path +
                      (unit ? " on " + std::to_string(unit->guid) : " at " + Point(point)));
        indicators.push_back(std::make_shared<Indicator>());
        return indicators.back();
    }
    void ForceTransform(GamePlay::Entity& entity) override
    {
        log.push_back("snap " + std::to_string(entity.guid));
    }
};

// A monster's parts and managers as the actions use them.
class FakeMonster : public IAbilityMonster, public IAbilityManager, public IModifierManager
{
public:
    std::vector<std::string>& log;
    Summons sons;
    std::shared_ptr<AbilityRunner> running;
    std::vector<std::shared_ptr<ModifierRunner>> modifierRunners;
    float bodyScale = 1.0f;

    explicit FakeMonster(std::vector<std::string>& l) : log(l) {}

    void Dash(Fixed d, Fixed s, GamePlay::CFEase) override
    {
        log.push_back("dash " + Num(d.ToFloat()) + " " + Num(s.ToFloat()));
    }
    void Movement(Fixed d, Fixed s, GamePlay::CFEase) override
    {
        log.push_back("movement " + Num(d.ToFloat()) + " " + Num(s.ToFloat()));
    }
    void Jump(dm::engine::fixmath::FixedVector2 t, Fixed d, Fixed h, Fixed s, Fixed r,
              GamePlay::CFEase) override
    {
        jump = {t.x.ToFloat(), t.y.ToFloat(), d.ToFloat(), h.ToFloat(), s.ToFloat(), r.ToFloat()};
        log.push_back("jump");
    }
    Summons& children() override { return sons; }
    std::int32_t brush_group() const override { return 4; }
    std::int32_t brush_group_index() const override { return 2; }
    std::int32_t summonMonsterId() const override { return 900; }
    float physicsRadius() const override { return 0.75f; }
    float scaleRate() const override { return 1.5f; }
    float scale() const override { return bodyScale; }
    void scale(float v) override { bodyScale = v; }
    void OnEvaporation() override { log.push_back("evaporate"); }

    std::shared_ptr<AbilityRunner> current() const override { return running; }
    bool Cast(std::string_view name, const std::shared_ptr<TargetWrapper>& t) override
    {
        log.push_back("cast " + std::string(name) + " at " + RecordingHandler::Describe(t.get()));
        return true;
    }
    void Pause() override { log.push_back("pause"); }

    void Apply(IUnit* caster, const std::shared_ptr<Modifier>& m,
               const std::shared_ptr<TargetWrapper>& t) override
    {
        log.push_back("apply " + m->name + " by " + std::to_string(caster ? caster->guid : 0) + " at " +
                      RecordingHandler::Describe(t.get()));
    }
    void Restart(std::string_view name) override { log.push_back("restart " + std::string(name)); }
    void Remove(std::string_view name) override { log.push_back("remove " + std::string(name)); }
    std::vector<std::shared_ptr<ModifierRunner>> GetModifiers() const override { return modifierRunners; }

    struct JumpArgs
    {
        float x = 0, y = 0, duration = 0, height = 0, speed = 0, rate = 0;
    } jump;
};

// A battle with the real action handler, recording seams and a damage recorder.
class ActionArena : public AbilityArena
{
public:
    explicit ActionArena(std::uint32_t seed = 7) : AbilityArena(seed), loop(scene, clock)
    {
        // Frames of 0.1 s on a virtual clock carry the battle's delayed calls and indicators.
        clock.SetFrameStep(0.1);
        battle.Slot<GamePlay::World::BattleEngine>().loop = &loop;
        AbilityActionHander::Install(battle);
        GamePlay::BattleUtil::levelBox().size = {100.0f, 100.0f};
        auto& services = battle.Slot<AbilityActionServices>();
        services.presentation = &view;
        services.monster = [this](IUnit& u) -> IAbilityMonster* { return Find(u); };
        services.abilities = [this](IUnit& u) -> IAbilityManager* { return Find(u); };
        services.modifiers = [this](IUnit& u) -> IModifierManager* { return Find(u); };
        battle.Slot<GamePlay::DamageMaths>().takeDamage =
            [this](GamePlay::Actor& target, std::span<const GamePlay::DamageData> entries,
                   GamePlay::DamegeSource source, std::int64_t attacker)
        {
            for (const auto& e : entries)
            {
                log.push_back("damage " + std::to_string(target.guid) + " " + Num(e.value.ToFloat()) +
                              " source " + std::to_string(static_cast<int>(source)) + " by " +
                              std::to_string(attacker));
                target.HP(target.HP() - e.value);
            }
        };
    }

    ~ActionArena()
    {
        for (auto& a : all)
        {
            a->Dispose();  // before the recorders they may still call go
        }
        // The battle's calls and tasks end with the loop that carries them.
        battle.Slot<GamePlay::World::BattleScheduler>().CancelAll();
        battle.Slot<GamePlay::World::BattleEngine>().loop = nullptr;
    }

    /// Makes the actor a monster with recorded parts.
    FakeMonster& MakeMonster(TestActor& actor)
    {
        actor.kind = GamePlay::ActorKind::Monster;
        auto& m = monsters[&actor];
        m = std::make_unique<FakeMonster>(log);
        return *m;
    }
    /// Gives the actor a buff manager that records what it is given.
    void GiveBuffs(TestActor& actor)
    {
        buffs.push_back(std::make_unique<RecordingBuffs>(log, actor.guid));
        actor.buffComp = buffs.back().get();
    }
    /// Gives the actor a view that records its animator.
    void GiveView(TestActor& actor) { actor.mAppear(std::make_shared<RecordingView>(log)); }

    /// A runner of the ability document on `owner`.
    std::shared_ptr<AbilityRunner> Ability(IUnit& owner, const std::string& json)
    {
        return Runner(&owner, json);
    }

    /// Raises the event on the runner with the unit (or none) as its target.
    static void Raise(BaseRunner& runner, AbilityEventType e, IUnit* target)
    {
        runner.TriggerEvent(e, target, NamedValueList());
    }

    std::vector<std::string> Take()
    {
        auto out = std::move(log);
        log.clear();
        view.log.clear();
        return out;
    }

    /// Runs rendered frames of 0.1 s.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            loop.Frame();
        }
    }

    dm::engine::scene::World scene;
    dm::engine::platform::VirtualClock clock;
    dm::engine::loop::FrameLoop loop;
    std::vector<std::string> log;
    RecordingPresentation view;
    std::map<IUnit*, std::unique_ptr<FakeMonster>> monsters;
    std::vector<std::unique_ptr<RecordingBuffs>> buffs;

private:
    FakeMonster* Find(IUnit& u)
    {
        const auto it = monsters.find(&u);
        return it == monsters.end() ? nullptr : it->second.get();
    }
};

/// An ability whose OnSpellStart runs the actions (a JSON list of action objects).
inline std::string OnSpell(const std::string& actions)
{
    return R"({"name": "A", "events": [{"name": "OnSpellStart", "actions": [)" + actions + "]}]}";
}

}  // namespace action_test
