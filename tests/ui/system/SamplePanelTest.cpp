/*
 * Builds the JSON panels under content/ui with the real PanelLoader and checks what comes out. One
 * test walks the folder, loads each panel outside the excluded subfolders and looks for load
 * errors and doubled graphics; the other loads a guide sample and taps on it. Both go through the
 * fixture's Load, which hangs the panel under a canvas in the harness's world, so the canvas and
 * harness must exist first.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetRegistry.h"

#include "ui/text/TextRe.h"
#include "ui/widgets/UIClickPassHandler.h"
#include "ui/widgets/UIGuideMask.h"

#include "tests/ui/support/WindowHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

// Found through DM_SOURCE_DIR, so the panels are read from the source tree.
const std::filesystem::path kContent = std::filesystem::path(DM_SOURCE_DIR) / "content" / "ui";

class SamplePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>(1920, 1080);
        canvas = &h->World().CreateGameObject({.name = "Canvas"});
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        // The lobby's own kind (its dialogs' opening clips): the lobby registers it and its tests read it.
        engine::ui::WidgetRegistry::Global().Register("ClipPlayer", [](engine::ui::PanelReader&) {});
    }
    void TearDown() override { h.reset(); }

    // Takes a path relative to kContent. The loader is gone on return, but the loaded objects live
    // in the harness's world and must not be used after TearDown.
    engine::ui::PanelLoad Load(const std::string& file)
    {
        engine::ui::PanelLoader loader(h->World(), {kContent, &h->Fonts(), &h->Sprites()});
        return loader.Load(file, &canvas->GetTransform());
    }

    std::unique_ptr<WindowHarness> h;
    engine::scene::GameObject* canvas = nullptr;
};

TEST_F(SamplePanelTest, EveryPanelOfTheContentBuildsWithoutAProblem)
{
    std::vector<std::string> panels;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent))
    {
        // generic_string writes forward slashes on every platform, which the prefix tests below
        // rely on.
        const auto rel = std::filesystem::relative(entry.path(), kContent).generic_string();
        // The battle HUD's panels need its own kinds; its tests check them.
        if (entry.is_regular_file() && entry.path().extension() == ".json" && !rel.starts_with("Terms/") &&
            !rel.starts_with("Atlases/") && !rel.starts_with("Battle/"))
        {
            panels.push_back(rel);
        }
    }
    // Guards against a scan that finds too little: with an empty list the loop below would pass
    // without checking anything.
    ASSERT_GE(panels.size(), 7u);
    for (const auto& panel : panels)
    {
        auto load = Load(panel);
        ASSERT_NE(load.root, nullptr) << panel;
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(load.errors.empty()) << panel << ": " << load.errors.front();
        // A node draws one graphic only: a label on an image's node would never show.
        std::map<const engine::scene::GameObject*, int> graphics;
        for (const auto* graphic : load.root->GetComponentsInChildren<engine::ui::Graphic>(true))
        {
            // A new map entry starts at 0, so a node's first graphic counts to 1 and a second one
            // to 2, which fails.
            EXPECT_EQ(++graphics[&graphic->GetGameObject()], 1)
                << panel << ": " << graphic->GetGameObject().Name() << " holds two graphics";
        }
    }
    // The alert window's labels are the ones its columns look up.
    auto alerts = Load("Common/AlertUI.json");
    for (const char* path : {"Top/template/Text", "Bottom/template/Text", "NumberJump/template/Text"})
    {
        auto* t = alerts.root->GetTransform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        EXPECT_NE(t->GetGameObject().GetComponent<TextRe>(), nullptr) << path;
    }
}

TEST_F(SamplePanelTest, TheSampleGuideHolesItsTargetAndLetsOnlyItsTapsThrough)
{
    auto load = Load("Samples/WidgetsSample.json");
    ASSERT_NE(load.root, nullptr);
    // Lets a few frames pass before the mask's material and the target's rectangle are read.
    h->RunFrames(3);
    auto& root = load.root->GetTransform();
    auto* mask = root.Find("guide/mask")->GetGameObject().GetComponent<UIGuideMask>();
    auto* hint = root.Find("guide/hint")->GetGameObject().GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->target(), hint);
    // The material holds half the target's size: a target 200 wide needs 100 here. A property that
    // is not set reads as 0 and fails for any target with a size.
    EXPECT_FLOAT_EQ(mask->material->GetFloat("_SliderX").value_or(0), hint->GetRect().width / 2);
    EXPECT_FLOAT_EQ(mask->material->GetFloat("_SliderY").value_or(0), hint->GetRect().height / 2);

    int hints = 0;
    int others = 0;
    hint->GetGameObject().GetComponent<engine::ui::Button>()->onClick.AddListener([&] { ++hints; });
    root.Find("guide/elsewhere")
        ->GetGameObject()
        .GetComponent<engine::ui::Button>()
        ->onClick.AddListener([&] { ++others; });
    // Sends a press and a release at the centre of the rectangle through the event system instead
    // of calling onClick. What lies on top at that point therefore decides who receives the tap.
    auto tap = [&](engine::ui::RectTransform& r)
    {
        const auto c = r.WorldRect();
        const engine::render::Vector2 at{c.x + c.width / 2, c.y + c.height / 2};
        h->Events().PointerDown(0, at);
        h->Events().PointerUp(0, at);
    };
    // Both buttons have a listener, so a tap that leaked past the mask would be counted in others.
    tap(*root.Find("guide/elsewhere")->GetGameObject().GetComponent<engine::ui::RectTransform>());
    tap(*hint);
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(others, 0) << "the catcher absorbs taps beside the target";
}

}  // namespace
}  // namespace dm::tests
