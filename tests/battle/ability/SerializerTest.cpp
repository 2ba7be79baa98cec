#include "battle/ability/Ability.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/ActionOnTargets.h"
#include "battle/ability/ControlActions.h"
#include "battle/ability/EffectActions.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/ProjectileActions.h"
#include "battle/ability/RecordRegistry.h"
#include "battle/ability/RunScript.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/TargetSelector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace AbilitySystem;

std::string ErrorReading(const std::string& text, std::string_view source = {})
{
    try
    {
        Serializer::Read<Ability>(text, source);
    }
    catch (const AbilityError& e)
    {
        return e.what();
    }
    return "(no error)";
}

std::shared_ptr<AbilityAction> FirstAction(const Ability& a)
{
    return (*(*a.events)[0]->actions)[0];
}

// An ability whose one event holds the given action document.
std::string WithAction(const std::string& action)
{
    return R"({"events": [{"name": "OnSpellStart", "actions": [)" + action + "]}]}";
}

TEST(Serializer, WritesTheSmallAbilityExactly)
{
    auto damage = std::make_shared<Damage>();
    damage->damage = MakeExpression("10");
    auto event = std::make_shared<AbilityEvent>();
    event->name = AbilityEventType::OnSpellStart;
    event->actions = std::make_shared<std::vector<std::shared_ptr<AbilityAction>>>();
    event->actions->push_back(damage);
    auto ability = std::make_shared<Ability>();
    ability->name = "A";
    ability->events = std::make_shared<std::vector<std::shared_ptr<AbilityEvent>>>();
    ability->events->push_back(event);

    const std::string expected =
        "{\r\n"
        "  \"name\": \"A\",\r\n"
        "  \"behavior\": \"ATTACK\",\r\n"
        "  \"damageType\": \"PHYSICAL\",\r\n"
        "  \"targetTeamType\": \"ENEMY\",\r\n"
        "  \"targetUnitType\": \"ALL\",\r\n"
        "  \"events\": [\r\n"
        "    {\r\n"
        "      \"name\": \"OnSpellStart\",\r\n"
        "      \"actions\": [\r\n"
        "        {\r\n"
        "          \"$type\": \"Damage\",\r\n"
        "          \"damage\": \"10\"\r\n"
        "        }\r\n"
        "      ]\r\n"
        "    }\r\n"
        "  ]\r\n"
        "}\r\n";
    EXPECT_EQ(Serializer::JsonSeri(*ability), expected);
    const auto bytes = Serializer::Serialize(*ability);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    // Reading it back and writing again gives the same bytes.
    EXPECT_EQ(Serializer::JsonSeri(*Serializer::Read<Ability>(expected)), expected);
}

TEST(Serializer, OwnFieldsComeBeforeInheritedOnesAndTypeFirst)
{
    auto ability = std::make_shared<Ability>();
    ability->values = std::make_shared<std::vector<std::shared_ptr<NamedValue>>>();
    ability->values->push_back(std::make_shared<FloatValue>("x", 1.5f));
    const std::string text = Serializer::JsonSeri(*ability);
    EXPECT_NE(
        text.find("\"values\": [\r\n    {\r\n      \"$type\": \"FloatValue\",\r\n      \"value\": 1.5,\r\n"
                  "      \"name\": \"x\"\r\n    }\r\n  ]"),
        std::string::npos)
        << text;

    TrackingProjectile shot;
    shot.targetSelector = std::make_shared<TargetSelectorSingle>();
    const std::string t = Serializer::JsonSeri(shot);
    const auto homing = t.find("homingRadius");
    const auto start = t.find("startRadius");
    const auto selector = t.find("targetSelector");
    EXPECT_LT(homing, start);
    EXPECT_LT(start, selector);
    EXPECT_NE(t.find("\"targetSelector\": {\r\n    \"$type\": \"TargetSelectorSingle\"\r\n  }"),
              std::string::npos)
        << t;
}

