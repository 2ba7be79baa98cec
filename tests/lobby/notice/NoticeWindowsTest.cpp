/*
 * Runs the notice windows in a headless lobby: the daily popup, the notice page, and the
 * maintenance and server dialogs. Opening a notice sends a read mark through the in-process
 * gateway, and the tests echo an answer back to see badges and tabs change. Frames must be run
 * after an action before its effect on a window is checked. Several tests also save pictures in
 * English and Chinese. Time comes from a global that tests move forward to let notices expire.
 */
#include "engine/platform/UrlOpener.h"
#include "engine/scene/GameObject.h"

#include "core/storage/LocalData.h"
#include "core/time/TimeTool.h"
#include "core/util/UtilText.h"

#include "ui/system/ReddotManager.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/window/ILMutexMgrUI.h"
#include "lobby/notice/ILNoticeMaintenanceUI.h"
#include "lobby/notice/ILNoticeServerInfoUI.h"
#include "lobby/notice/ILNoticeSystem.h"
#include "lobby/notice/ILNoticeUI.h"
#include "lobby/player/ILDeviceAccess.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::lobby::InProcessGateway;
using Drakmoor2::Tools::TimeTool;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILNoticePopupUI;
using Quillmere::UI::ILNoticeSystem;

// 2026-03-18 12:00 UTC: the welcome notice (1, order 2) and the sale (4, order 1, ends 20 March) pop up.
constexpr std::int64_t kMarch18 = 1'773'835'200'000;
// Four days after kMarch18 (345,600,000 ms), hence past the sale's end but still within the
// welcome notice.
constexpr std::int64_t kMarch22 = 1'774'180'800'000;
std::int64_t g_now = kMarch18;
std::int64_t Now()
{
    return g_now;
}

const std::string kPopup(ILNoticePopupUI::UINAME);

/// The activity window's part the page needs: an owner whose active type is the page's.
class NoticePages : public Quillmere::UI::ILMutexMgrUI
{
};

class NoticeWindows : public ::testing::Test
{
protected:
    // Sets the clock back on every start, since tests move it. Storage path and clock come before
    // Init, because the stored popup days and the notices still open depend on them.
    NoticeWindows()
    {
        std::filesystem::create_directories(folder_);
        Quillmere::Core::LocalData::SetPersistentDataPath(folder_);
        g_now = kMarch18;
        TimeTool::SetUtcSource(&Now);
        TimeTool::setServerMillisec(0);
        logs_.SilenceAll();
        Quillmere::UI::ReddotManager::Init();
        ILNoticeSystem::Instance()->Init();
    }
    // Windows are shut down first, so none is still open when the notices it lists are dropped.
    // The browser binding is cleared here too, which also covers a test that stops early at a
    // failed assertion.
    ~NoticeWindows() override
    {
        Quillmere::UI::WindowManager::Shutdown();
        Quillmere::UI::ReddotManager::Reset();
        ILNoticeSystem::Instance()->Destroy();
        TimeTool::SetUtcSource(nullptr);
        Quillmere::UI::ILDeviceAccess::Bind({});
        std::filesystem::remove_all(folder_);
    }

