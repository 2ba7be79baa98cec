#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiTestTree.h"

namespace dm::tests
{
namespace
{

const std::string kContent = std::string(DM_SOURCE_DIR) + "/content/ui";

bool AnyError(const engine::ui::PanelLoad& load, const std::string& fragment)
{
    return std::any_of(load.errors.begin(), load.errors.end(),
                       [&](const std::string& e) { return e.find(fragment) != std::string::npos; });
}

TEST(PanelLoader, SamplePanelsHoldEveryChildPathTheWindowsLookUp)
{
    struct Case
    {
        std::string file;
        std::vector<std::string> paths;
    };
    const std::vector<Case> cases{
        {"Common/MessageBoxUI.json",
         {"tipdesp", "ComPanel/title", "btng/okbtn", "btng/cancelbtn", "ComPanel/closebtn"}},
        {"Prefabs/HotfixLoadingUI.json",
         {"progress", "progress/handlep", "ratio", "tip", "confirm", "confirm/title", "confirm/desp",
          "confirm/btns/okbtn", "confirm/btns/cancelbtn", "confirm/btns/okbtn/TextRe",
          "confirm/btns/cancelbtn/TextRe"}},
    };
    engine::ui::FontLibrary fonts;
    engine::ui::SpriteLibrary sprites(kContent + "/Atlases");
    for (const auto& c : cases)
    {
        engine::scene::World world;
        engine::ui::PanelLoader loader(world, {kContent, &fonts, &sprites});
        auto load = loader.Load(c.file);
        ASSERT_NE(load.root, nullptr) << c.file;
        EXPECT_TRUE(load.errors.empty()) << c.file << ": " << load.errors.front();
        for (const auto& path : c.paths)
        {
            EXPECT_NE(load.root->GetTransform().Find(path), nullptr) << c.file << ": " << path;
        }
    }
}

// A sprite asked for by its own name comes from the first atlas in name order that has it, and an atlas
// added later can answer a name asked for before, found or not.
TEST(PanelLoader, SpritesByTheirOwnNameFollowTheAtlasesAdded)
{
    const auto atlas = [](const char* name, std::vector<const char*> sprites)
    {
        std::string text = R"({"texture": "t.png", "pixelsPerUnit": 1, "sprites": [)";
        for (std::size_t i = 0; i < sprites.size(); ++i)
        {
            text += std::string(i == 0 ? "" : ", ") + R"({"name": ")" + sprites[i] +
                    R"(", "rect": [0, 0, 1, 1]})";
        }
        std::string error;
        auto parsed = engine::render::SpriteAtlas::Parse(
            text + "]}", std::make_shared<engine::render::Texture>(name, 4, 4), name, error);
        EXPECT_TRUE(parsed.has_value()) << error;
        return std::move(parsed).value();
    };
    engine::ui::SpriteLibrary sprites;
    sprites.AddAtlas("b", atlas("b", {"icon", "only_b"}));
    const auto iconB = sprites.FindAnywhere("icon");
    ASSERT_NE(iconB, nullptr);
    EXPECT_EQ(sprites.FindAnywhere("icon"), iconB);
    EXPECT_EQ(sprites.FindAnywhere("late"), nullptr);
    std::string error;
    EXPECT_EQ(sprites.FindAnywhere("b/only_b"), sprites.Find("b/only_b", error));

    sprites.AddAtlas("a", atlas("a", {"icon", "late"}));
    const auto iconA = sprites.FindAnywhere("icon");
    ASSERT_NE(iconA, nullptr);
    EXPECT_NE(iconA, iconB);
    EXPECT_EQ(iconA, sprites.Find("a/icon", error));
    EXPECT_EQ(sprites.FindAnywhere("late"), sprites.Find("a/late", error));
    EXPECT_NE(sprites.FindAnywhere("late"), nullptr);
    EXPECT_EQ(sprites.FindAnywhere("only_b"), sprites.Find("b/only_b", error));
}

