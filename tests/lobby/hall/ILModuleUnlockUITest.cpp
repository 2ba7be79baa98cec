/*
 * Drives the module-unlock popup through the real window manager in a simulated lobby and checks
 * where its icon flies and when it closes. The fixture opens the dialog by name, lets the harness
 * run, and looks the window up again each time its state matters. The popup finds its target
 * through a static callback that the test installs, so that callback must be cleared between
 * tests. Simulated time moves only when the harness is run, and the closing checks depend on how
 * those runs add up.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "core/pools/ResourceGCManager.h"

#include "ui/windows/WindowManager.h"

#include "lobby/hall/ILGuide.h"
#include "lobby/hall/ILHallSystem.h"
#include "lobby/hall/ILModuleUnlockUI.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILRecords.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dm::tests
{
namespace
{

using Quillmere::UI::ILModuleUnlockUI;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

class ModuleUnlockPopup : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the harness and its objects still exist
    // while the static hooks are emptied and the windows shut down.
    void TearDown() override
    {
        ILModuleUnlockUI::flyTarget = {};
        Quillmere::UI::ILHallSystem::inHall = {};
        WindowManager::Shutdown();
        Quillmere::Core::ResourceGCManager::ClearAllModules();
    }
    ILModuleUnlockUI* Open()
    {
        WindowManager::OpenDialog(std::string(ILModuleUnlockUI::UINAME));
        h.RunSeconds(0.5);
        return Shown();
    }
    // Gives null when the window is not cached, is cached but inactive, or holds another window
    // class. A closed popup may therefore stay in the cache and still count as not shown.
    ILModuleUnlockUI* Shown() const
    {
        auto* window =
            WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(ILModuleUnlockUI::UINAME));
        return window != nullptr && window->Active() ? dynamic_cast<ILModuleUnlockUI*>(window->ILWin.get())
                                                     : nullptr;
    }

    // Declared before the harness, so it is destroyed after it and still exists while the harness
    // is torn down.
    LogCapture logs;
    LobbyHarness h;
};

TEST_F(ModuleUnlockPopup, TheIconFliesToTheCentreOfItsTarget)
{
    // With the third argument at zero the result moves by half the size: 10 + 100 / 2 = 60 and 20
    // + 60 / 2 = 50. At one half, the position is already the centre and stays as it is.
    const auto to = ILModuleUnlockUI::FlyDestination({10.0f, 20.0f}, {100.0f, 60.0f}, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(to.x, 60.0f);
    EXPECT_FLOAT_EQ(to.y, 50.0f);
    const auto centred = ILModuleUnlockUI::FlyDestination({10.0f, 20.0f}, {100.0f, 60.0f}, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(centred.x, 10.0f);
    EXPECT_FLOAT_EQ(centred.y, 20.0f);
}

TEST_F(ModuleUnlockPopup, ClosingFliesBurstsAndClosesAndWithoutAHallButtonClosesAtOnce)
{
    logs.SilenceAll();
    auto& target = h.World().CreateGameObject({.name = "btn_part", .parent = &h.UiRoot()});
    auto& rect = target.AddComponent<engine::ui::RectTransform>();
    rect.sizeDelta = {100.0f, 60.0f};
    // Only id 11 has a target. The static callback refers to an object of this test's world, so it
    // must not outlive the fixture.
    ILModuleUnlockUI::flyTarget = [&](int id) { return id == 11 ? &target.GetTransform() : nullptr; };
    ILModuleUnlockUI* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The step names the module's picture and its name, as the guide's module-unlock step does.
    ILGuideCfg row;
    row.uiParams = dm::tables::StringArray(std::vector<std::string>{"icon_match", "MODULE_MATCH", "11"});
    Quillmere::UI::ILGuide step;
    step.cfg = &row;
    popup->ShowModule(&step, 11);
    const auto* icon = popup->img_module_icon->GetGameObject().GetComponent<engine::ui::Image>();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->sprite, nullptr) << "the step's picture is shown";
    EXPECT_EQ(popup->txt_icon->text, "") << "no number stands in for the picture";
    for (const std::string language : {"en", "zh-CN"})
    {
        Picture(h, DM_GUIDE_PICTURES, "module-unlock", language);
    }
    // The back key never closes it.
    EXPECT_FALSE(popup->AbleCancelClose());
    // The panel's light plays and the burst waits, both one over the window.
    const int over = popup->windowRoot->sortingOrder + 1;
    ASSERT_NE(popup->pfx.Get(), nullptr);
    ASSERT_NE(popup->BoomEffect(), nullptr);
    EXPECT_TRUE(popup->pfx->IsPlaying());
    for (auto* effect : {popup->pfx.Get(), popup->BoomEffect()})
    {
        const auto* canvas = effect->GetGameObject().GetComponent<engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->sortingOrder, over);
    }

    popup->OnClickClose();
    EXPECT_TRUE(popup->Flying());
    EXPECT_TRUE(popup->icon_fly->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->go_unlock->ActiveSelf());
    // The runs add up from the close: at 0.3 s the icon is shrinking, at 0.75 s it is hidden and
    // the burst plays, and at 1.35 s the window is gone.
    h.RunSeconds(0.3);
    EXPECT_LT(popup->icon_fly->GetTransform().LocalScale().x, 1.0f);
    h.RunSeconds(0.45);
    EXPECT_FALSE(popup->icon_fly->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->fly_boom_pfx->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->BoomEffect()->IsPlaying());
    EXPECT_NE(Shown(), nullptr) << "the burst shows first";
    h.RunSeconds(0.6);
    EXPECT_EQ(Shown(), nullptr);

    // A module without a hall button: no flight.
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->go_unlock->ActiveSelf()) << "entering again starts from the unlock panel";
    // The callback is still installed but returns null for 99, so two frames are enough for the
    // close.
    popup->ShowModule(nullptr, 99);
    popup->OnClickClose();
    h.RunFrames(2);
    EXPECT_EQ(Shown(), nullptr);
}

}  // namespace
}  // namespace dm::tests