TEST(Serializer, EveryClassReadsBackAsWritten)
{
    for (const ClassInfo* c : RecordRegistry::AllClasses())
    {
        if (!c->make)
        {
            continue;
        }
        const auto fresh = c->make();
        const std::string first = Serializer::JsonSeri(*fresh);
        const auto read = Serializer::JsonDeseri(*c, first, c->name);
        EXPECT_EQ(&read->Class(), c);
        EXPECT_EQ(Serializer::JsonSeri(*read), first) << c->name;
    }
}

TEST(Serializer, DefaultsLeftOutComeBackAsConstructorDefaults)
{
    const auto a = Serializer::Read<Ability>("{}");
    EXPECT_EQ(a->behavior, BehaviorType::ATTACK);
    EXPECT_EQ(a->damageType, DamageType::PHYSICAL);
    EXPECT_EQ(a->targetTeamType, TargetTeamType::ENEMY);
    EXPECT_EQ(a->targetUnitType, TargetUnitType::ALL);

    // A zero enumeration is not written, so NONE reads back as the constructor's default.
    Ability none;
    none.behavior = BehaviorType::NONE;
    EXPECT_EQ(Serializer::Read<Ability>(Serializer::JsonSeri(none))->behavior, BehaviorType::ATTACK);

    const auto shot = std::static_pointer_cast<TrackingProjectile>(
        FirstAction(*Serializer::Read<Ability>(WithAction(R"({"$type": "TrackingProjectile"})"))));
    EXPECT_EQ(shot->homingRadius->ToString(), "10");
    EXPECT_EQ(shot->turnSpeed->ToString(), "1.5");
    EXPECT_EQ(shot->startRadius->ToString(), "1");
    const auto pause = std::static_pointer_cast<Pause>(
        FirstAction(*Serializer::Read<Ability>(WithAction(R"({"$type": "Pause"})"))));
    EXPECT_EQ(pause->duration->ToString(), "0.1");
}

TEST(Serializer, BooleansReadOnlyTheTextOne)
{
    const struct
    {
        const char* json;
        bool result;
    } cases[] = {{"true", false},  {"1", true},    {"\"1\"", true},
                 {"\"0\"", false}, {"1.0", false}, {"\"True\"", false}};
    for (const auto& c : cases)
    {
        const auto m = Serializer::Read<Modifier>(std::string(R"({"isPassive": )") + c.json + "}");
        EXPECT_EQ(m->isPassive, c.result) << c.json;
    }
    Modifier m;
    m.isPassive = true;
    EXPECT_NE(Serializer::JsonSeri(m).find("\"isPassive\": \"1\""), std::string::npos);
}

TEST(Serializer, EnumerationsByNameNumberAndFlags)
{
    const auto& team = EnumInfoOf<TargetTeamType>();
    EXPECT_EQ(Serializer::EnumText(team, 3), "ENEMY | FRIEND");
    EXPECT_EQ(Serializer::EnumText(team, -1), "ALL");
    EXPECT_EQ(Serializer::EnumText(team, 8), "NEUTRAL");
    EXPECT_EQ(Serializer::EnumText(EnumInfoOf<ModifierState>(), 5), "");
    EXPECT_EQ(Serializer::EnumText(EnumInfoOf<ModifierPropertyType>(), 2), "Hp");

    const struct
    {
        const char* text;
        std::int32_t value;
    } reads[] = {{"ENEMY | FRIEND", 3}, {"ENEMY|FRIEND", 3}, {" FRIEND ", 2}, {"2", 2}, {"-1", -1}, {"", 0},
                 {"ENEMY | | 8", 9},    {"ALL", -1}};
    for (const auto& r : reads)
    {
        EXPECT_EQ(Serializer::ParseEnum(team, r.text), r.value) << r.text;
    }
    EXPECT_THROW(Serializer::ParseEnum(team, "enemy"), AbilityError) << "names are case-sensitive";
    EXPECT_THROW(Serializer::ParseEnum(team, "ENEMY | Foe"), AbilityError);

    const auto a = Serializer::Read<Ability>(R"({"damageType": "2", "targetTeamType": 3})");
    EXPECT_EQ(a->damageType, DamageType::MAGICAL);
    EXPECT_EQ(a->targetTeamType, static_cast<TargetTeamType>(3));

    Modifier m;
    m.states = std::make_shared<std::vector<ModifierState>>(1, static_cast<ModifierState>(5));
    const auto back = Serializer::Read<Modifier>(Serializer::JsonSeri(m));
    ASSERT_TRUE(back->states);
    EXPECT_EQ(back->states->at(0), static_cast<ModifierState>(0));
}