TEST(PanelLoader, MessageBoxButtonsClickThroughTheHarness)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    engine::ui::FontLibrary fonts;
    engine::ui::SpriteLibrary sprites(kContent + "/Atlases");
    engine::ui::PanelLoader loader(h.World(), {kContent, &fonts, &sprites});
    auto load = loader.Load("Common/MessageBoxUI.json", &tree.root->GetTransform());
    ASSERT_NE(load.root, nullptr);
    auto* ok =
        load.root->GetTransform().Find("btng/okbtn")->GetGameObject().GetComponent<engine::ui::Button>();
    ASSERT_NE(ok, nullptr);
    int clicks = 0;
    ok->onClick.AddListener([&] { ++clicks; });
    h.RunFrames(1);
    auto centre = ok->GetGameObject().GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
    h.Click(centre);  // over the caption, which is not a raycast target
    EXPECT_EQ(clicks, 1);
}

TEST(PanelLoader, BadNodesLoadWithPlaceholdersAndNamedErrors)
{
    engine::scene::World world;
    engine::ui::FontLibrary fonts;
    engine::ui::SpriteLibrary sprites(kContent + "/Atlases");
    engine::ui::PanelLoader loader(world, {kContent, &fonts, &sprites});
    auto load = loader.Parse(R"({"name": "Win", "children": [
        {"name": "odd", "widgets": [{"kind": "Sparkle"}]},
        {"widgets": [{"kind": "Image"}]},
        {"name": "pic", "widgets": [{"kind": "Image", "sprite": "common/nothing"}]},
        {"name": "atlas", "widgets": [{"kind": "Image", "sprite": "missing/panel"}]},
        {"name": "label", "widgets": [{"kind": "Text", "text": "hi", "font": "NoSuchFont"}]},
        {"name": "bad", "rect": {"size": "big"}, "widgets": [{"kind": "Slider", "fill": "nowhere"}]},
        {"name": "deep", "children": [{"name": "er", "children": [{"widgets": [{"kind": "Sparkle"}]}]}]}]})",
                             "Win.json");
    ASSERT_NE(load.root, nullptr);
    EXPECT_TRUE(AnyError(load, "Win.json: Win/odd: unknown widget kind \"Sparkle\""));
    EXPECT_TRUE(
        AnyError(load, "Win.json: Win/(unnamed): name: expected a non-empty string"));  // missing name
    EXPECT_TRUE(AnyError(load, "Win.json: Win/pic: sprite \"common/nothing\": no such sprite"));
    EXPECT_TRUE(AnyError(load, "Win.json: Win/atlas: sprite \"missing/panel\""));
    EXPECT_TRUE(AnyError(load, "Win.json: Win/label: font \"NoSuchFont\" is not loaded"));
    EXPECT_TRUE(AnyError(load, "Win.json: Win/bad: size: expected [x, y]"));
    EXPECT_TRUE(AnyError(load, "Win.json: Win/bad: fill: no node at \"nowhere\""));
    EXPECT_TRUE(AnyError(load, "Win.json: Win/deep/er/(unnamed): unknown widget kind \"Sparkle\""));
    auto placeholder = [&](const char* path)
    {
        auto* image = load.root->GetTransform().Find(path)->GetGameObject().GetComponent<engine::ui::Image>();
        return image != nullptr && image->sprite && image->sprite->placeholder;
    };
    EXPECT_TRUE(placeholder("odd"));
    EXPECT_TRUE(placeholder("pic"));
    EXPECT_TRUE(placeholder("atlas"));
    auto* label = load.root->GetTransform().Find("label")->GetGameObject().GetComponent<engine::ui::Text>();
    EXPECT_EQ(label->font, engine::ui::FontLibrary::Placeholder());
}

