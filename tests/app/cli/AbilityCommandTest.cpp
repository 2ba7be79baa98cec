/*
 * Runs the ability subcommand on small files in a scratch folder and checks its exit code, its
 * printed text and what it leaves on disk. Tests go through RunAbility, so argument handling is
 * exercised along with reading and writing; some also go round the command, reading bytes back
 * with ReadText or loading the result as the battle does. Exit code 0 means done, 1 means the task
 * was understood but the files or values do not satisfy it, and 2 means the command line or path
 * cannot be used. The fixture gives each test its own folder, so a test may spoil files freely.
 */
#include "battle/ability/Ability.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/ActionOnTargets.h"
#include "battle/ability/ControlActions.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/editor/AbilityFiles.h"
#include "battle/ability/editor/FolderTexts.h"

#include "tests/support/CommandRun.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Takes the arguments by value because the subcommand name is put in front: the caller's vector
// stays as it was, so a loop can still print step[0] or c.args[1] after the run.
dm::tests::CommandRun RunAbility(std::vector<std::string> args)
{
    args.insert(args.begin(), "ability");
    return dm::tests::RunDrakmoor(std::move(args));
}

class AbilityCommand : public ::testing::Test
{
protected:
    // Gives folder runs two kinds of document to tell apart: an ability with one OnSpellStart
    // event holding one Damage action, and a modifier. Tests lean on these counts, for example "3
    // file(s)" after one more file is written. Neither text is in the layout the command writes,
    // which the roundtrip test needs.
    void SetUp() override
    {
        dir.Write("Boss/Fire.bytes", R"({"name": "Fire", "events": [{"name": "OnSpellStart", "actions": [
                                     {"$type": "Damage", "damage": "2*k"}]}],
                                     "values": [{"$type": "FloatValue", "name": "k", "value": 1.5}]})");
        dir.Write("Modifier/Slow.bytes", R"({"name": "Slow", "duration": "2"})");
    }

    void Write(const std::string& relative, const std::string& text) { dir.Write(relative, text); }
    // Without an argument this stands for the scratch folder itself, which is how tests ask for a
    // folder run.
    std::string Path(const std::string& relative = {}) const { return (dir / relative).string(); }

    // Must stay above root: members are initialised in the order they are declared, and root is
    // taken from dir.
    dm::tests::TempFolder dir{"ability_command"};
    const fs::path& root = dir.Root();
};

