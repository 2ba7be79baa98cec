#include "engine/bt/BehaviorTree.h"
#include "engine/bt/TreeLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTasks.h"

namespace dm::engine::bt::test
{
namespace
{

// One node of class Test.AllFields with the given fields object.
std::string AllFieldsTree(const std::string& fields, const std::string& variables = "{}")
{
    return R"({"variables": )" + variables +
           R"(, "root": {"type": "Test.AllFields", "name": "t", "fields": )" + fields + "}}";
}

std::string Nested(const std::string& type, int levels)
{
    std::string text = R"({"type": "Test.Scripted"})";
    for (int i = 0; i < levels; ++i)
    {
        text = R"({"type": ")" + type + R"(", "children": [)" + text + "]}";
    }
    return R"({"root": )" + text + "}";
}

TEST(TreeLoader, BindsEveryKindOfFieldByName)
{
    const NodeRegistry registry = MakeRegistry();
    LoadError error;
    auto asset = TreeLoader(registry).Parse(
        "kinds",
        AllFieldsTree(
            R"({"f": 2.5, "i": -7, "b": true, "s": "hi", "v": [1, 2.5, -3], "l": 9007199254740993,
                "sf": 0.1, "si": {"var": "n"}, "sb": {"var": "flag"}, "ss": "own", "sv": {"var": "spot"},
                "sl": {"var": "stamp"}, "mode": "Angry", "modes": ["Calm", 3], "points": [[0, 0, 0], [1, 1, 1]],
                "strings": ["A", {"var": "name"}]})",
            R"({"n": {"type": "int", "value": 4}, "flag": {"type": "bool", "value": true},
                "spot": {"type": "vector", "value": [5, 6, 7]}, "stamp": {"type": "int64", "value": -1},
                "name": {"type": "string", "value": "B"}})"),
        error);
    ASSERT_TRUE(asset) << error.Describe();
    BehaviorTree tree;
    tree.SetExternalBehavior(asset);
    const AllFields& t = *tree.FindTask<AllFields>("t");
    EXPECT_EQ(t.f, 2.5f);
    EXPECT_EQ(t.i, -7);
    EXPECT_TRUE(t.b);
    EXPECT_EQ(t.s, "hi");
    EXPECT_EQ(t.v, (Vector3{1.0f, 2.5f, -3.0f}));
    EXPECT_EQ(t.l, 9007199254740993);
    EXPECT_EQ(t.sf.Value(), 0.1f);
    EXPECT_EQ(t.sf.Bound(), nullptr);
    EXPECT_EQ(t.si.Value(), 4);
    EXPECT_EQ(t.si.Bound(), tree.GetVariable("n"));
    EXPECT_TRUE(t.sb.Value());
    EXPECT_EQ(t.ss.Value(), "own");
    EXPECT_EQ(t.sv.Value(), (Vector3{5, 6, 7}));
    EXPECT_EQ(t.sl.Value(), -1);
    EXPECT_EQ(t.mode, Mode::Angry);
    EXPECT_EQ(t.modes, (std::vector<Mode>{Mode::Calm, Mode::Angry}));
    EXPECT_EQ(t.points.size(), 2u);
    ASSERT_EQ(t.strings.size(), 2u);
    EXPECT_EQ(t.strings[0].Value(), "A");
    EXPECT_EQ(t.strings[1].Value(), "B");
    EXPECT_EQ(asset->Variables().size(), 5u);
}

TEST(TreeLoader, LeavesUnsetFieldsAtTheTaskDefaults)
{
    const NodeRegistry registry = MakeRegistry();
    LoadError error;
    auto asset = TreeLoader(registry).Parse("defaults", AllFieldsTree("{}"), error);
    ASSERT_TRUE(asset) << error.Describe();
    BehaviorTree tree;
    tree.SetExternalBehavior(asset);
    EXPECT_EQ(tree.FindTask<AllFields>("t")->sf.Value(), 2.0f);
}

struct Refusal
{
    std::string text;
    std::string node;
    std::string message;  // a part of the message
};