// Widget settings are found by their exact key among keys that share first bytes, differ only past
// ASCII, or are prefixes of one another; a key the widget does not hold is not found.
TEST(PanelLoader, WidgetSettingsAreFoundByTheirExactKey)
{
    const std::vector<std::string> present = {"",
                                              "a",
                                              "A",
                                              "b",
                                              "ab",
                                              "aa",
                                              "ba",
                                              "z",
                                              "~",
                                              "\x7F",
                                              "\xC3\xA9",
                                              "\xC3\xA9"
                                              "a",
                                              "\xC3\xA8",
                                              "\xE4\xB8\xAD",
                                              "size",
                                              "sizeDelta",
                                              "sprite"};
    const std::vector<std::string> absent = {"c",
                                             "aaa",
                                             "abc",
                                             "B",
                                             "\xC3",
                                             "\xC3\xA9"
                                             "b",
                                             "\xE4",
                                             "siz",
                                             "spritesheet",
                                             "\x7F"
                                             "a"};
    nlohmann::json widget = {{"kind", "Probe"}};
    for (const std::string& key : present)
    {
        widget[key] = "v:" + key;
    }
    engine::ui::WidgetRegistry widgets;
    std::vector<std::string> found;
    std::vector<std::string> wrong;
    widgets.Register("Probe",
                     [&](engine::ui::PanelReader& r)
                     {
                         for (const std::string& key : present)
                         {
                             if (r.Has(key.c_str()) && r.String(key.c_str()) == "v:" + key)
                             {
                                 found.push_back(key);
                             }
                         }
                         for (const std::string& key : absent)
                         {
                             if (r.Has(key.c_str()) || !r.String(key.c_str()).empty())
                             {
                                 wrong.push_back(key);
                             }
                         }
                     });
    engine::scene::World world;
    engine::ui::FontLibrary fonts;
    engine::ui::PanelLoader loader(world, {kContent, &fonts, nullptr, &widgets});
    const nlohmann::json panel = {{"name", "Win"}, {"widgets", nlohmann::json::array({widget})}};
    auto load = loader.Parse(panel.dump(), "Keys.json");
    ASSERT_NE(load.root, nullptr);
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    EXPECT_EQ(found, present);
    EXPECT_TRUE(wrong.empty()) << wrong.front();
}

// Every setting of a node and of its rect takes effect beside keys the loader does not read, whatever
// their place among them.
TEST(PanelLoader, NodeAndRectSettingsAreReadAmongOtherKeys)
{
    engine::scene::World world;
    engine::ui::FontLibrary fonts;
    engine::ui::PanelLoader loader(world, {kContent, &fonts, nullptr});
    auto load = loader.Parse(R"({"name": "Win", "children": [
        {"aaa": 0, "active": false, "activ": true, "b": 1, "children": [{"name": "kid"}], "includes": "x",
         "name": "full", "names": "x", "rect": {"a": 0, "anchorMax": [1, 0.75], "anchorMin": [0.25, 0.5],
         "anchorMiddle": [9, 9], "pivot": [0, 1], "posit": [9, 9], "position": [5, 6], "size": [7, 8],
         "stretchy": true, "zz": 0}, "scale": [2, 3], "scales": [9, 9], "widgets": [{"kind": "Image"}],
         "zzz": 0},
        {"name": "stretched", "rect": {"size": [1, 2], "stretch": true}},
        {"name": "bare", "zz": {"rect": {"size": [9, 9]}}}]})",
                             "Keys.json");
    ASSERT_NE(load.root, nullptr);
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    for (const char* path : {"full", "stretched", "bare"})
    {
        ASSERT_NE(load.root->GetTransform().Find(path), nullptr) << path;
    }
    const auto node = [&](const char* path) -> engine::scene::GameObject&
    { return load.root->GetTransform().Find(path)->GetGameObject(); };
    const auto rect = [&](const char* path) { return node(path).GetComponent<engine::ui::RectTransform>(); };
    const auto same = [](engine::ui::Vector2 v, float x, float y) { return v.x == x && v.y == y; };

    EXPECT_FALSE(node("full").ActiveSelf());
    EXPECT_EQ(node("full").GetTransform().LocalScale().x, 2.0f);
    EXPECT_EQ(node("full").GetTransform().LocalScale().y, 3.0f);
    EXPECT_NE(node("full").GetTransform().Find("kid"), nullptr);
    EXPECT_NE(node("full").GetComponent<engine::ui::Image>(), nullptr);
    EXPECT_TRUE(same(rect("full")->anchorMin, 0.25f, 0.5f));
    EXPECT_TRUE(same(rect("full")->anchorMax, 1.0f, 0.75f));
    EXPECT_TRUE(same(rect("full")->pivot, 0.0f, 1.0f));
    EXPECT_TRUE(same(rect("full")->anchoredPosition, 5.0f, 6.0f));
    EXPECT_TRUE(same(rect("full")->sizeDelta, 7.0f, 8.0f));

    EXPECT_TRUE(same(rect("stretched")->anchorMin, 0.0f, 0.0f));
    EXPECT_TRUE(same(rect("stretched")->anchorMax, 1.0f, 1.0f));
    EXPECT_TRUE(same(rect("stretched")->sizeDelta, 1.0f, 2.0f));

    EXPECT_TRUE(node("bare").ActiveSelf());
    EXPECT_EQ(node("bare").GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(node("bare").GetTransform().ChildCount(), 0u);
    const engine::ui::RectTransform defaults;
    EXPECT_TRUE(same(rect("bare")->sizeDelta, defaults.sizeDelta.x, defaults.sizeDelta.y));
    EXPECT_TRUE(same(rect("bare")->anchorMin, defaults.anchorMin.x, defaults.anchorMin.y));
}