TEST(Serializer, ZeroExpressionsReadBackAsTheSameNumberAndTheSameText)
{
    // "0" reads as no expression, and a key left out reads as the record's default: the writer picks
    // the form that gives both the same number and the same text on the next round.
    Ability a;
    a.cooldown = MakeExpression("0");
    a.duration = MakeExpression("2.5");
    std::string text = Serializer::JsonSeri(a);
    EXPECT_EQ(text.find("cooldown"), std::string::npos) << "default none: \"0\" is left out";
    EXPECT_EQ(Serializer::Read<Ability>(text)->cooldown, nullptr);
    EXPECT_EQ(Serializer::Read<Ability>(R"({"cooldown": 2.5})")->cooldown->ToString(), "2.5");

    LinearProjectile shot;  // startRadius and endRadius default to "1"
    shot.startRadius = nullptr;
    shot.endRadius = MakeExpression("0");
    text = Serializer::JsonSeri(shot);
    EXPECT_NE(text.find("\"endRadius\": \"0\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"startRadius\": \"0\""), std::string::npos) << text;
    const auto back = Serializer::Read<LinearProjectile>(text);
    EXPECT_EQ(back->startRadius, nullptr);
    EXPECT_EQ(back->endRadius, nullptr);
    EXPECT_EQ(Serializer::JsonSeri(*back), text);

    AttachEffect effect;  // angle defaults to "0"
    text = Serializer::JsonSeri(effect);
    EXPECT_EQ(text.find("angle"), std::string::npos) << text;
    EXPECT_EQ(Serializer::Read<AttachEffect>(text)->angle->ToString(), "0");
    effect.angle = nullptr;
    EXPECT_NE(Serializer::JsonSeri(effect).find("\"angle\": \"0\""), std::string::npos);
}

TEST(Serializer, VectorsKeepOneDecimal)
{
    using dm::engine::fixmath::FloatVector2;
    using dm::engine::fixmath::FloatVector3;
    EXPECT_EQ(Serializer::VectorText(FloatVector2{1.26f, 2.0f}), "(1.3, 2.0)");
    EXPECT_EQ(Serializer::VectorText(FloatVector2{1.5f, -2.0f}), "(1.5, -2.0)");
    EXPECT_EQ(Serializer::VectorText(FloatVector2{0.25f, -0.25f}), "(0.3, -0.3)");
    EXPECT_EQ(Serializer::VectorText(FloatVector3{0.0f, 1e20f, -0.04f}),
              "(0.0, 100000002004087734272.0, -0.0)");

    for (const char* form : {"(3,4)", "(3, 4)", "3,4", "((3 , 4))"})
    {
        const auto sel = Serializer::Read<TargetSelectorArea>(std::string(R"({"pivot": ")") + form + "\"}");
        EXPECT_EQ(sel->pivot.x, 3.0f) << form;
        EXPECT_EQ(sel->pivot.y, 4.0f) << form;
    }
    EXPECT_THROW(Serializer::Read<TargetSelectorArea>(R"j({"pivot": "(3)"})j"), AbilityError);
    EXPECT_THROW(Serializer::Read<TargetSelectorArea>(R"j({"pivot": "(nan, 1)"})j"), AbilityError);
    // The smallest vectors count as zero and are left out.
    TargetSelectorArea tiny;
    tiny.pivot = {0.000001f, 0.0f};
    EXPECT_EQ(Serializer::JsonSeri(tiny).find("pivot"), std::string::npos);
}

