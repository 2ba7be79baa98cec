/*
 * Opens four system screens in turn, each in its own window harness, saves the frame as a PNG
 * under DM_PREVIEW_DIR and compares two of its pixels. A table row supplies the file name, the
 * call that opens the screen and the point to probe. The loop then runs show, half a second of
 * frames, the snapshot and the pixel check, in that order, because the check reads the pixels of
 * the frame just drawn. English is set before any screen is built.
 */
#include "engine/scene/GameObject.h"

#include "core/util/GlobleDefine.h"

#include "ui/system/ExitGameUI.h"
#include "ui/system/HotfixLoadingUI.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "tests/ui/support/WindowHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace dm::tests
{
namespace
{

using Quillmere::UI::WindowManager;

// Renders each system screen as the window manager shows it, at 1920 x 1080, into the build tree's
// previews folder, and checks the screen is there in the pixels.
struct Screen
{
    const char* file;
    std::function<void(WindowHarness&)> show;
    float x;  ///< a point inside the screen's panel, as a fraction of the width and height
    float y;
};

TEST(SystemScreenPreviews, EachScreenRendersAt1920By1080)
{
    // A copy, taken before the switch, so the closing call still has the earlier language to set.
    const std::string language = Quillmere::Define::GlobleDefine::localOptions.language;
    Quillmere::Define::GlobleDefine::SetCurrentLanguage("English");
    const Screen screens[] = {
        {"MessageBoxUI.png",
         [](WindowHarness&)
         {
             Util::MessageBoxTwoBtn(
                 "The connection to the server was lost. Check your network and try again.", "TIPS", {});
         },
         0.5f, 0.5f},
        {"ExitGameUI.png",
         [](WindowHarness& h) { Quillmere::UI::ExitGameUI::Build(h.Templates(), &h.UiRoot())->Show(); }, 0.5f,
         0.5f},
        {"AlertUI.png",
         [](WindowHarness&)
         {
             Util::ShowAlert("Reward collected");
             Util::ShowAlert("Daily quest complete");
             Util::ShowAlert("Check your mail", Quillmere::Define::AlertType::Bottom);
         },
         0.5f, 0.83f},
        {"HotfixLoadingUI.png",
         [](WindowHarness&)
         {
             WindowManager::OpenWindowFromRes(
                 std::string(Quillmere::UI::HotfixLoadingUI::UINAME),
                 [](Quillmere::UI::BaseWindow& w)
                 {
                     auto* ui = dynamic_cast<Quillmere::UI::HotfixLoadingUI*>(w.SWin.get());
                     // The figures agree with each other: 15.0 of 25.0 MB is the 0.6 given as
                     // progress.
                     ui->SetProgress(0.6f);
                     ui->SetTip("Resource Download");
                     ui->SetProgressTip("15.0MB/25.0MB    1.2MB/s");
                     ui->ShowResourceNeedDownload({}, {}, 25);
                 });
         },
         0.5f, 0.5f},
    };
    const std::filesystem::path out(DM_PREVIEW_DIR);
    std::filesystem::create_directories(out);
    for (const Screen& s : screens)
    {
        // One harness per screen, so a picture holds nothing opened by the row before it.
        WindowHarness h(1920, 1080);
        s.show(h);
        h.RunSeconds(0.5);
        std::string error;
        // A failed snapshot ends the test here, since file_size throws when the file does not
        // exist.
        ASSERT_TRUE(h.Snapshot(out / s.file, error)) << s.file << ": " << error;
        EXPECT_TRUE(std::filesystem::file_size(out / s.file) > 0) << s.file;
        // The panel is drawn where the screen puts it: not the clear colour the frame starts from.
        const std::uint32_t pixel =
            h.Pixels().PixelAt(static_cast<int>(1920 * s.x), static_cast<int>(1080 * s.y));
        // The corner stands for the clear colour, so a screen checked here has to leave pixel (0,
        // 0) undrawn.
        const std::uint32_t clear = h.Pixels().PixelAt(0, 0);
        int difference = 0;
        // Sums the distance of the three upper bytes and leaves the lowest one out. Differences of
        // 10, 12 and 9 give 31 and pass; 10, 12 and 8 give 30 and fail.
        for (int shift : {24, 16, 8})
        {
            difference += std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                                   static_cast<int>((clear >> shift) & 0xFF));
        }
        EXPECT_GT(difference, 30) << s.file;
    }
    Quillmere::Define::GlobleDefine::SetCurrentLanguage(language);
}

}  // namespace
}  // namespace dm::tests
