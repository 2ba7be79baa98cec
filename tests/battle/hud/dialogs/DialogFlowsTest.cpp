#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include "core/util/KeyValueRecords.h"

#include "battle/entity/VerifyInfo.h"
#include "battle/hud/core/HudServices.h"
#include "battle/hud/dialogs/DeathUI.h"
#include "battle/hud/dialogs/DropPartUI.h"
#include "battle/hud/dialogs/PauseUI.h"
#include "battle/hud/dialogs/RookiePeriodTipUI.h"
#include "battle/hud/dialogs/TutorialSafeUI.h"
#include "battle/hud/input/BattleTouchInput.h"
#include "battle/world/BattleManager.h"

#include "tests/battle/hud/support/HudMatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hud_test
{
namespace
{

using Quillmere::UI::DropPartUI;
using Quillmere::UI::HudDialog;
using Quillmere::UI::HudServices;
using Quillmere::UI::PauseUI;

// The sample tables' one part item, and an item that is no part.
constexpr std::int32_t kPart = 1008;
constexpr std::int32_t kNotAPart = 1001;

std::shared_ptr<GamePlay::VerifyInfo> Drop(std::vector<std::int32_t> items)
{
    auto info = std::make_shared<GamePlay::VerifyInfo>();
    for (const std::int32_t id : items)
    {
        info->items.push_back(std::make_shared<Quillmere::Core::IntIntKeyValue>(id, 1));
    }
    return info;
}

// Five parts show three at a time in the three slots; each that ends makes room for the next in the
// next slot (0, 1, 2, then 0, 1); entries that are no part, or no item at all, are skipped; the dialog
// closes when the last part ends, or at once when nothing was a part.
TEST(DropPartUI, ShowsThreePartsAtATimeSlotBySlot)
{
    struct Case
    {
        const char* name;
        std::vector<std::shared_ptr<GamePlay::VerifyInfo>> drops;
        std::vector<float> slots;  // the y of each part as it comes
    };
    const std::vector<Case> cases = {
        {"five parts",
         {Drop({kPart, kNotAPart}), Drop({kPart, kPart}), Drop({}), Drop({987654, kPart}), Drop({kPart})},
         {-135.0f, -360.0f, -585.0f, -135.0f, -360.0f}},
        {"no part", {Drop({kNotAPart}), Drop({})}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HudWindow w(MatchDefinition::Breakthrough);
        DropPartUI* opened = nullptr;
        HudDialog::Open<DropPartUI>(DropPartUI::UINAME,
                                    [&c, &opened](DropPartUI& ui)
                                    {
                                        opened = &ui;
                                        ui.SetUI(c.drops);
                                    });
        ASSERT_NE(opened, nullptr);
        std::vector<float> slots;
        int shownSoFar = 0;
        std::size_t mostShown = 0;
        int frames = 0;
        const std::string name(DropPartUI::UINAME);
        for (; frames < 900; ++frames)
        {
            // The controller lives while its dialog shows.
            DropPartUI* ui = w.Hud().Driver().FindShown(name) != nullptr ? opened : nullptr;
            if (ui == nullptr)
            {
                break;
            }
            mostShown = std::max(mostShown, ui->showinglist.size());
            // Views are pooled: the parts shown since the last frame are the newest entries.
            const std::size_t fresh = static_cast<std::size_t>(ui->showIndex - shownSoFar);
            for (std::size_t i = ui->showinglist.size() - std::min(fresh, ui->showinglist.size());
                 i < ui->showinglist.size(); ++i)
            {
                slots.push_back(ui->showinglist[i]->transf->anchoredPosition.y);
            }
            shownSoFar = ui->showIndex;
            w.Frames(1);
        }
        EXPECT_EQ(slots, c.slots);
        EXPECT_LE(mostShown, 3u);
        if (c.slots.empty())
        {
            EXPECT_LE(frames, 1);
        }
        else
        {
            // Two rounds of 3.35 s each.
            EXPECT_NEAR(frames / 60.0, 6.7, 0.2);
        }
    }
}

// Each toggle flips the volume between 1 and 0 through the settings and the checkmark with it; two
// toggles give back the first state.
TEST(PauseUI, TogglesTheSoundEffectsAndMusicBackAndForth)
{
    HudWindow w(MatchDefinition::Breakthrough);
    HudServices& services = HudServices::Current();
    std::vector<bool> sfxCalls, musicCalls;
    services.setSfxVolume = [&](bool on)
    {
        sfxCalls.push_back(on);
        services.Options().sfxVolume = on ? 1.0f : 0.0f;
    };
    services.setMusicVolume = [&](bool on)
    {
        musicCalls.push_back(on);
        services.Options().musicVolume = on ? 1.0f : 0.0f;
    };
    PauseUI* pause = nullptr;
    HudDialog::Open<PauseUI>(PauseUI::UINAME, [&pause](PauseUI& ui) { pause = &ui; });
    w.Frames(1);
    ASSERT_NE(pause, nullptr);
    const auto mark = [](ImageRe* image)
    { return image != nullptr && image->sprite ? image->sprite->name : ""; };
    EXPECT_NE(mark(pause->sfx_img.Get()).find("pause_mosic_on"), std::string::npos);
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(w.Hud().Press(PauseUI::UINAME, "root/btn_sfx"));
        EXPECT_EQ(services.Options().sfxVolume, i == 0 ? 0.0f : 1.0f);
        EXPECT_NE(mark(pause->sfx_img.Get()).find(i == 0 ? "pause_mosic_off" : "pause_mosic_on"),
                  std::string::npos);
    }
    ASSERT_TRUE(w.Hud().Press(PauseUI::UINAME, "root/btn_mosic"));
    EXPECT_EQ(services.Options().musicVolume, 0.0f);
    EXPECT_EQ(services.Options().sfxVolume, 1.0f);
    EXPECT_EQ(sfxCalls, (std::vector<bool>{false, true}));
    EXPECT_EQ(musicCalls, (std::vector<bool>{false}));
}

// The pause dialog's ways out are its buttons (and the battle closing it): a tap on its panel beside the
// buttons, or on the shade around it, leaves it open over the held battle.
TEST(PauseUI, ATapBesideItsButtonsKeepsItOpen)
{
    const struct
    {
        const char* name;
        float below;  // from the quit button's centre, in its heights
        float right;  // from its centre, in its widths
    } cases[] = {
        {"the panel under the quit button", 0.85f, 0.0f},
        {"the shade beside the panel", 0.0f, 1.2f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HudWindow w(MatchDefinition::Breakthrough);
        PauseUI* pause = nullptr;
        HudDialog::Open<PauseUI>(PauseUI::UINAME, [&pause](PauseUI& ui) { pause = &ui; });
        w.Frames(30);
        ASSERT_NE(pause, nullptr);
        ASSERT_NE(pause->quit_btn.Get(), nullptr);
        const auto* rect = pause->quit_btn->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const auto box = rect->WorldRect();
        const dm::engine::render::Vector2 at{box.Center().x + c.right * box.width,
                                             box.Center().y - c.below * box.height};
        using Quillmere::UI::TouchEvent;
        w.Hud().Touch({.kind = TouchEvent::Kind::Down, .pointerId = 0, .position = at, .time = 0.1});
        w.Hud().Touch({.kind = TouchEvent::Kind::Up, .pointerId = 0, .position = at, .time = 0.2});
        w.Frames(5);
        EXPECT_NE(w.Hud().Driver().FindShown(std::string(PauseUI::UINAME)), nullptr);
    }
}

}  // namespace
}  // namespace hud_test

namespace hud_test
{
namespace
{

using Quillmere::UI::DeathUI;

// The death dialog's candidates are the living team-mates (every other player without teams, where it
// also offers to leave); watching starts 0.8 s in at index 1 and each press moves on: 1, 2, 0.
TEST(DeathUI, WatchesTheTeamMatesInTurn)
{
    struct Case
    {
        const char* name;
        bool team;
        int bots;
        std::size_t candidates;
        bool quit;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"teams of four", true, 7, 3, false, {1, 2, 0}},
        {"no teams", false, 5, 5, true, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HudMatch match({.match = MatchDefinition::KingOfTheHill,
                        .team = c.team,
                        .seed = 7,
                        .bots = c.bots,
                        .maxSteps = 300});
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        DeathUI* death = nullptr;
        std::vector<int> watched;
        bool quitShown = false;
        std::size_t candidates = 0;
        double since = 0.0;
        match.Run(
            [&](std::int64_t)
            {
                if (death == nullptr)
                {
                    if (match.Window() == nullptr ||
                        !BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
                    {
                        return true;
                    }
                    HudDialog::Open<DeathUI>(DeathUI::UINAME, [&death](DeathUI& ui) { death = &ui; });
                    return death != nullptr;
                }
                since += static_cast<double>(HudServices::UnscaledDelta());
                if (death->watchlPlayer == nullptr)
                {
                    return since < 2.0;
                }
                if (watched.empty())
                {
                    EXPECT_GE(since, 0.75);
                    candidates = death->members.size();
                    quitShown = death->btn_quit->GetGameObject().ActiveInHierarchy();
                }
                if (watched.empty() || watched.back() != death->watchPlayerIndex)
                {
                    watched.push_back(death->watchPlayerIndex);
                    EXPECT_EQ(death->watchlPlayer,
                              death->members[static_cast<std::size_t>(death->watchPlayerIndex)]);
                    if (watched.size() < c.order.size())
                    {
                        death->OnClickSwitchWatchBtn();
                    }
                }
                return watched.size() < c.order.size();
            });
        EXPECT_EQ(candidates, c.candidates);
        EXPECT_EQ(quitShown, c.quit);
        EXPECT_EQ(watched, c.order);
    }
}

}  // namespace
}  // namespace hud_test

namespace hud_test
{
namespace
{

using Quillmere::UI::CompoundItemView;

// A treasure's stars: full rounds of the slots shine brighter, the rest of the count one step more.
TEST(CompoundItemView, DrawsTreasureStarsAcrossTheirSlots)
{
    struct Case
    {
        int stars;
        int slots;
        std::vector<std::string> sprites;
    };
    const Case cases[] = {
        {12, 5, {"stars03", "stars03", "stars02", "stars02", "stars02"}},
        {1, 5, {"stars02", "stars01", "stars01", "stars01", "stars01"}},
        {5, 5, {"stars02", "stars02", "stars02", "stars02", "stars02"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> sprites;
        for (int i = 0; i < c.slots; ++i)
        {
            sprites.push_back(CompoundItemView::StarSprite(i, c.stars, c.slots));
        }
        EXPECT_EQ(sprites, c.sprites) << c.stars << " stars";
    }
}

// One cell shown item after item, by type: the count only for what is counted, the part's level, the
// treasure's stars, and nothing left over from the item before.
TEST(CompoundItemView, ShowsEachItemTypeInTheSameCell)
{
    HudWindow w(MatchDefinition::Breakthrough);
    DropPartUI* drop = nullptr;
    HudDialog::Open<DropPartUI>(DropPartUI::UINAME,
                                [&drop](DropPartUI& ui)
                                {
                                    drop = &ui;
                                    ui.SetUI({Drop({kPart})});
                                });
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(drop->showinglist.size(), 1u);
    CompoundItemView& cell = *drop->showinglist[0]->itemview;
    const auto shown = [](auto* part)
    { return part != nullptr && part->GetGameObject().ActiveInHierarchy(); };
    struct Case
    {
        const char* name;
        std::int32_t item;
        std::int64_t count;
        const char* countText;  // none: no count shown
        bool level;
        bool stars;
    };
    const Case cases[] = {
        {"a resource of none", kNotAPart, 0, nullptr, false, false},
        {"a resource of one", kNotAPart, 1, "x1", false, false},
        {"a part", kPart, 5, nullptr, true, false},
        {"a powerup item", 1005, 7, nullptr, false, false},
        {"a treasure", 1009, 3, nullptr, false, true},
        {"a resource after the treasure", kNotAPart, 2, "x2", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cell.ShowItem(c.item, c.count, false);
        EXPECT_EQ(shown(cell.numtxt.Get()), c.countText != nullptr);
        if (c.countText != nullptr)
        {
            EXPECT_EQ(cell.numtxt->text, c.countText);
        }
        EXPECT_EQ(shown(cell.partLv.Get()), c.level);
        EXPECT_EQ(cell.star_parent.Get() != nullptr && cell.star_parent->ActiveInHierarchy(), c.stars);
    }
    EXPECT_EQ(CompoundItemView::CountText(150000).substr(0, 4), "x150");
}

}  // namespace
}  // namespace hud_test

namespace hud_test
{
namespace
{

using Quillmere::UI::RookiePeriodTipUI;
using Quillmere::UI::TutorialSafeUI;

// Each tap shows the next text; the tap on the last runs the callback once and closes.
TEST(TutorialSafeUI, StepsThroughItsTextsAndAnswersOnTheLastTap)
{
    struct Case
    {
        std::vector<std::string> keys;
    };
    const Case cases[] = {{{"ROOKIE_TIP_1", "ROOKIE_TIP_2", "HUD_TAP_TO_GO_ON"}}, {{"ROOKIE_TIP_1"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.keys.size()) + " texts");
        HudWindow w(MatchDefinition::BreakthroughTutorial);
        int done = 0;
        HudDialog::Open<TutorialSafeUI>(TutorialSafeUI::UINAME,
                                        [&](TutorialSafeUI& ui) { ui.ShowTip(c.keys, [&done] { ++done; }); });
        const std::string name(TutorialSafeUI::UINAME);
        for (std::size_t i = 0; i < c.keys.size(); ++i)
        {
            w.Frames(1);
            ASSERT_NE(w.Hud().Driver().FindShown(name), nullptr) << "text " << i;
            EXPECT_EQ(w.Hud().Driver().ReadLabel(name, "root/txt_tips"),
                      w.Hud().Terms().Translate(c.keys[i]));
            EXPECT_EQ(done, 0);
            EXPECT_TRUE(w.Hud().Press(TutorialSafeUI::UINAME, "root/background"));
        }
        w.Frames(1);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(w.Hud().Driver().FindShown(name), nullptr);
    }
}

// The arrow stands on the middle of the target's top edge, moved by the offsets; outside the rookie
// period nothing opens.
TEST(RookiePeriodTipUI, PointsAtTheTopMiddleOfItsTargetOnlyInTheRookiePeriod)
{
    HudWindow w(MatchDefinition::Breakthrough);
    const std::string name(RookiePeriodTipUI::UINAME);
    dm::engine::ui::RectTransform* anchor = w.Window().root.Get();
    ASSERT_NE(anchor, nullptr);
    RookiePeriodTipUI::Show(false, anchor, 0.0f, 0.0f);
    w.Frames(1);
    EXPECT_EQ(w.Hud().Driver().FindShown(name), nullptr);

    RookiePeriodTipUI* tip = nullptr;
    HudDialog::Open<RookiePeriodTipUI>(RookiePeriodTipUI::UINAME,
                                       [&tip](RookiePeriodTipUI& ui) { tip = &ui; });
    ASSERT_NE(tip, nullptr);
    w.Frames(1);
    // A target beside the arrow, in the same parent: pivot in the middle, 200 x 100 at (10, 20).
    auto& parent = tip->arrow->GetTransform().Parent()->GetGameObject();
    auto& target = w.Hud()
                       .World()
                       .CreateGameObject({.name = "target", .parent = &parent.GetTransform()})
                       .AddComponent<dm::engine::ui::RectTransform>();
    target.anchorMin = target.anchorMax = target.pivot = {0.5f, 0.5f};
    target.sizeDelta = {200.0f, 100.0f};
    target.anchoredPosition = {10.0f, 20.0f};
    w.Hud().Rebuild();
    w.Frames(1);
    tip->SetUI(target, 0.0f, 15.0f);
    EXPECT_NEAR(tip->arrow->anchoredPosition.x, 10.0f, 1e-3f);
    EXPECT_NEAR(tip->arrow->anchoredPosition.y, 85.0f, 1e-3f);
}

// Opened at a control of another window, as the result windows open it, the arrow lands on the control
// once the new tip is laid out (its first placement is made before the tip has any layout), following it
// while the control still moves into place (its dialog's opening animation); once the control stood still
// the tip stays where it is.
TEST(RookiePeriodTipUI, ANewTipStandsOnAControlOfAnotherWindow)
{
    HudWindow w(MatchDefinition::Breakthrough);
    auto* root = w.Window().root.Get();
    ASSERT_NE(root, nullptr);
    auto& target = w.Hud()
                       .World()
                       .CreateGameObject({.name = "target", .parent = &root->GetTransform()})
                       .AddComponent<dm::engine::ui::RectTransform>();
    target.anchorMin = target.anchorMax = target.pivot = {0.5f, 0.5f};
    target.sizeDelta = {200.0f, 100.0f};
    target.anchoredPosition = {300.0f, -200.0f};
    w.Hud().Rebuild();
    w.Frames(1);
    RookiePeriodTipUI::Show(true, &target, 0.0f, 0.0f);
    for (int i = 1; i <= 5; ++i)
    {
        const auto f = static_cast<float>(i);
        target.anchoredPosition = {300.0f - 100.0f * f, -200.0f + 70.0f * f};
        w.Frames(1);
    }
    w.Frames(2);
    const auto* window = Quillmere::UI::WindowManager::GetWindowCacheByName(
        Quillmere::UI::WindowType::Dialog, std::string(RookiePeriodTipUI::UINAME));
    ASSERT_NE(window, nullptr);
    auto tip = std::dynamic_pointer_cast<RookiePeriodTipUI>(window->SWin);
    ASSERT_NE(tip, nullptr);
    const auto arrow = tip->arrow->WorldRect();
    const auto at = target.WorldRect();
    EXPECT_NEAR(arrow.x + arrow.width / 2.0f, at.x + at.width / 2.0f, 1.0f) << "over the control's middle";
    EXPECT_NEAR(arrow.y, at.y + at.height, 1.0f) << "on its top edge";
    const auto placed = tip->arrow->anchoredPosition;
    target.anchoredPosition = {0.0f, 0.0f};
    w.Frames(2);
    EXPECT_EQ(tip->arrow->anchoredPosition.x, placed.x) << "placed once it stood still";
    EXPECT_EQ(tip->arrow->anchoredPosition.y, placed.y);
    RookiePeriodTipUI::Close();
}

}  // namespace
}  // namespace hud_test