// A list's row factory keeps its own node: it and every copy of it build the same row after the panel's
// text is gone, and after the factory it was copied from is gone too.
TEST(PanelLoader, RowFactoriesAndTheirCopiesOutliveThePanelsText)
{
    engine::scene::World world;
    engine::ui::FontLibrary fonts;
    engine::ui::PanelLoader loader(world, {kContent, &fonts, nullptr});
    engine::scene::GameObject* root = nullptr;
    {
        const std::string text = R"({"name": "Win", "children": [
            {"name": "List", "widgets": [{"kind": "RecyclingList", "row": "Row"}], "children": [
                {"name": "Row", "rect": {"size": [30, 12]}, "widgets": [{"kind": "Image", "color": "#ff000080"}],
                 "children": [{"name": "Label", "active": false}]}]}]})";
        auto load = loader.Parse(text, "Rows.json");
        ASSERT_NE(load.root, nullptr);
        EXPECT_TRUE(load.errors.empty()) << load.errors.front();
        root = load.root;
    }
    auto* list =
        root->GetTransform().Find("List")->GetGameObject().GetComponent<engine::ui::RecyclingListView>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->createRow);
    auto copy = list->createRow;
    std::vector<engine::scene::GameObject*> rows{list->createRow(root->GetTransform())};
    list->createRow = {};
    rows.push_back(copy(root->GetTransform()));
    auto again = copy;
    copy = {};
    rows.push_back(again(root->GetTransform()));
    for (engine::scene::GameObject* row : rows)
    {
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Name(), "Row");
        EXPECT_EQ(row->GetComponent<engine::ui::RectTransform>()->sizeDelta.x, 30.0f);
        ASSERT_NE(row->GetComponent<engine::ui::Image>(), nullptr);
        EXPECT_EQ(row->GetComponent<engine::ui::Image>()->color.a, 128.0f / 255.0f);
        engine::scene::Transform* label = row->GetTransform().Find("Label");
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->GetGameObject().ActiveSelf());
    }
    EXPECT_NE(rows[0], rows[1]);
    EXPECT_NE(rows[1], rows[2]);
}