TEST_F(AbilityCommand, CheckReportsEachFileAndRefusesFaults)
{
    dm::tests::CommandRun ok = RunAbility({"check", Path()});
    EXPECT_EQ(ok.code, 0) << ok.out << ok.err;
    EXPECT_NE(ok.out.find("ok: Boss/Fire (Ability)"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("ok: Modifier/Slow (Modifier)"), std::string::npos) << ok.out;

    Write("Bad.bytes", "{\n  \"castPoint\": \"1e-5\"\n}");
    // The two documents from SetUp are still there, so this run sees three files, and one refusal
    // among them is enough for exit code 1.
    dm::tests::CommandRun bad = RunAbility({"check", Path()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("error: Bad: castPoint: \"1e-5\": 数值转换错误: 1e"), std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("3 file(s), 1 refused"), std::string::npos) << bad.out;

    // Bytes from a hostile file reach the terminal escaped.
    Write("Esc.bytes", "{\"name\": \x1b[2J}");
    // Named alone, so Bad.bytes plays no part in the exit code. The text holds a raw escape
    // character outside any JSON string; a terminal would act on that byte, so the message may not
    // contain it.
    const auto escaped = RunAbility({"check", Path("Esc.bytes")});
    EXPECT_EQ(escaped.code, 1);
    EXPECT_EQ(escaped.out.find('\x1b'), std::string::npos) << escaped.out;

    // Three ways to get 2 instead of 1: a path that is not there, no path at all and an unknown
    // --kind. None of them is a verdict on a document.
    EXPECT_EQ(RunAbility({"check", Path("missing")}).code, 2);
    EXPECT_EQ(RunAbility({"check"}).code, 2) << "PATH is required";
    EXPECT_EQ(RunAbility({"check", Path(), "--kind", "spell"}).code, 2);
}

// An entry of an ability's name that is no regular file is counted, refused and named with its cause,
// as a broken document is; nothing waits on the FIFO or reads the device. Named on its own, the same.
TEST_F(AbilityCommand, CheckNamesAndRefusesWhatIsNoAbilityFileInTheFolder)
{
    using dm::tests::Hostile;
    // (A folder of a document's name is a folder of documents.)
    for (const Hostile kind : {Hostile::Zero, Hostile::Fifo, Hostile::Sparse, Hostile::Loop})
    {
        SCOPED_TRACE(std::string(dm::tests::HostileName(kind)));
        // The entry stands beside Fire.bytes, so on each pass the folder holds two good documents
        // and one bad entry: 3 files, 1 refused.
        dm::tests::Plant(kind, root / "Boss" / "Odd.bytes");
        const dm::tests::CommandRun run = RunAbility({"check", Path()});
        EXPECT_EQ(run.code, 1) << run.out << run.err;
        EXPECT_NE(
            run.out.find("error: Boss/Odd: cannot be read: " + std::string(dm::tests::HostileCause(kind))),
            std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("3 file(s), 1 refused"), std::string::npos) << run.out;
        // Named alone, these kinds are a path the command cannot use: it answers 2 and gives the
        // full path on the error stream, where the folder run answers 1 and prints a shortened
        // name on the output stream. The sparse file is left out of this half.
        if (kind != Hostile::Sparse)
        {
            const dm::tests::CommandRun alone = RunAbility({"check", Path("Boss/Odd.bytes")});
            EXPECT_EQ(alone.code, 2) << alone.out << alone.err;
            EXPECT_NE(
                alone.err.find(Path("Boss/Odd.bytes") + ": " + std::string(dm::tests::HostileCause(kind))),
                std::string::npos)
                << alone.err;
        }
        // Frees the name for the next kind and keeps the count at three. For a link, remove_all
        // deletes the link and not what it points to.
        fs::remove_all(root / "Boss" / "Odd.bytes");
    }
}

TEST_F(AbilityCommand, TextsThatAreNoAbilityAreRefusedByEveryCommandThatReads)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"junk JSON", R"({"x": 1})", "x: AbilitySystem.Ability has no such field"},
        {"a level file", R"({"format": "drakmoor-level", "version": 1, "colliders": []})",
         "format: AbilitySystem.Ability has no such field (and 2 more)"},
        {"a misspelt field", R"({"name": "Fire", "cooldwn": "3"})",
         "cooldwn: AbilitySystem.Ability has no such field"},
        {"a field of another class", R"({"name": "Fire", "events": [{"name": "OnSpellStart", "actions": [
             {"$type": "Damage", "radius": "2"}]}]})",
         "events[0].actions[0].radius: AbilitySystem.Damage has no such field"},
        {"a key given twice", "{\"name\": \"Fire\",\n \"name\": \"Ice\"}",
         "line 2: the key \"name\" appears twice"},
    };
    for (const Case& c : cases)
    {
        Write("No.bytes", c.text);
        for (const char* command : {"check", "tree", "roundtrip"})
        {
            const dm::tests::CommandRun run = RunAbility({command, Path("No.bytes")});
            EXPECT_EQ(run.code, 1) << c.name << ", " << command;
            // The streams are joined because the commands differ: check reports a refused file on
            // its output, tree on its error stream.
            EXPECT_NE((run.out + run.err).find(c.message), std::string::npos)
                << c.name << ", " << command << ": " << run.out << run.err;
        }
    }
}

TEST_F(AbilityCommand, RoundtripWritesTheCanonicalLayoutAndKeepsWriterFilesIdentical)
{
    dm::tests::CommandRun first = RunAbility({"roundtrip", Path("Boss/Fire.bytes")});
    ASSERT_EQ(first.code, 0) << first.err;
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // these lines, \r\n line ends included.
    EXPECT_EQ(first.out.rfind("{\r\n  \"name\": \"Fire\",\r\n", 0), 0u) << first.out;

    dm::tests::CommandRun changed = RunAbility({"roundtrip", Path(), "--check"});
    EXPECT_EQ(changed.code, 1);
    EXPECT_NE(changed.out.find("changed: Boss/Fire (from line 1)"), std::string::npos) << changed.out;

    // The order matters: only after --in-place has rewritten both files can --check find them
    // identical. Together they show that writing a second time changes nothing.
    EXPECT_EQ(RunAbility({"roundtrip", Path(), "--in-place"}).code, 0);
    dm::tests::CommandRun same = RunAbility({"roundtrip", Path(), "--check"});
    EXPECT_EQ(same.code, 0) << same.out;
    EXPECT_NE(same.out.find("identical: Boss/Fire"), std::string::npos);
    EXPECT_NE(same.out.find("identical: Modifier/Slow"), std::string::npos);

    const std::string copy = Path("copy.bytes");
    EXPECT_EQ(RunAbility({"roundtrip", Path("Boss/Fire.bytes"), "-o", copy}).code, 0);
    EXPECT_EQ(RunAbility({"roundtrip", copy, "--check"}).code, 0);

    // Without either flag the result goes to the output stream, which the command does for a
    // single file only. Both flags at once are turned down as well.
    EXPECT_EQ(RunAbility({"roundtrip", Path()}).code, 2) << "a folder needs --check or --in-place";
    EXPECT_EQ(RunAbility({"roundtrip", Path("Boss/Fire.bytes"), "--check", "--in-place"}).code, 2);
}