TEST(TreeLoader, RefusesMalformedTreesNamingTheFileAndTheNode)
{
    const std::string bigInt = "10000000000";
    const std::vector<Refusal> cases = {
        {R"({"root": {"type": "Sequence", "children": [)", "", "line 1, column 44: syntax error"},
        {"", "", "line 1, column 1: syntax error"},
        {R"({"root": {"type": "Test.AllFields", "fields": {"f": 1e999}}})", "", "overflow"},
        {"{\"root\": {\"type\": \"\xff\"}}", "", "invalid string"},
        {"[]", "", "a tree file is a JSON object"},
        {R"({"variables": {}})", "", "no \"root\" node"},
        {R"({"root": {"type": "Sequence"}, "extra": 1})", "extra", "unknown key 'extra'"},
        {R"({"root": 5})", "root", "a node is a JSON object"},
        {R"({"root": {"name": "x"}})", "root", "needs a \"type\""},
        {R"({"root": {"type": "Sequence", "chidren": []}})", "root", "unknown key 'chidren'"},
        {R"({"root": {"type": "Sequence", "children": [{"type": "Test.Scripted"}, {"type": "Nope"}]}})",
         "root.children[1]", "unknown task class 'Nope'"},
        {R"({"root": {"type": "Sequence", "children": {}}})", "root.children", "expected an array"},
        {R"({"root": {"type": "Test.Scripted", "children": [{"type": "Test.Scripted"}]}})", "root",
         "has no children"},
        {R"({"root": {"type": "Inverter", "children": []}})", "root", "exactly one child, not 0"},
        {R"({"root": {"type": "Repeat", "children": [{"type": "Sequence"}, {"type": "Sequence"}]}})", "root",
         "exactly one child, not 2"},
        {R"({"root": {"type": "Sequence", "name": 3}})", "root.name", "expected a string"},
        {R"({"root": {"type": "Sequence", "fields": []}})", "root.fields", "expected an object"},
        {AllFieldsTree(R"({"speeed": 1})"), "root.fields.speeed", "Test.AllFields has no field 'speeed'"},
        {AllFieldsTree(R"({"f": "fast"})"), "root.fields.f", "expected a number"},
        {AllFieldsTree(R"({"f": 1e300})"), "root.fields.f", "number out of range"},
        {AllFieldsTree(R"({"i": 2.5})"), "root.fields.i", "expected a whole number"},
        {AllFieldsTree(R"({"i": )" + bigInt + "}"), "root.fields.i", "out of range"},
        {AllFieldsTree(R"({"l": 18446744073709551615})"), "root.fields.l", "out of range"},
        {AllFieldsTree(R"({"b": 1})"), "root.fields.b", "expected true or false"},
        {AllFieldsTree(R"({"s": null})"), "root.fields.s", "expected a string"},
        {AllFieldsTree(R"({"v": [1, 2]})"), "root.fields.v", "expected a vector [x, y, z]"},
        {AllFieldsTree(R"({"sf": true})"), "root.fields.sf", "expected a number"},
        {AllFieldsTree(R"({"sf": {"value": 1}})"), "root.fields.sf", "or {\"var\": name}"},
        {AllFieldsTree(R"({"sf": {"var": "ghost"}})"), "root.fields.sf", "no variable named 'ghost'"},
        {AllFieldsTree(R"({"sf": {"var": "n"}})", R"({"n": {"type": "int"}})"), "root.fields.sf",
         "variable 'n' is int, the field is float"},
        {AllFieldsTree(R"({"sf": {"var": "n", "x": 1}})", R"({"n": {"type": "float"}})"), "root.fields.sf",
         "nothing else"},
        {AllFieldsTree(R"({"mode": "Furious"})"), "root.fields.mode", "expected one of: Calm, Angry"},
        {AllFieldsTree(R"({"mode": 1})"), "root.fields.mode", "expected one of"},
        {AllFieldsTree(R"({"modes": ["Calm", "Sad"]})"), "root.fields.modes", "[1]: expected one of"},
        {AllFieldsTree(R"({"points": [[0, 0, 0], [1]]})"), "root.fields.points", "[1]: expected a vector"},
        {AllFieldsTree(R"({"strings": ["A", {"var": "ghost"}]})"), "root.fields.strings", "[1]: no variable"},
        {AllFieldsTree("{}", "[]"), "variables", "expected an object"},
        {AllFieldsTree("{}", R"({"n": {"type": "double"}})"), "variables.n.type", "unknown kind 'double'"},
        {AllFieldsTree("{}", R"({"n": "float"})"), "variables.n", "expected {\"type\": kind"},
        {AllFieldsTree("{}", R"({"n": {"type": "int", "value": "one"}})"), "variables.n.value",
         "expected a whole number"},
        {AllFieldsTree("{}", R"({"n": {"type": "int", "default": 1}})"), "variables.n",
         "unknown key 'default'"},
        {AllFieldsTree("{}", R"({"": {"type": "int"}})"), "variables.", "needs a name"},
        {Nested("Inverter", 64),
         "root" +
             []
             {
                 std::string path;
                 for (int i = 0; i < 64; ++i)
                 {
                     path += ".children[0]";
                 }
                 return path;
             }(),
         "deeper than 64 levels"},
    };
    const NodeRegistry registry = MakeRegistry();
    const TreeLoader loader(registry);
    for (const Refusal& c : cases)
    {
        SCOPED_TRACE(c.text);
        LoadError error;
        EXPECT_EQ(loader.Parse("Designer/Goblin", c.text, error), nullptr);
        EXPECT_EQ(error.file, "Designer/Goblin");
        EXPECT_EQ(error.node, c.node);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
    LoadError error;
    EXPECT_NE(loader.Parse("deep but allowed", Nested("Inverter", 63), error), nullptr) << error.Describe();
}

TEST(TreeLoader, RefusesTreesPastItsSizeLimits)
{
    const NodeRegistry registry = MakeRegistry();
    const TreeLoader loader(registry, {},
                            {.maxBytes = 4096, .maxJsonDepth = 32, .maxDepth = 64, .maxNodes = 3});
    LoadError error;
    EXPECT_EQ(loader.Parse("big", std::string(5000, ' '), error), nullptr);
    EXPECT_EQ(error.Describe(), "big: JSON text of 5000 bytes is over the limit of 4096");

    EXPECT_EQ(loader.Parse("wide", Nested("Inverter", 3), error), nullptr);
    EXPECT_EQ(error.node, "root.children[0].children[0].children[0]");
    EXPECT_EQ(error.message, "more than 3 nodes");

    std::string deepJson =
        AllFieldsTree(R"({"points": )" + std::string(40, '[') + std::string(40, ']') + "}");
    EXPECT_EQ(loader.Parse("deep", deepJson, error), nullptr);
    EXPECT_NE(error.message.find("nested deeper than 32 levels"), std::string::npos) << error.message;
}

TEST(TreeLoader, InlinesSubTreesAndMergesTheirVariables)
{
    const Files files = {
        {"Common/Chase", R"({"variables": {"Range": {"type": "float", "value": 9}, "Hits": {"type": "int"}},
                             "root": {"type": "Sequence", "children": [
                               {"type": "Test.Counter", "name": "chase", "fields": {"counter": {"var": "Hits"}}}]}})"},
    };
    const NodeRegistry registry = MakeRegistry();
    const TreeLoader loader(registry, SourceOf(files));
    LoadError error;
    auto asset = loader.Parse("Designer/Goblin", R"({"variables": {"Range": {"type": "float", "value": 3}},
        "root": {"type": "Selector", "children": [{"subtree": "Common/Chase"}, {"subtree": "Common/Chase"}]}})",
                              error);
    ASSERT_TRUE(asset) << error.Describe();
    ASSERT_EQ(asset->Nodes().size(), 5u);
    EXPECT_EQ(asset->Nodes()[0].children, (std::vector<std::uint32_t>{1, 3}));
    BehaviorTree tree;
    tree.SetExternalBehavior(asset);
    EXPECT_EQ(tree.GetVariable("Range")->Get<float>(), 3.0f) << "the including file's value wins";
    tree.EnableBehavior();
    tree.Tick(0.1f);
    EXPECT_EQ(tree.GetVariable("Hits")->Get<std::int32_t>(), 1);
}

