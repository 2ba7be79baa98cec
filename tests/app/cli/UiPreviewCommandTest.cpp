/*
 * Checks that the ui-preview command draws a panel to a PNG and reports what it could not build,
 * and that the content's panels use only registered widget kinds. Most tests run the command and
 * judge its exit code, its output and the picture. The codes they expect are 0 for a panel without
 * problems, 1 for one drawn with problems and 2 for a command line that is refused. The test of
 * the kinds skips the command and loads the panels straight through PanelLoader.
 */
#include "engine/scene/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/PanelLoader.h"

#include "battle/hud/host/HudRegistry.h"

#include "tests/support/CommandRun.h"
#include "tests/support/GoldenPicture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

namespace fs = std::filesystem;

const fs::path kUi = fs::path(DM_CONTENT_DIR) / "ui";
const fs::path kGolden =
    fs::path(DM_SOURCE_DIR) / "tests" / "app" / "cli" / "golden" / "WidgetsSample_en_960x540.png";

// Both fonts must be there: other glyphs would change the picture without any change in the panel.
bool HaveSampleFonts()
{
    return fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") &&
           fs::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
}

TEST_F(ScratchFolder, TheSamplePanelLooksAsItDidWithinATolerance)
{
    if (!HaveSampleFonts())
    {
        GTEST_SKIP() << "the sample fonts (fonts-dejavu-core, fonts-noto-cjk) are not installed";
    }
    const fs::path png = root_ / "sample.png";
    const auto run = RunDrakmoor({"ui-preview", (kUi / "Samples" / "WidgetsSample.json").string(), "--png",
                                  png.string(), "--size", "960x540"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("0 problems"), std::string::npos) << run.out << run.err;
    // The exit code is asserted first, so a failed run cannot replace the golden picture. After an
    // update the test skips, since comparing the picture with its own copy would prove nothing.
    if (UpdateGolden(png, kGolden))
    {
        GTEST_SKIP() << "golden picture written to " << kGolden;
    }
    // Font versions move glyph edges a little; a missing or misplaced widget moves far more.
    EXPECT_TRUE(LooksLikeGolden(png, kGolden,
                                {.channels = 3, .pixelDelta = 48, .meanDelta = 2.0, .changedShare = 0.01}));
}

TEST_F(ScratchFolder, ThePreviewDrawsChineseAndSaysWhatItCouldNotBuild)
{
    // The sample in Chinese has a picture too, with no problem.
    const fs::path zh = root_ / "zh.png";
    auto run = RunDrakmoor({"ui-preview", (kUi / "Samples" / "WidgetsSample.json").string(), "--png",
                            zh.string(), "--size", "960x540", "--lang", "zh-CN"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("0 problems"), std::string::npos) << run.out << run.err;

    // A panel of bad parts: each stands in with a placeholder and is named once, and the panel fails
    // its check.
    const fs::path panel = root_ / "ui" / "Bad" / "BadPanel.json";
    fs::create_directories(panel.parent_path());
    fs::create_directories(root_ / "ui" / "Terms");
    // KNOWN is defined so that the child with the missing font has only that one problem;
    // NOT_A_TERM is left out on purpose.
    std::ofstream(root_ / "ui" / "Terms" / "en.json") << R"({"language": "en", "terms": {"KNOWN": "Known"}})";
    // Five children but four problems: the unknown kind, the sprite, the font and the term count
    // once each, while the unclosed tags in the last child are not a problem.
    std::ofstream(panel) << R"({"name": "Bad", "rect": {"stretch": true}, "children": [
        {"name": "what", "widgets": [{"kind": "NoSuchWidget"}]},
        {"name": "sprite", "widgets": [{"kind": "ImageRe", "sprite": "widgets/nothing"}]},
        {"name": "font", "widgets": [{"kind": "TextRe", "key": "KNOWN", "font": "NoSuchFont.ttf"}]},
        {"name": "term", "widgets": [{"kind": "TextRe", "key": "NOT_A_TERM"}]},
        {"name": "tags", "widgets": [{"kind": "TextRe", "text": "<b><i>open tags"}]}]})";
    run = RunDrakmoor(
        {"ui-preview", panel.string(), "--png", (root_ / "bad.png").string(), "--size", "320x200"});
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.out.find("4 problems"), std::string::npos) << run.out << run.err;
    // The count goes to stdout, the names of the bad parts to stderr.
    for (const char* named : {"NoSuchWidget", "widgets/nothing", "NoSuchFont.ttf", "NOT_A_TERM"})
    {
        EXPECT_NE(run.err.find(named), std::string::npos) << named << "\n" << run.err;
    }
    // The picture is written even though the command exits with 1.
    EXPECT_TRUE(fs::exists(root_ / "bad.png"));
}