TEST_F(AbilityCommand, ListAndTree)
{
    dm::tests::CommandRun list = RunAbility({"list", Path()});
    EXPECT_EQ(list.code, 0);
    // Compares the whole output, so order counts as well as names: entries are relative to the
    // folder and lack .bytes, while --find prints the file's path with its extension.
    EXPECT_EQ(list.out, "Boss/Fire\nModifier/Slow\n");
    EXPECT_EQ(RunAbility({"list", Path(), "--find", "Fire"}).out, (root / "Boss/Fire.bytes").string() + "\n");
    EXPECT_EQ(RunAbility({"list", Path("Boss/Fire.bytes")}).code, 2);
    const dm::tests::CommandRun none = RunAbility({"list", Path(), "--find", "NoSuch"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.out.empty()) << "no path is printed for a name that resolves to nothing: " << none.out;
    EXPECT_NE(none.err.find("no ability file named \"NoSuch\""), std::string::npos) << none.err;

    dm::tests::CommandRun tree = RunAbility({"tree", Path("Boss/Fire.bytes")});
    EXPECT_EQ(tree.code, 0);
    // The leading spaces are part of the match. Each level adds two: the event stands at four, its
    // action at six and the action's field at eight.
    EXPECT_NE(tree.out.find("    OnSpellStart (AbilityEvent)\n      Damage\n        damage: \"2*k\"\n"),
              std::string::npos)
        << tree.out;
    // The reverse of list: tree takes one file and answers a folder with 2, while a file that
    // exists but does not parse gives 1.
    EXPECT_EQ(RunAbility({"tree", Path()}).code, 2);
    Write("Broken.bytes", "{");
    dm::tests::CommandRun broken = RunAbility({"tree", Path("Broken.bytes")});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find("parse error"), std::string::npos);
}

TEST_F(AbilityCommand, NewThenAddGivesAFileTheBattleLoads)
{
    // Given without an extension; the command adds it, as the later check of Boss/Slam.bytes
    // shows.
    const std::string file = Path("Boss/Slam");
    // The steps build on each other, so their order is fixed: an event must exist before an action
    // goes into it, and a modifier before its event. --into 0 puts Damage inside ActionOnTargets,
    // which is at place 0 at that moment; CameraShake, added later with --at 0, then pushes
    // ActionOnTargets to place 1.
    const std::vector<std::vector<std::string>> road = {
        {"new", file},
        {"add", "event", file, "OnSpellStart"},
        {"add", "action", file, "ActionOnTargets", "--event", "OnSpellStart", "--set",
         R"(targetSelector={"$type": "TargetSelectorAreaCircle", "radius": "3"})"},
        {"add", "action", file, "Damage", "--event", "OnSpellStart", "--into", "0", "--set", "damage=2*k",
         "--set", "type=MAGICAL"},
        {"add", "action", file, "CameraShake", "--event", "OnSpellStart", "--at", "0"},
        {"add", "modifier", file, "Dazed"},
        {"add", "event", file, "OnCreated", "--modifier", "Dazed"},
        {"add", "action", file, "AddBuff", "--event", "OnCreated", "--modifier", "Dazed", "--set",
         "buff=Stun", "--set", "duration=0.5"},
    };
    for (const auto& step : road)
    {
        const dm::tests::CommandRun run = RunAbility(step);
        ASSERT_EQ(run.code, 0) << step[0] << " " << step[1] << ": " << run.err;
    }
    const dm::tests::CommandRun check = RunAbility({"check", Path()});
    EXPECT_EQ(check.code, 0) << check.out;
    EXPECT_NE(check.out.find("ok: Boss/Slam (Ability)"), std::string::npos) << check.out;
    EXPECT_EQ(RunAbility({"roundtrip", Path("Boss/Slam.bytes"), "--check"}).code, 0)
        << "written in the canonical layout";

    // Goes through the battle's own loader, not the command, and by bare name: the Boss folder is
    // not mentioned.
    AbilitySystem::Editor::FolderTexts texts(root);
    const auto ability = AbilitySystem::Ability::Load("Slam", texts);
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->name, "Slam");
    const auto spell = ability->GetEvent(AbilitySystem::AbilityEventType::OnSpellStart);
    ASSERT_NE(spell, nullptr);
    ASSERT_EQ(spell->actions->size(), 2u);
    // The static_casts below check nothing themselves. They rely on place 1 being ActionOnTargets
    // and on its inner place 0 being Damage, as the steps above arranged.
    EXPECT_EQ(spell->actions->at(0)->Class().name, "CameraShake");
    const auto& onTargets = static_cast<const AbilitySystem::ActionOnTargets&>(*spell->actions->at(1));
    ASSERT_EQ(onTargets.actions->size(), 1u);
    const auto& damage = static_cast<const AbilitySystem::Damage&>(*onTargets.actions->at(0));
    EXPECT_EQ(damage.type, AbilitySystem::DamageType::MAGICAL);
    // The expression is kept and not worked out; no step gave this file a value named k.
    EXPECT_EQ(damage.damage->ToString(), "2*k");
    ASSERT_NE(ability->GetModifier("Dazed"), nullptr);
    EXPECT_EQ(ability->GetModifier("Dazed")->events->at(0)->actions->size(), 1u);
}

