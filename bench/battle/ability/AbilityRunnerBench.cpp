// The ability runners of a PvE level: 100 monsters with 3 abilities each, cast again whenever they
// are castable, stepped at 15 steps a second.
#include "battle/ability/Ability.h"
#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityBattle.h"
#include "battle/ability/AbilityRunner.h"
#include "battle/ability/ActionWrapper.h"
#include "battle/ability/Serializer.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using namespace AbilitySystem;

// Wraps each action and reads its expressions, as the handler does before acting.
class ReadingHandler : public IActionHandler
{
public:
    // Collects the values over the whole run and is handed to DoNotOptimize at the end, so the
    // reads can't be dropped as unused.
    float sum = 0.0f;
    void Handle(BaseRunner& runner, const std::shared_ptr<AbilityAction>& action,
                const std::shared_ptr<TargetWrapper>& target, const NamedValueList& temp) override
    {
        auto w = ActionWrapper::Wrapper(runner, action, target.get(), temp);
        // The class description lists the expression fields, so one loop serves every kind of
        // action. The cast holds only as long as that list contains nothing but Expression fields.
        for (const FieldInfo* f : action->Class().expressions)
        {
            sum += ToFloat(*static_cast<Expression*>(f->address(*action)));
        }
        // The wrapper is given back by move, so it must not be used after this line.
        ActionWrapper::Recycle(std::move(w));
    }
};

// Times one simulation step of all 300 runners. The battle is built once and carries on from pass
// to pass, so the result averages over casting, channelling, waiting and cooldown.
void BM_RunnerStep(benchmark::State& state)
{
    GamePlay::BattleContext battle(3);
    GamePlay::BattleContextScope bound(battle);
    ReadingHandler handler;
    // The battle gets a plain pointer to a local, so the handler has to outlive every step below.
    AbilityBattle::Current().handler = &handler;
    const char* docs[] = {
        R"({"castPoint": "0.2", "duration": "0.3", "baskswing": "0.2", "cooldown": "1",
            "events": [{"name": "OnSpellStart", "actions": [{"$type": "Damage", "damage": "%meleedamage*1.5"},
                       {"$type": "Pause"}]}]})",
        R"({"castPoint": "0.5", "cooldown": "2", "events": [{"name": "OnAbilityPhaseStart", "actions": [
            {"$type": "DrawCircleArea", "radius": "3", "duration": "0.5"}]},
            {"name": "OnSpellStart", "actions": [{"$type": "DelayedAction", "delay": "0.2"}]}]})",
        R"({"behavior": "CHANNELLED", "duration": "0.4", "channelTime": "1", "cooldown": "3",
            "events": [{"name": "OnChannelSucceeded", "actions": [{"$type": "Heal", "hp": "%hp*0.1"}]}]})",
    };
    // The runners hold raw pointers to the monsters. Being declared later, they are destroyed
    // first, so no runner is left with a freed owner.
    std::vector<std::unique_ptr<GamePlay::Actor>> monsters;
    std::vector<std::shared_ptr<AbilityRunner>> runners;
    for (int m = 0; m < 100; ++m)
    {
        auto monster = std::make_unique<GamePlay::Actor>();
        monster->property = std::make_unique<GamePlay::Property>();
        monster->property->Set(PropertyType::hp, dm::engine::fixmath::Fixed::FromInt(100));
        for (const char* doc : docs)
        {
            auto runner = std::make_shared<AbilityRunner>();
            // The document is parsed anew for each runner, so no two share an ability tree.
            runner->Init(monster.get(), Serializer::Read<Ability>(doc));
            runners.push_back(std::move(runner));
        }
        monsters.push_back(std::move(monster));
    }
    const auto dt = dm::engine::fixmath::Fixed::FromRaw(286331168);
    for (auto _ : state)
    {
        for (auto& r : runners)
        {
            // Casting comes before the step, so a new cast already advances in the pass that
            // started it.
            if (r->castable())
            {
                r->Cast();
            }
            r->OnSimulate(dt);
        }
    }
    benchmark::DoNotOptimize(handler.sum);
    // 100 monsters times 3 documents; change this number along with either of them.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 300);
}
BENCHMARK(BM_RunnerStep)->Unit(benchmark::kMicrosecond);

}  // namespace