TEST(Serializer, TypeNamesResolveOnlyThroughTheRegistry)
{
    const auto plain = FirstAction(*Serializer::Read<Ability>(WithAction("{}")));
    EXPECT_EQ(&plain->Class(), &AbilityAction::StaticClass());

    EXPECT_NE(ErrorReading(WithAction(R"({"$type": "Stun"})")).find("$type: AbilitySystem.Stun is null."),
              std::string::npos);
    EXPECT_NE(ErrorReading(WithAction(R"({"$type": "AbilitySystem.Damage"})"))
                  .find("$type: AbilitySystem.AbilitySystem.Damage is null."),
              std::string::npos);
    EXPECT_NE(ErrorReading(WithAction(R"({"$type": "Ability"})"))
                  .find("cannot be stored as AbilitySystem.AbilityAction"),
              std::string::npos);
    EXPECT_NE(ErrorReading(R"({"values": [{"name": "x", "value": 1}]})")
                  .find("abstract class AbilitySystem.NamedValue"),
              std::string::npos);
    EXPECT_NE(ErrorReading(R"({"values": [{"$type": "NoNameExpressionValue"}]})").find("is null."),
              std::string::npos);

    const auto a = Serializer::Read<Ability>(
        R"({"values": [{"$type": "FloatValue", "name": "x", "value": 2}, {"$type": "ExpressionValue", "name": "y",
            "value": "x*2"}, {"$type": "ValueArray", "name": "z", "index": "1", "values": ["5", "0", "7"]}]})");
    a->Reset(nullptr);
    auto e = MakeExpression("y+z");
    e->Reset(a);
    EXPECT_EQ(e->GetValue(), 4.0f) << "the ValueArray's \"0\" element reads as 0";
    EXPECT_NE(Serializer::JsonSeri(*a).find(
                  "\"values\": [\r\n        \"5\",\r\n        \"0\",\r\n        \"7\"\r\n"),
              std::string::npos)
        << "an absent expression element is written as 0";
}

TEST(Serializer, KeyOrderAndUnknownKeysDoNotMatterAndARepeatedKeyIsRefused)
{
    const auto a = Serializer::Read<Ability>(R"({"castPoint": "1", "zzz": {"deep": [1, 2]}, "name": "C"})");
    EXPECT_EQ(a->name, "C");
    EXPECT_EQ(a->castPoint->ToString(), "1");
    // A second value would hide the first from every reader of the document.
    EXPECT_NE(ErrorReading(R"({"name": "B",
        "name": "C"})")
                  .find("line 2: the key \"name\" appears twice in one object"),
              std::string::npos);
}

TEST(Serializer, StringsWithEscapesRoundTrip)
{
    Ability a;
    a.name = "say \"hi\"\\\r\nnext\ttab\x01 \xE6\x8A\x80";
    const std::string text = Serializer::JsonSeri(a);
    EXPECT_NE(text.find(R"("say \"hi\"\\\r\nnext\ttab\u0001 )"), std::string::npos) << text;
    EXPECT_EQ(Serializer::Read<Ability>(text)->name, a.name);
}