TEST_F(AbilityCommand, EditsThatDoNotFitAreRefusedAndLeaveTheFileAsItWas)
{
    const std::string file = Path("Boss/Fire.bytes");
    // Taken in SetUp's layout, which is not the command's own, so a refused edit that still saved
    // the document would change the bytes even if it added nothing.
    const std::string before = *AbilitySystem::Editor::AbilityFiles::ReadText(file);
    // Several rows lean on Fire's single action: --at 7 is past a list of 1, --into 0 meets a
    // Damage, which has no inner list, and there is nothing at place 3 to remove. "Ability" is a
    // real class but no action, so it is refused just like the invented "Smite".
    const struct
    {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"add", "action", file, "Smite", "--event", "OnSpellStart"}, 1, "\"Smite\" is no action class"},
        {{"add", "action", file, "Ability", "--event", "OnSpellStart"}, 1, "\"Ability\" is no action class"},
        {{"add", "action", file, "Damage", "--event", "OnSpellStart", "--set", "power=3"},
         1,
         "Damage has no field \"power\""},
        {{"add", "action", file, "Damage", "--event", "OnSpellStart", "--set", "damage"},
         1,
         "write field=value"},
        {{"add", "action", file, "Damage", "--event", "OnSpellStart", "--set", "type=WEIRD"},
         1,
         "\"WEIRD\" is not a member of DamageType"},
        {{"add", "action", file, "Damage", "--event", "OnSpellStart", "--set", "damage=2*"},
         1,
         "empty operand in expression"},
        {{"add", "action", file, "DelayedAction", "--event", "OnSpellStart", "--set", "delay=-1"},
         1,
         "may not be negative"},
        {{"add", "action", file, "LinearProjectile", "--event", "OnSpellStart", "--set",
          "ignoreObstacle=maybe"},
         1,
         "neither true nor false"},
        {{"add", "action", file, "LinearProjectile", "--event", "OnSpellStart", "--set",
          "effectName=../../x"},
         1,
         "unsafe resource name"},
        {{"add", "action", file, "Damage", "--event", "OnNothing"}, 1, "\"OnNothing\" is no event type"},
        {{"add", "action", file, "Damage", "--event", "OnCreated"},
         1,
         "no OnCreated event: add the event first"},
        {{"add", "action", file, "Damage", "--event", "OnSpellStart", "--into", "0"}, 1, "holds no actions"},
        {{"add", "action", file, "Damage", "--event", "OnSpellStart", "--at", "7"}, 1, "the list holds 1"},
        {{"add", "action", file, "Damage", "--event", "OnSpellStart", "--at", "-1"}, 2, ""},
        {{"remove", "action", file, "3", "--event", "OnSpellStart"}, 1, "no action at 3"},
        {{"remove", "action", file, "x", "--event", "OnSpellStart"}, 1, "is no action place"},
        {{"add", "event", file, "OnSpellStart"}, 1, "there is an OnSpellStart event already"},
        {{"remove", "event", file, "OnCreated"}, 1, "there is no OnCreated event to remove"},
        {{"remove", "modifier", file, "Slow"}, 1, "there is no modifier \"Slow\""},
        {{"add", "event", file, "OnCreated", "--modifier", "Slow"},
         1,
         "the ability has no modifier \"Slow\""},
        {{"add", "modifier", Path("Modifier/Slow.bytes"), "Inner"},
         1,
         "only an ability document has modifiers"},
        {{"new", file}, 1, "exists (--force replaces it)"},
        {{"add", "event", Path("Nope"), "OnSpellStart"}, 2, "no such file or folder"},
        {{"add", "event", Path(), "OnSpellStart"}, 2, "is a folder, not a file"},
        {{"new", Path("Boss")}, 2, "is a folder, not a file"},
    };
    for (const auto& c : cases)
    {
        const dm::tests::CommandRun run = RunAbility(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[1] << " " << c.args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Read again after each row, so a row that touched the file is reported with its own
        // message.
        EXPECT_EQ(*AbilitySystem::Editor::AbilityFiles::ReadText(file), before) << c.message;
    }
    EXPECT_FALSE(fs::exists(root / "Boss.bytes")) << "nothing is written beside a folder";
}