TEST(TreeLoader, RefusesBadSubTreesNamingTheFileWithTheFault)
{
    const Files files = {
        {"A", R"({"root": {"subtree": "B"}})"},
        {"B", R"({"root": {"type": "Sequence", "children": [{"subtree": "A"}]}})"},
        {"Self", R"({"root": {"type": "Inverter", "children": [{"subtree": "Self"}]}})"},
        {"Broken",
         R"({"root": {"type": "Sequence", "children": [{"type": "Test.AllFields", "fields": {"b": 0}}]}})"},
        {"Garbled", R"({"root": )"},
        {"IntRange", R"({"variables": {"Range": {"type": "int"}}, "root": {"type": "Sequence"}})"},
        {"Two", R"({"root": {"type": "Sequence", "children": [{"subtree": "One"}, {"subtree": "One"}]}})"},
        {"One",
         R"({"root": {"type": "Sequence", "children": [{"type": "Test.Scripted"}, {"type": "Test.Scripted"}]}})"},
    };
    struct Case
    {
        std::string name;
        std::string text;
        std::string file;
        std::string node;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Top", R"({"root": {"subtree": "A"}})", "B", "root.children[0]",
         "sub-tree cycle: 'Top' -> 'A' -> 'B' -> 'A'"},
        {"Self", files.at("Self"), "Self", "root.children[0]", "sub-tree cycle: 'Self' -> 'Self'"},
        {"Top", R"({"root": {"subtree": "Missing"}})", "Top", "root", "sub-tree 'Missing' not found"},
        {"Top", R"({"root": {"type": "Inverter", "children": [{"subtree": "Broken"}]}})", "Broken",
         "root.children[0].fields.b",
         "expected true or false (in sub-tree included at Top root.children[0])"},
        {"Top", R"({"root": {"subtree": "Garbled"}})", "Garbled", "", "(in sub-tree included at Top root)"},
        {"Top", R"({"variables": {"Range": {"type": "float"}}, "root": {"subtree": "IntRange"}})", "IntRange",
         "variables.Range", "already declared as float"},
        {"Top", R"({"root": {"subtree": "A", "name": "x"}})", "Top", "root", "nothing else"},
        {"Top", R"({"root": {"subtree": 4}})", "Top", "root", "nothing else"},
        {"Top", R"({"root": {"subtree": "../secrets"}})", "Top", "root", "not a plain relative name"},
        {"Top", R"({"root": {"subtree": "/etc/passwd"}})", "Top", "root", "not a plain relative name"},
        {"Top", R"({"root": {"subtree": "a\\b"}})", "Top", "root", "not a plain relative name"},
        {"Top", R"({"root": {"subtree": "a//b"}})", "Top", "root", "not a plain relative name"},
        {"Top", R"({"root": {"subtree": ""}})", "Top", "root", "not a plain relative name"},
        // Each reference inlines the whole sub-tree again, so the node cap holds repeated sub-trees too.
        {"Top", R"({"root": {"type": "Sequence", "children": [{"subtree": "Two"}, {"subtree": "Two"}]}})",
         "Two", "root.children[1]", "more than 12 nodes"},
    };
    const NodeRegistry registry = MakeRegistry();
    const TreeLoader loader(registry, SourceOf(files), {.maxNodes = 12});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        LoadError error;
        EXPECT_EQ(loader.Parse(c.name, c.text, error), nullptr);
        EXPECT_EQ(error.file, c.file);
        EXPECT_EQ(error.node, c.node);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
    LoadError error;
    EXPECT_EQ(TreeLoader(registry).Parse("Top", R"({"root": {"subtree": "A"}})", error), nullptr);
    EXPECT_NE(error.message.find("no tree source"), std::string::npos);
    EXPECT_EQ(TreeLoader(registry, SourceOf(files)).Load("Nowhere", error), nullptr);
    EXPECT_EQ(error.Describe(), "Nowhere: tree not found");
}