// A factory shares its node with the document that holds it: one from an included file, and one a row
// asks for within its own row, still build their rows after the panel, the loader's next load (which
// drops the includes it read) and the holder's own copy of the document are gone.
TEST(PanelLoader, RowFactoriesOfHeldDocumentsAndIncludesOutliveThem)
{
    const TempFolder dir("dm_panels");
    dir.Write("Part.json", R"({"name": "Part", "children": [
        {"name": "List", "widgets": [{"kind": "RecyclingList", "row": "Row"}], "children": [
            {"name": "Row", "rect": {"size": [30, 12]}, "widgets": [{"kind": "RecyclingList", "row": "Inner"}],
             "children": [{"name": "Inner", "rect": {"size": [7, 5]}, "active": false}]}]}]})");
    dir.Write("Other.json", R"({"name": "Other", "children": [{"include": "Part.json"}]})");
    engine::scene::World world;
    engine::ui::PanelLoader loader(world, {dir.Root(), nullptr, nullptr});
    auto held = std::make_shared<const nlohmann::json>(nlohmann::json::parse(
        R"({"name": "Win", "children": [{"include": "Part.json"}, {"name": "Own",
            "widgets": [{"kind": "RecyclingList", "row": "Mine"}], "children": [{"name": "Mine"}]}]})"));
    auto load = loader.Build(held, "Win.json");
    ASSERT_NE(load.root, nullptr);
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    held.reset();
    ASSERT_NE(loader.Load("Other.json").root, nullptr);
    const auto listOf = [](engine::scene::Transform& t, const std::string& path)
    {
        engine::scene::Transform* found = t.Find(path);
        return found == nullptr ? nullptr
                                : found->GetGameObject().GetComponent<engine::ui::RecyclingListView>();
    };
    engine::scene::Transform& root = load.root->GetTransform();
    auto* own = listOf(root, "Own");
    ASSERT_TRUE(own != nullptr && own->createRow);
    engine::scene::GameObject* mine = own->createRow(root);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->Name(), "Mine");
    auto* list = listOf(root, "Part/List");
    ASSERT_TRUE(list != nullptr && list->createRow);
    auto make = list->createRow;
    list->createRow = {};
    engine::scene::GameObject* row = make(root);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Name(), "Row");
    EXPECT_EQ(row->GetComponent<engine::ui::RectTransform>()->sizeDelta.x, 30.0f);
    auto* inner = row->GetComponent<engine::ui::RecyclingListView>();
    ASSERT_TRUE(inner != nullptr && inner->createRow);
    make = {};
    for (int i = 0; i < 2; ++i)
    {
        engine::scene::GameObject* built = inner->createRow(row->GetTransform());
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->Name(), "Inner");
        EXPECT_EQ(built->GetComponent<engine::ui::RectTransform>()->sizeDelta.y, 5.0f);
        EXPECT_FALSE(built->ActiveSelf());
    }
}

// A colour is "#rrggbb" or "#rrggbbaa" with digits of either case; any other text is named and leaves
// the colour as it was.
TEST(PanelLoader, ColoursReadEachHexPairInEitherCase)
{
    engine::scene::World world;
    engine::ui::PanelLoader loader(world, {kContent, nullptr, nullptr});
    auto load = loader.Parse(R"({"name": "Win", "children": [
        {"name": "lower", "widgets": [{"kind": "Image", "color": "#0a1b2c"}]},
        {"name": "upper", "widgets": [{"kind": "Image", "color": "#FFA09B80"}]},
        {"name": "mixed", "widgets": [{"kind": "Image", "color": "#fF09Aa"}]},
        {"name": "letter", "widgets": [{"kind": "Image", "color": "#12345g"}]},
        {"name": "short", "widgets": [{"kind": "Image", "color": "#1234"}]}]})",
                             "Win.json");
    ASSERT_NE(load.root, nullptr);
    const auto color = [&](const char* path)
    {
        const auto c =
            load.root->GetTransform().Find(path)->GetGameObject().GetComponent<engine::ui::Image>()->color;
        return std::vector<float>{c.r, c.g, c.b, c.a};
    };
    EXPECT_EQ(color("lower"), (std::vector<float>{10 / 255.0f, 27 / 255.0f, 44 / 255.0f, 1.0f}));
    EXPECT_EQ(color("upper"), (std::vector<float>{1.0f, 160 / 255.0f, 155 / 255.0f, 128 / 255.0f}));
    EXPECT_EQ(color("mixed"), (std::vector<float>{1.0f, 9 / 255.0f, 170 / 255.0f, 1.0f}));
    for (const char* bad : {"letter", "short"})
    {
        EXPECT_EQ(color(bad), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f})) << bad;
        EXPECT_TRUE(AnyError(
            load, std::string("Win.json: Win/") + bad + ": color: expected \"#rrggbb\" or \"#rrggbbaa\""))
            << bad;
    }
}

