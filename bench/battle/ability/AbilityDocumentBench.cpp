// Reading and writing ability documents, and evaluating their expressions.
#include "battle/ability/Ability.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/Value.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace AbilitySystem;

// An ability of about `bytes` of text: one event of actions of several kinds, each with expressions
// and a target selector, as content authors write them.
std::string Document(std::size_t bytes)
{
    std::string actions;
    int i = 0;
    // The length is checked only before a group is added, so the text overshoots `bytes` by up to
    // one group plus the frame around it. With 0 bytes the action list stays empty.
    while (actions.size() < bytes)
    {
        if (i)
        {
            actions += ",";
        }
        // Each pass adds three actions, and the running number makes each damage expression
        // different text: power+0, power+1 and so on. The raw strings need the j delimiter because
        // a quoted vector ends in a parenthesis and a quote, which would close a plain one.
        actions +=
            R"j({"$type": "Damage", "type": "PHYSICAL", "damage": "%meleedamage*power+)j" +
            std::to_string(i) +
            R"j(", "targetSelector": {"$type": "TargetSelectorAreaSector", "radius": "5", "angle": "90",
                   "targetCount": 3, "pivot": "(0.0, -0.5)"}},
                   {"$type": "DelayedAction", "delay": "0.5", "actions": [{"$type": "ApplyModifier",
                   "modifierName": "Burn"}]},
                   {"$type": "TrackingProjectile", "effectName": "fx/ball", "strength": "150", "duration": "2",
                   "startPosition": "(0.0, 1.5, 0.0)"})j";
        ++i;
    }
    // The frame declares the value `power`, which the damage expressions refer to by name.
    return R"({"name": "Big", "castPoint": "0.2", "duration": "0.5", "events": [{"name": "OnSpellStart", "actions": [)" +
           actions + R"(]}], "values": [{"$type": "FloatValue", "name": "power", "value": 1.5}]})";
}

// Times parsing the text into an object tree; freeing the tree at the end of each pass is
// included.
void BM_ReadAbilityDocument(benchmark::State& state)
{
    const std::string text = Document(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        auto tree = AbilityLoader::Read(Ability::StaticClass(), text, "bench");
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadAbilityDocument)->Arg(100 * 1024)->Unit(benchmark::kMillisecond);

// Times the way back, from tree to text. The tree is read once before the loop and the same one is
// written in every pass, so the length from the last pass stands for all of them.
void BM_WriteAbilityDocument(benchmark::State& state)
{
    const auto tree = Serializer::Read<Ability>(Document(static_cast<std::size_t>(state.range(0))));
    std::size_t written = 0;
    for (auto _ : state)
    {
        const std::string text = Serializer::JsonSeri(*tree);
        written = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}
BENCHMARK(BM_WriteAbilityDocument)->Arg(100 * 1024)->Unit(benchmark::kMillisecond);

// 10,000 expressions of 5 to 20 nodes over custom and reference values.
struct Expressions
{
    // Shared ownership is needed because the expressions are handed this pointer when they are
    // reset.
    std::shared_ptr<Ability> ability = std::make_shared<Ability>();
    std::vector<Expression> all;
    float live = 3.0f;

    Expressions()
    {
        ability->values = std::make_shared<std::vector<std::shared_ptr<NamedValue>>>();
        ability->values->push_back(std::make_shared<FloatValue>("power", 1.5f));
        // An expression over another value: with power at 1.5 it comes to 4.
        ability->values->push_back(std::make_shared<ExpressionValue>("bonus", "power*2+1"));
        auto refs = std::make_shared<std::vector<std::shared_ptr<ReferenceValue>>>();
        // The lambda keeps a pointer to this object, so an Expressions must stay where it was
        // built: a copy's reference value would still read `live` of the original.
        refs->push_back(std::make_shared<ReferenceValue>("%meleedamage", [this] { return live; }));
        ability->Reset(refs);
        // With power 1.5, bonus 4 and %meleedamage 3, ordinary arithmetic gives 5.5, about 2.33,
        // 4.75 and 23 for the four shapes.
        const char* shapes[] = {"%meleedamage*power+1", "(2+power)*(%meleedamage-1)/3",
                                "bonus*2-%meleedamage*(1+power*0.5)+4/2",
                                "-5+2*(3+4)*power-bonus/2+%meleedamage*%meleedamage"};
        for (int i = 0; i < 10000; ++i)
        {
            // Each shape is used 2,500 times, but every entry is made by its own call and is reset
            // and read separately.
            all.push_back(MakeExpression(shapes[i % 4]));
            all.back()->Reset(ability);
        }
    }
};

// Times reading alone: the pass before the loop gets the parsing done, and nothing is reset
// afterwards.
void BM_Evaluate10000Expressions(benchmark::State& state)
{
    Expressions e;
    for (auto& x : e.all)
    {
        x->GetValue();  // built once, as after a reset
    }
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (auto& x : e.all)
        {
            sum += x->GetValue();
        }
        benchmark::DoNotOptimize(sum);
    }
    // The literal must match the number of expressions that the Expressions constructor makes.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_Evaluate10000Expressions)->Unit(benchmark::kMicrosecond);

// Times parsing together with reading. No pass is needed beforehand, because each expression is
// reset right before its value is asked for. The gap to the benchmark above is the cost of
// building.
void BM_BuildAndEvaluate10000Expressions(benchmark::State& state)
{
    Expressions e;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (auto& x : e.all)
        {
            x->Reset(e.ability);  // drops the built tree: the next read parses again
            sum += x->GetValue();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_BuildAndEvaluate10000Expressions)->Unit(benchmark::kMillisecond);

}  // namespace