// The preview and the client build panels with one registration of every widget kind: no panel of the
// content has a kind the preview would stand a placeholder in for (the lobby's dialog clips were the
// lobby's own once).
TEST(UiPreviewKinds, EveryKindThePanelsOfTheContentUseIsRegisteredForThePreview)
{
    // Registration comes before the first load, or the loader would not know the HUD's kinds and
    // would report them as unknown.
    Quillmere::UI::RegisterBattleHudWidgets();
    LogCapture log;  // the panels' services are not bound here: their complaints are not this test's
    log.SilenceAll();
    // Fonts and sprites are shared by all the loads and handed over by pointer, so they are
    // declared outside the loop and outlive each loader.
    engine::ui::FontLibrary fonts;
    engine::ui::SpriteLibrary sprites(kUi / "Atlases", false);
    std::size_t panels = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kUi))
    {
        // The generic form has forward slashes on every platform, which the prefix checks below
        // rely on; the same relative path is what the loader is given.
        const std::string rel = fs::relative(entry.path(), kUi).generic_string();
        // The JSON files under Atlases and Terms are not panels, so loading them would test
        // nothing here.
        if (!entry.is_regular_file() || entry.path().extension() != ".json" || rel.starts_with("Atlases/") ||
            rel.starts_with("Terms/"))
        {
            continue;
        }
        // A fresh world for each panel keeps one panel's objects away from the next.
        engine::scene::World world;
        engine::ui::PanelLoader loader(world, {kUi, &fonts, &sprites});
        const auto load = loader.Load(rel);
        ++panels;
        for (const std::string& e : load.errors)
        {
            // Only unknown kinds fail the test; other load errors are let pass because the panels'
            // services are not bound.
            EXPECT_EQ(e.find("unknown widget kind"), std::string::npos) << e;
        }
    }
    // Without a lower bound, a walk that found no panels would pass without checking anything.
    EXPECT_GT(panels, 100u);
}

TEST_F(ScratchFolder, BadPreviewCommandLinesAreRefusedClearly)
{
    struct Case
    {
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    const std::string panel = (kUi / "Samples" / "WidgetsSample.json").string();
    // This path lies in a folder that exists, so in the cases using it the PNG argument is not the
    // reason for the refusal.
    const std::string png = (root_ / "x.png").string();
    const std::vector<Case> cases{
        {{"ui-preview", (root_ / "none.json").string(), "--png", png}, 2, "none.json: no such file"},
        {{"ui-preview", panel, "--png", png, "--size", "big"}, 2, "--size"},
        {{"ui-preview", panel, "--png", png, "--size", "0x10"}, 2, "--size"},
        {{"ui-preview", panel, "--png", png, "--frames", "0"}, 2, "--frames"},
        {{"ui-preview", panel, "--png", (root_ / "no" / "such" / "dir" / "x.png").string()},
         2,
         "no such folder"},
    };
    for (const auto& c : cases)
    {
        const auto run = RunDrakmoor(c.args);
        // In the size, frames and folder cases the last argument is the bad value, so it tells
        // which case failed.
        EXPECT_EQ(run.code, c.code) << c.args.back() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace dm::tests