TEST(PanelLoader, HostileNumbersAreRefusedNotCast)
{
    engine::scene::World world;
    engine::ui::PanelLoader loader(world, {kContent, nullptr, nullptr});
    // A number no double holds fails the whole file; one the field cannot hold fails only the field.
    auto overflow = loader.Parse(R"({"name": "Win", "scale": [1e999, 1]})", "Big.json");
    EXPECT_EQ(overflow.root, nullptr);
    EXPECT_TRUE(AnyError(overflow, "Big.json: not valid JSON: number overflow"));
    auto wide = loader.Parse(R"({"name": "Win", "widgets": [{"kind": "Text", "size": 1e300,
                                  "bestFit": [1, 99999999999]}, {"kind": "Canvas", "sortingOrder": -1e20}],
                                 "rect": {"size": [1e300, 5]}})",
                             "Wide.json");
    ASSERT_NE(wide.root, nullptr);
    EXPECT_TRUE(AnyError(wide, "Wide.json: Win: size: expected a number that fits"));
    EXPECT_TRUE(AnyError(wide, "Wide.json: Win: bestFit: expected [min, max] sizes"));
    EXPECT_TRUE(AnyError(wide, "Wide.json: Win: sortingOrder: expected a number that fits"));
    EXPECT_TRUE(AnyError(wide, "Wide.json: Win: size: expected [x, y]"));
}

TEST(PanelLoader, PanelsOverTheNodeCapBuildNothing)
{
    const TempFolder dir("dm_panel_cap");
    auto write = [&](const std::string& name, const std::string& text) { dir.Write(name, text); };
    auto including = [](const std::string& name, int copies)
    {
        std::string children;
        for (int i = 0; i < copies; ++i)
        {
            children += (i == 0 ? "" : ", ") + std::string(R"({"include": ")") + name + "\"}";
        }
        return R"({"name": "N", "children": [)" + children + "]}";
    };
    // Each level includes the one below twice: 2^12 leaves from a few hundred bytes of files.
    write("L0.json", R"({"name": "Leaf"})");
    for (int level = 1; level <= 12; ++level)
    {
        write("L" + std::to_string(level) + ".json", including("L" + std::to_string(level - 1) + ".json", 2));
    }
    write("Fits.json", including("L0.json", 2047));
    engine::scene::World world;
    engine::ui::PanelLoader loader(world, {dir.Root(), nullptr, nullptr});
    const std::size_t before = world.ComponentCount();
    auto bomb = loader.Load("L12.json");
    EXPECT_EQ(bomb.root, nullptr);
    EXPECT_TRUE(AnyError(bomb, "L12.json: the panel holds more than 2048 nodes (includes counted)"));
    EXPECT_EQ(world.ComponentCount(), before);
    auto fits = loader.Load("Fits.json");
    ASSERT_NE(fits.root, nullptr);
    EXPECT_EQ(fits.root->GetTransform().ChildCount(), 2047u);
}