TEST_F(AbilityCommand, RemoveTakesBackWhatAddPut)
{
    const std::string file = Path("Boss/Fire.bytes");
    // Edits save in the command's own layout. Without this first rewrite the final text would
    // differ from the starting one even with the same content.
    ASSERT_EQ(RunAbility({"roundtrip", file, "--in-place"}).code, 0);
    const std::string before = *AbilitySystem::Editor::AbilityFiles::ReadText(file);
    // Heal goes in at 0 and pushes the old Damage to 1; removing place 0 at the end brings Damage
    // back to 0.
    ASSERT_EQ(RunAbility({"add", "action", file, "Heal", "--event", "OnSpellStart", "--at", "0"}).code, 0);
    ASSERT_EQ(RunAbility({"add", "event", file, "OnProjectileHit"}).code, 0);
    ASSERT_EQ(RunAbility({"add", "modifier", file, "Burn"}).code, 0);
    // Shows that the adds reached the file, so the equality at the end is the work of the
    // removals.
    EXPECT_NE(*AbilitySystem::Editor::AbilityFiles::ReadText(file), before);
    ASSERT_EQ(RunAbility({"remove", "modifier", file, "Burn"}).code, 0);
    ASSERT_EQ(RunAbility({"remove", "event", file, "OnProjectileHit"}).code, 0);
    ASSERT_EQ(RunAbility({"remove", "action", file, "0", "--event", "OnSpellStart"}).code, 0);
    EXPECT_EQ(*AbilitySystem::Editor::AbilityFiles::ReadText(file), before);
}

TEST_F(AbilityCommand, MirrorPrintsTheAuthoringLayout)
{
    Write("Jab.bytes", R"({"name": "Jab", "events": [{"name": "OnSpellStart", "actions": [
        {"$type": "Damage", "damage": "3", "targetSelector": {"$type": "TargetSelectorAreaCircle", "radius": "2"}}]}],
        "modifiers": [{"name": "Sting", "properties": [{"type": "MoveSpeed", "calc": "Mul", "value": "0.5"}]}]})");
    const dm::tests::CommandRun mirror = RunAbility({"mirror", Path("Jab.bytes")});
    ASSERT_EQ(mirror.code, 0) << mirror.err;
    const std::string& out = mirror.out;
    // The document gives no priority, yet a line for it is printed: fields that are left out
    // appear with their defaults, as Damage's type does below.
    EXPECT_EQ(out.rfind("Jab <MonoAbility>\n  image: \"\"\n  priority: Low\n", 0), 0u) << out;
    // One long string, because the order of the lines is what counts. The selector appears twice:
    // by name in Damage's targetSelector line, and as an entry of its own, marked inactive, after
    // Damage's fields.
    EXPECT_NE(
        out.find("  events: [OnSpellStart]\n  modifiers: [Sting]\n  values: []\n  events\n"
                 "    OnSpellStart <MonoAbilityEvent>\n      name: OnSpellStart\n      actions: [Damage]\n"
                 "      Damage <MonoDamage>\n        targetSelector: [AreaCircle]\n        type: NONE\n"
                 "        damage: \"3\"\n        [AreaCircle] <MonoTargetSelectorAreaCircle> (inactive)\n"),
        std::string::npos)
        << "actions directly under their event, the selector under its action";
    EXPECT_NE(out.find("  modifiers\n    Sting <MonoModifier>\n"), std::string::npos) << out;
    // The property has no name in the document, so its entry is headed by its type, MoveSpeed.
    EXPECT_NE(
        out.find("      properties\n        MoveSpeed <MonoModifierProperty>\n          type: MoveSpeed\n"
                 "          calc: Mul\n          value: \"0.5\"\n"),
        std::string::npos)
        << out;
    EXPECT_EQ(RunAbility({"mirror", Path()}).code, 2);
}

}  // namespace