TEST(Serializer, NumbersAreCheckedByKind)
{
    auto split = [](const std::string& fields)
    {
        return std::static_pointer_cast<SplitProjectile>(FirstAction(
            *Serializer::Read<Ability>(WithAction(R"({"$type": "SplitProjectile", )" + fields + "}"))));
    };
    EXPECT_EQ(split(R"("splitCount": 3, "splitAngle": "1e-5")")->splitAngle, 1e-5f);
    EXPECT_NE(ErrorReading(WithAction(R"({"$type": "SplitProjectile", "splitCount": "many"})"))
                  .find("malformed number"),
              std::string::npos);
    EXPECT_NE(
        ErrorReading(WithAction(R"({"$type": "SummonMonster", "modelId": 1.5})")).find("malformed integer"),
        std::string::npos);
    EXPECT_NE(ErrorReading(WithAction(R"({"$type": "SummonMonster", "modelId": 3000000000})"))
                  .find("malformed integer"),
              std::string::npos);

    SplitProjectile p;
    p.splitAngle = 1e-5f;
    p.subDuration = 0.1f;
    const std::string text = Serializer::JsonSeri(p);
    EXPECT_NE(text.find("\"splitAngle\": 1e-05"), std::string::npos) << text;
    EXPECT_NE(text.find("\"subDuration\": 0.1"), std::string::npos) << text;
    p.splitCount = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(Serializer::JsonSeri(p), AbilityError);
}

TEST(Serializer, FaultsNameTheSourceLineAndField)
{
    const std::string bad = "{\n  \"events\": [\n    {\n      \"name\": \"OnNothing\"\n    }\n  ]\n}\n";
    EXPECT_EQ(ErrorReading(bad, "Boss/Fire.bytes"),
              "Boss/Fire.bytes:4: events[0].name: \"OnNothing\" is not a member of AbilityEventType");
    EXPECT_EQ(ErrorReading("{\n  \"name\": null\n}"), "line 2: name: null where a value is needed");
    EXPECT_EQ(ErrorReading("{\n  \"events\": {}\n}"), "line 2: events: a list is needed");
    EXPECT_EQ(ErrorReading("[]").rfind("line 1: (root): an object is needed", 0), 0u);
    const std::string syntax = ErrorReading("{\n  \"name\": \"A\",\n}", "x.bytes");
    EXPECT_EQ(syntax.rfind("x.bytes: parse error at line 3", 0), 0u) << syntax;
    EXPECT_NE(ErrorReading("").find("parse error"), std::string::npos);
    EXPECT_NE(ErrorReading("{\"name\": \"A\"} trailing").find("parse error"), std::string::npos);
    EXPECT_NE(ErrorReading("[1e999]").find("number overflow"), std::string::npos);
}

TEST(Serializer, ReadingAndWritingDepthAreCapped)
{
    std::string deep = R"({"ignored": )" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_NE(ErrorReading(deep).find("nested deeper than 64 levels"), std::string::npos);
    std::string fits = R"({"ignored": )" + std::string(62, '[') + std::string(62, ']') + "}";
    EXPECT_EQ(ErrorReading(fits), "(no error)");

    // Actions nested in actions: each level of nesting adds two writer levels.
    auto make = [](int depth)
    {
        auto ability = std::make_shared<Ability>();
        ability->events = std::make_shared<std::vector<std::shared_ptr<AbilityEvent>>>();
        auto event = std::make_shared<AbilityEvent>();
        ability->events->push_back(event);
        event->actions = std::make_shared<std::vector<std::shared_ptr<AbilityAction>>>();
        RefList<AbilityAction>* into = &event->actions;
        for (int i = 0; i < depth; ++i)
        {
            auto next = std::make_shared<DelayedAction>();
            (*into)->push_back(next);
            next->actions = std::make_shared<std::vector<std::shared_ptr<AbilityAction>>>();
            into = &next->actions;
        }
        (*into)->push_back(std::make_shared<Damage>());
        return ability;
    };
    EXPECT_NO_THROW(Serializer::JsonSeri(*make(7)));
    EXPECT_THROW(Serializer::JsonSeri(*make(8)), AbilityError);

    Ability holes;
    holes.events = std::make_shared<std::vector<std::shared_ptr<AbilityEvent>>>(1);
    EXPECT_THROW(Serializer::JsonSeri(holes), AbilityError) << "an absent list element cannot be written";
}

}  // namespace