TEST(PanelLoader, IncludeCyclesAreCutAndBrokenFilesBuildNothing)
{
    const TempFolder dir("dm_panels");
    auto write = [&](const char* name, const char* text) { dir.Write(name, text); };
    write("A.json", R"({"name": "A", "children": [{"include": "B.json"}]})");
    write("B.json", R"({"name": "B", "children": [{"include": "A.json"}]})");
    write("Cut.json", R"({"name": "A", "children": [)");
    engine::scene::World world;
    engine::ui::PanelLoader loader(world, {dir.Root(), nullptr, nullptr});
    auto load = loader.Load("A.json");
    ASSERT_NE(load.root, nullptr);
    EXPECT_NE(load.root->GetTransform().Find("B"), nullptr);
    EXPECT_TRUE(AnyError(load, "B.json: A/B: include \"A.json\" includes itself"));
    auto cut = loader.Load("Cut.json");
    EXPECT_EQ(cut.root, nullptr);
    EXPECT_TRUE(AnyError(cut, "Cut.json: not valid JSON: line 1, column"));
    auto badText = loader.Parse("{\"name\": \"a\xff\"}", "Utf.json");
    EXPECT_EQ(badText.root, nullptr);
    EXPECT_TRUE(AnyError(badText, "Utf.json: not valid JSON: line 1, column")) << badText.errors.front();
    auto missing = loader.Load("Nope.json");
    EXPECT_EQ(missing.root, nullptr);
    EXPECT_TRUE(AnyError(missing, "Nope.json: cannot open panel"));
}

// An include names a file inside the panel root, and what is there must be a small JSON panel: anything
// else builds the rest of the panel without it, the include's path and fault named.
TEST(PanelLoader, AnIncludeThatIsNoPanelInsideTheRootIsLeftOutAndNamed)
{
    const TempFolder dir("dm_panels_hostile");
    dir.Write("ui/Fine.json", R"({"name": "Fine"})");
    dir.Write("outside.json", R"({"name": "Outside"})");
    const auto root = dir / "ui";
    engine::scene::World world;
    engine::ui::PanelLoader loader(world, {root, nullptr, nullptr});
    const auto load = [&](const std::string& include)
    {
        dir.Write("ui/Win.json", R"({"name": "Win", "children": [{"include": ")" + include +
                                     R"("}, {"include": "Fine.json"}, {"name": "kept"}]})");
        return loader.Load("Win.json");
    };
    using dm::tests::Hostile;
    for (const Hostile kind : dm::tests::kHostileFiles)
    {
        SCOPED_TRACE(std::string(dm::tests::HostileName(kind)));
        const std::string name = "Bad" + std::to_string(static_cast<int>(kind)) + ".json";
        dm::tests::Plant(kind, root / name);
        const auto built = load(name);
        ASSERT_NE(built.root, nullptr);
        EXPECT_NE(built.root->GetTransform().Find("kept"), nullptr);
        EXPECT_NE(built.root->GetTransform().Find("Fine"), nullptr);
        const char* says = kind == Hostile::Nested         ? "nested deeper than"
                           : kind == Hostile::DuplicateKey ? "appears twice in one object"
                           : kind == Hostile::Sparse       ? "cannot open panel (larger than 16 MiB)"
                           : kind == Hostile::Folder       ? "cannot open panel (is a folder, not a file)"
                                                           : "cannot open panel (is not a regular file";
        EXPECT_TRUE(AnyError(built, says)) << built.errors.front();
        EXPECT_TRUE(AnyError(built, (root / name).string())) << built.errors.front();
    }
    for (const char* leaving : {"../outside.json", "/dev/zero", "/etc/hostname", "a/../../outside.json"})
    {
        SCOPED_TRACE(leaving);
        const auto built = load(leaving);
        ASSERT_NE(built.root, nullptr);
        EXPECT_EQ(built.root->GetTransform().Find("Outside"), nullptr);
        EXPECT_TRUE(
            AnyError(built, "\"" + std::string(leaving) + "\" is not a file name inside the panel root"))
            << built.errors.front();
    }
}

}  // namespace
}  // namespace dm::tests