    // Returns null when the window is not shown or is of another type, so callers must check it.
    // The window keeps ownership of the result.
    ILNoticePopupUI* OpenPopup()
    {
        EXPECT_TRUE(harness_.Driver().Open(kPopup));
        harness_.RunFrames(30);
        auto* window = harness_.Driver().FindShown(kPopup);
        return window != nullptr ? dynamic_cast<ILNoticePopupUI*>(window->ILWin.get()) : nullptr;
    }
    std::string Label(const std::string& path)
    {
        harness_.Ui().Rebuild();
        return harness_.Driver().ReadLabel(kPopup, "root/" + path).value_or("<none>");
    }
    // Answers every read mark sent so far, as the server would.
    void AnswerReadMarks()
    {
        gateway_.Pump();
        for (const auto& sent : SignRequests())
        {
            Msg::GCxBulletinSignRequest request;
            ASSERT_TRUE(InProcessGateway::ReadBody(sent, request));
            // The answer repeats the type and id of the request, which is how the system learns
            // which notice was read.
            Msg::GCxBulletinSignResponse answer;
            answer.SetType(request.Type());
            answer.SetBulletinId(request.BulletinId());
            gateway_.Answer(sent, ILMessageID::GCxBulletinSignResponse, answer);
        }
        harness_.RunFrames(5);
    }
    std::vector<InProcessGateway::Raw> SignRequests() const
    {
        std::vector<InProcessGateway::Raw> found;
        // A copy of the gateway's record, so moving entries out of it leaves the original
        // untouched.
        auto all = gateway_.Requests();
        for (auto& raw : all)
        {
            if (raw.MessageType() == ILMessageID::GCxBulletinSignRequest)
            {
                found.push_back(std::move(raw));
            }
        }
        return found;
    }
    // Returns the ids in sending order. Reading does not use the requests up: the same ids come
    // back on the next call until ClearRequests is called, so tests clear between steps.
    std::vector<std::int32_t> MarksSent()
    {
        gateway_.Pump();
        std::vector<std::int32_t> ids;
        for (const auto& sent : SignRequests())
        {
            Msg::GCxBulletinSignRequest request;
            EXPECT_TRUE(InProcessGateway::ReadBody(sent, request));
            EXPECT_EQ(request.Type(), 0);
            ids.push_back(request.BulletinId());
        }
        return ids;
    }
    // True only if the object and all its parents are active. Null counts as not visible.
    static bool Visible(dm::engine::scene::GameObject* obj)
    {
        return obj != nullptr && obj->ActiveInHierarchy();
    }
    // Saves a picture for people to look at. The test checks only that it could be written, not
    // what it shows.
    void Picture(const std::string& name)
    {
        harness_.RunFrames(2);
        std::string error;
        const auto folder = std::filesystem::path(DM_NOTICE_PICTURES);
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(harness_.Snapshot(folder / (name + ".png"), error)) << error;
    }
    // The table has to be loaded before the language is selected. The two frames let open windows
    // take up the new texts.
    void Language(const std::string& code)
    {
        std::string error;
        ASSERT_TRUE(harness_.Terms().LoadTable(
            std::filesystem::path(DM_SOURCE_DIR) / "content/ui/Terms" / (code + ".json"), error))
            << error;
        harness_.Terms().SetLanguage(code);
        harness_.RunFrames(2);
    }

    dm::tests::TempFolder temp_{"dm-notice-windows"};
    std::filesystem::path folder_ = temp_ / "data";
    dm::tests::LogCapture logs_;
    dm::tests::LobbyHarness harness_;
    InProcessGateway gateway_;
};