TEST(TreeLoader, QuotesHostileNamesShortAndWithoutControlBytes)
{
    const NodeRegistry registry = MakeRegistry();
    LoadError error;
    const std::string name = "\x1b[2J" + std::string(5000, 'x');
    EXPECT_EQ(
        TreeLoader(registry).Parse(
            "t", R"({"root": {"type": ")" + std::string("\\u001b[2J") + std::string(5000, 'x') + R"("}})",
            error),
        nullptr);
    EXPECT_LT(error.message.size(), 120u);
    EXPECT_EQ(error.message.find('\x1b'), std::string::npos);
    EXPECT_NE(error.message.find("\\x1b[2J"), std::string::npos);
}

// A name that refers outside the tree goes to the loader's name check, written or as its variable
// starts; a bound one left empty may be set later. A ranged value is checked as given or as bound.
TEST(TreeLoader, AsksItsNameCheckAboutNamesAndRefusesValuesOutOfRange)
{
    const NodeRegistry registry = MakeRegistry();
    std::vector<std::string> asked;
    const NameCheck names = [&asked](std::string_view refersTo, std::string_view name) -> std::string
    {
        asked.push_back(std::string(refersTo) + ":" + std::string(name));
        return name == "Known" ? "" : "no such thing";
    };
    const struct
    {
        const char* fields;
        const char* variables;
        const char* refused;  // the error's text, or none
        const char* asked;    // the name check's question, or none
    } cases[] = {
        {R"({"what": "Known"})", "{}", nullptr, "thing:Known"},
        {R"({"what": "/etc/passwd"})", "{}", "root.fields.what: no such thing", "thing:/etc/passwd"},
        {R"({"what": ""})", "{}", "root.fields.what: no such thing", "thing:"},
        {R"({"what": {"var": "w"}})", R"({"w": {"type": "string"}})", nullptr, nullptr},
        {R"({"what": {"var": "w"}})", R"({"w": {"type": "string", "value": "C:\\x"}})",
         "root.fields.what: no such thing", "thing:C:\\x"},
        {R"({"seconds": 0})", "{}", nullptr, nullptr},
        {R"({"seconds": 60})", "{}", nullptr, nullptr},
        {R"({"seconds": -2147483649})", "{}", "root.fields.seconds: out of range: expected 0 to 60", nullptr},
        {R"({"seconds": 9223372036854775808})", "{}", "out of range", nullptr},
        {R"({"seconds": 60.5})", "{}", "out of range", nullptr},
        {R"({"seconds": {"var": "s"}})", R"({"s": {"type": "float", "value": -1}})", "out of range", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fields);
        asked.clear();
        LoadError error;
        const auto asset =
            TreeLoader(registry, {}, {}, names)
                .Parse("checked",
                       std::string(R"({"variables": )") + c.variables +
                           R"(, "root": {"type": "Test.Checked", "fields": )" + c.fields + "}}",
                       error);
        EXPECT_EQ(asset == nullptr, c.refused != nullptr) << error.Describe();
        if (c.refused != nullptr)
        {
            EXPECT_NE(error.Describe().find(c.refused), std::string::npos) << error.Describe();
        }
        EXPECT_EQ(asked, c.asked != nullptr ? std::vector<std::string>{c.asked} : std::vector<std::string>{});
    }
    // Without a name check, names are taken as they are.
    LoadError error;
    EXPECT_NE(TreeLoader(registry).Parse(
                  "unchecked", R"({"root": {"type": "Test.Checked", "fields": {"what": "x"}}})", error),
              nullptr)
        << error.Describe();
}

TEST(NodeRegistry, KeepsTheFirstClassOfAName)
{
    NodeRegistry registry = MakeRegistry();
    EXPECT_FALSE(registry.Register<Counter>("Test.Scripted"));
    EXPECT_FALSE(registry.Register<Counter>(""));
    EXPECT_EQ(registry.Find("Test.Scripted")->Role(), NodeRole::Action);
    EXPECT_EQ(registry.Find("Test.Condition")->Role(), NodeRole::Conditional);
    EXPECT_EQ(registry.Find("Parallel")->Role(), NodeRole::Composite);
    EXPECT_EQ(registry.Find("UntilFailure")->Role(), NodeRole::Decorator);
    EXPECT_EQ(registry.Find("nope"), nullptr);
    EXPECT_EQ(registry.Names().front(), "Inverter");
}

}  // namespace
}  // namespace dm::engine::bt::test