TEST_F(NoticeWindows, ThePopupListsItsNoticesInOrderAndMarksEachReadOnce)
{
    ILNoticePopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Shown().size(), 2u);
    EXPECT_EQ(popup->Shown()[0]->ID, 4) << "the lower order first";
    EXPECT_EQ(popup->Shown()[1]->ID, 1);
    EXPECT_EQ(popup->SelectedTab(), 0);
    EXPECT_EQ(Label("title"), "Spring sale");
    EXPECT_EQ(Label("tabBox/tab0/Text"), "Spring sale");
    EXPECT_TRUE(Visible(popup->Badge(1))) << "unread";
    Picture("notice-popup-en");

    // Until the answer arrives each showing sends the mark again; then the badge goes.
    EXPECT_EQ(MarksSent().front(), 4);
    AnswerReadMarks();
    EXPECT_TRUE(ILNoticeSystem::Instance()->NoticeIsRead(4));
    EXPECT_FALSE(Visible(popup->Badge(0)));
    EXPECT_TRUE(Visible(popup->Badge(1)));
    // Forgets the marks for notice 4, so the next check sees only what the second tab sends.
    gateway_.ClearRequests();

    ASSERT_EQ(harness_.Driver().PressButton(kPopup, "root/tabBox/ILNoticeTab"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    EXPECT_EQ(popup->SelectedTab(), 1);
    EXPECT_EQ(Label("title"), "Welcome");
    // Exactly one mark, for notice 1: selecting the tab is what sends it.
    EXPECT_EQ(MarksSent(), (std::vector<std::int32_t>{1}));
    AnswerReadMarks();
    gateway_.ClearRequests();
    ASSERT_EQ(harness_.Driver().PressButton(kPopup, "root/tabBox/tab0"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    // Notice 4 was marked as read earlier and the record was cleared, so going back to its tab
    // must leave the list empty.
    EXPECT_TRUE(MarksSent().empty()) << "a read tab sends nothing";
    Language("zh-CN");
    ASSERT_EQ(harness_.Driver().PressButton(kPopup, "root/tabBox/ILNoticeTab"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    Picture("notice-popup-zh-CN");
}

TEST_F(NoticeWindows, ANoticeThatExpiresWhileShownLeavesWithItsTabAtTheNextReadChange)
{
    ILNoticePopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Shown().size(), 2u);
    // Moving the clock does not by itself change the open popup. The answered read mark below
    // makes it refresh its list, which drops notice 4 and leaves notice 1 selected.
    g_now = kMarch22;
    AnswerReadMarks();
    ASSERT_EQ(popup->Shown().size(), 1u);
    EXPECT_EQ(popup->Shown()[0]->ID, 1);
    EXPECT_EQ(Label("title"), "Welcome");
}

TEST_F(NoticeWindows, ThePopupOpensOnceADayForEachRole)
{
    EXPECT_TRUE(ILNoticePopupUI::OpenDaily(7));
    harness_.RunFrames(30);
    EXPECT_NE(harness_.Driver().FindShown(kPopup), nullptr);
    // Closes the popup before the second call, so the refusal comes from the stored day and not
    // from a window that is still open.
    ASSERT_EQ(harness_.Driver().PressButton(kPopup, "root/closebtn"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    harness_.RunFrames(30);
    EXPECT_FALSE(ILNoticePopupUI::OpenDaily(7)) << "seen today";
    EXPECT_TRUE(ILNoticeSystem::Instance()->PopupDue(8, kMarch18)) << "another role";
    // 86,400,000 ms is one day. The record for role 7 covers only the day it was made.
    EXPECT_TRUE(ILNoticeSystem::Instance()->PopupDue(7, kMarch18 + 86'400'000)) << "the next day";
    // Kept in "noticeLocal": a new start reads it back.
    ILNoticeSystem::Instance()->Destroy();
    // Destroy drops what is in memory, so the result for role 7 now comes from the stored file.
    ILNoticeSystem::Instance()->Init();
    EXPECT_FALSE(ILNoticeSystem::Instance()->PopupDue(7, kMarch18));
    g_now = 1'800'000'000'000;  // 2027: every sample notice is over
    ILNoticeSystem::Instance()->Destroy();
    ILNoticeSystem::Instance()->Init();
    // Role 9 has no record, so only the lack of an open popup notice can make this false. The
    // clock was moved before Init for that reason.
    EXPECT_FALSE(ILNoticeSystem::Instance()->PopupDue(9, g_now)) << "no pop-up notice open: nothing due";
}

TEST_F(NoticeWindows, ThePageShowsTheSelectedNoticeMarksItReadAndOpensOnlyWebLinks)
{
    dm::engine::platform::RecordingUrlOpener browser;
    Quillmere::UI::ILDeviceAccess::Bind({.browser = &browser});
    auto notices = ILNoticeSystem::Instance();
    const auto& pages = notices->GetNoticeIndexList(1);
    ASSERT_FALSE(pages.empty());
    notices->nowSelectNoticeIndex = 0;
    const ILNoticeCfg* selected = notices->GetNoticeData(0);
    ASSERT_NE(selected, nullptr);
    // Pages are stored under STEP_NOTICE plus the notice id, and the same sum serves as the
    // owner's active type below.
    const auto made = notices->NoticeUIClass().find(ILNoticeSystem::STEP_NOTICE + selected->ID);
    ASSERT_NE(made, notices->NoticeUIClass().end()) << "every page notice has its page";

    // The page stands in a dialog whose own content is put away, as the activity window would hold it.
    ASSERT_NE(OpenPopup(), nullptr);
    auto* host = harness_.Driver().FindShown(kPopup);
    ASSERT_NE(host, nullptr);
    auto* popup = dynamic_cast<ILNoticePopupUI*>(host->ILWin.get());
    popup->root->SetActive(false);
    gateway_.Pump();
    // Opening the popup sent a read mark of its own. It is pumped and cleared here, so that the
    // later check sees only the mark sent by the page.
    gateway_.ClearRequests();
    // Declared before the page, which receives it by reference, so it is destroyed after the page.
    NoticePages owner;
    owner._activeMType = ILNoticeSystem::STEP_NOTICE + selected->ID;
    auto page = Quillmere::UI::ILMutexFragment::OpenUI(
        std::string(Quillmere::UI::ILNoticeUI::UINAME), owner._activeMType, made->second,
        &host->windowRoot->GetGameObject().GetTransform(), owner);
    ASSERT_NE(page, nullptr);
    auto* notice = dynamic_cast<Quillmere::UI::ILNoticeUI*>(page.get());
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->title.Get(), nullptr);
    harness_.Ui().Rebuild();
    // The table holds a term key, so the title is compared with its translation in the current
    // language.
    EXPECT_EQ(notice->title->text, harness_.Terms().Translate(selected->noticeName));
    EXPECT_EQ(MarksSent(), (std::vector<std::int32_t>{selected->ID}));
    Picture("notice-page-en");
    Language("zh-CN");
    page->Enter();
    Picture("notice-page-zh-CN");

    struct Case
    {
        const char* link;
        bool opens;
    };
    // Plain http is refused along with the other schemes, and an empty link opens nothing.
    for (const Case c : {Case{"https://example.org/news", true}, Case{"http://example.org/news", false},
                         Case{"file:///etc/passwd", false}, Case{"intent://scan#Intent;end", false},
                         Case{"javascript:alert(1)", false}, Case{"", false}})
    {
        // The browser keeps every address it was given, so each case compares the count before and
        // after its own call.
        const std::size_t before = browser.Opened().size();
        Quillmere::UI::ILNoticeServerInfoUI::OpenLink(c.link);
        EXPECT_EQ(browser.Opened().size() > before, c.opens) << c.link;
    }
    // Ends the page while its owner and the host window still exist.
    page->Destroy();
}

// The log-in's two notices, filled as the road fills them, in each language.
TEST_F(NoticeWindows, TheMaintenanceAndServerNoticesArePicturedInBothLanguages)
{
    using Quillmere::UI::BaseWindow;
    using Quillmere::UI::TopDialogLayer;
    using Quillmere::UI::WindowManager;
    const std::string maintenance(Quillmere::UI::ILNoticeMaintenanceUI::UINAME);
    const std::string server(Quillmere::UI::ILNoticeServerInfoUI::UINAME);
    struct Case
    {
        const char* picture;
        // A code other than 0 selects the maintenance window and is passed on to it.
        std::int32_t code;  // 0: the server's notice
    };
    // Two languages with three cases each give six pictures, named like "notice-server-zh-CN".
    for (const char* code : {"en", "zh-CN"})
    {
        Language(code);
        for (const Case c :
             {Case{"notice-maintenance", 401}, Case{"notice-maintenance-tip", 10}, Case{"notice-server", 0}})
        {
            // Adds the picture's name to any failure in this round, since all rounds share the
            // same checks.
            SCOPED_TRACE(std::string(c.picture) + "-" + code);
            const std::string& name = c.code != 0 ? maintenance : server;
            WindowManager::OpenTopDialog(
                name, TopDialogLayer::SystemNotice,
                [&c](BaseWindow& record)
                {
                    if (auto ui =
                            std::dynamic_pointer_cast<Quillmere::UI::ILNoticeMaintenanceUI>(record.ILWin))
                    {
                        ui->ShowUI(c.code, "NOTICE_MAINTENANCE_TEXT", kMarch22);
                    }
                    if (auto ui =
                            std::dynamic_pointer_cast<Quillmere::UI::ILNoticeServerInfoUI>(record.ILWin))
                    {
                        ui->ShowUI(Util::FormatLocalizationWord("NOTICE_MAINTENANCE"),
                                   "NOTICE_MAINTENANCE_TEXT", {});
                    }
                });
            harness_.RunFrames(30);
            ASSERT_NE(harness_.Driver().FindShown(name), nullptr);
            Picture(std::string(c.picture) + "-" + code);
            WindowManager::CloseTopDialogByName(name);
            // Lets the dialog finish closing, because the next round may open a window of the same
            // name.
            harness_.RunFrames(30);
        }
    }
}

}  // namespace
