/*
 * Checks how a tabbed window makes, switches, hides and destroys its pages, and how a tab strip
 * selects. The test pages append their life-cycle calls, with their type number, to one shared
 * trace, so the order of calls is compared as a plain list of strings. The fixture opens a window
 * built from in-memory panels, and the tests switch pages through Open. Where only later calls
 * matter, a test empties the trace just before them.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/window/ILMutexMgrUI.h"
#include "lobby/base/window/TabBox.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/support/TestContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::UI::ILMutexFragment;
using Quillmere::UI::ILMutexMgrUI;
using Quillmere::UI::TabBox;
using Quillmere::UI::TabBoxData;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// The list lives as long as the process, so SetUp has to clear it or a test would see the calls of
// the one before.
std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

// Enter, Close and Destroy write to the trace before calling the base, so anything the base call
// sets off is listed after them.
class Page : public ILMutexFragment
{
public:
    int value = 0;  // state a page keeps while its window lives
    void Init(Quillmere::UI::BaseWindow*) override { Trace().push_back("init " + std::to_string(_type)); }
    void Enter() override
    {
        Trace().push_back("enter " + std::to_string(_type));
        ILMutexFragment::Enter();
    }
    void Close() override
    {
        Trace().push_back("close " + std::to_string(_type));
        ILMutexFragment::Close();
    }
    void Destroy() override
    {
        Trace().push_back("destroy " + std::to_string(_type));
        ILMutexFragment::Destroy();
    }
};

// Pages 1 and 2 have panels; 3 has a panel name that loads nothing; 9 is in neither map.
class Pages : public ILMutexMgrUI
{
public:
    // Fills the inherited map first and then leaves the choice to the base class. GetModuleName
    // does the same with the panel names.
    ILMutexFragment::Factory GetModuleClassType() override
    {
        moduleClassTypes =
            std::map<int, ILMutexFragment::Factory>{{1, [] { return std::make_shared<Page>(); }},
                                                    {2, [] { return std::make_shared<Page>(); }},
                                                    {3, [] { return std::make_shared<Page>(); }}};
        return ILMutexMgrUI::GetModuleClassType();
    }
    std::optional<std::string> GetModuleName() override
    {
        moduleNames = std::map<int, std::string>{{1, "Test/PageA"}, {2, "Test/PageB"}, {3, "Test/None"}};
        return ILMutexMgrUI::GetModuleName();
    }
    void Open(int type) { OpenModule(type, &GetRoot()->GetTransform()); }
    Page* PageOf(int type)
    {
        // The contains test comes first because operator[] would insert an empty entry for a
        // missing type. The static cast holds because the factories above make nothing but Page.
        return modulePool.contains(type) ? static_cast<Page*>(modulePool[type].get()) : nullptr;
    }
};

class Tabs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Trace().clear();
        h.DefineWindow<Pages>("Pages", ILMutexMgrUI::kClassName);
        WindowManager::OpenWindow("Test/Pages");
        pages = dynamic_cast<Pages*>(
            WindowManager::GetWindowCacheByName(WindowType::Window, "Test/Pages")->ILWin.get());
        ASSERT_NE(pages, nullptr);
    }

    LogCapture logs;
    // Must stand above the harness, which is constructed from its root; members are built in this
    // order and destroyed in reverse.
    TestContent content{{{"Test/Pages", TestContent::Panel("Pages")},
                         {"Test/PageA", TestContent::Panel("PageA")},
                         {"Test/PageB", TestContent::Panel("PageB")}}};
    LobbyHarness h{content.Root()};
    Pages* pages = nullptr;
};

// Coming back to page 1 adds "close 2" and "enter 1" but no second "init 1", and the value 7 set
// before the switch is still there. Two entries in moduleList confirm that two pages were made for
// four calls.
TEST_F(Tabs, PagesAreMadeOnceAndKeepTheirStateAcrossSwitches)
{
    pages->Open(1);
    pages->PageOf(1)->value = 7;
    pages->Open(2);
    pages->Open(1);
    pages->Open(1);  // already active: nothing
    EXPECT_EQ(Trace(), (std::vector<std::string>{"init 1", "enter 1", "close 1", "init 2", "enter 2",
                                                 "close 2", "enter 1"}));
    EXPECT_EQ(pages->PageOf(1)->value, 7);
    EXPECT_EQ(pages->moduleList.size(), 2u);
    EXPECT_TRUE(pages->PageOf(1)->root->ActiveSelf());
    EXPECT_FALSE(pages->PageOf(2)->root->ActiveSelf());
}

TEST_F(Tabs, HidingTheWindowLeavesNoPageActiveSoTheSameTypeShowsAgain)
{
    pages->Open(2);
    WindowManager::CloseWindow("Test/Pages", WindowType::Window, false);
    // Were type 2 still the active one, the later Open(2) would be taken as already open and the
    // trace would stay empty.
    EXPECT_EQ(pages->_activeMType, ILMutexMgrUI::NONE);
    WindowManager::OpenWindow("Test/Pages");
    Trace().clear();
    pages->Open(2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"enter 2"}));
}

// Pages are made in the order 2, 1, 3 and destroyed as 3, 1, 2. Only page 3 is closed first, since
// the other two were closed when their successors opened.
TEST_F(Tabs, DestroyingTheWindowDestroysItsPagesLastMadeFirst)
{
    pages->Open(2);
    pages->Open(1);
    pages->Open(3);
    Trace().clear();
    WindowManager::DestroyWindowByName("Test/Pages");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"close 3", "destroy 3", "destroy 1", "destroy 2"}));
}

TEST_F(Tabs, ATypeWithoutAPanelOrAClassNeverShows)
{
    pages->Open(3);
    // The page object is made and stays in the pool even though its panel did not load; IsInit is
    // what tells the two states apart.
    ASSERT_NE(pages->PageOf(3), nullptr);
    EXPECT_FALSE(pages->PageOf(3)->IsInit());
    pages->Open(1);
    Trace().clear();
    pages->Open(3);
    // Switching to a page without a panel still closes the one in view, so afterwards no page is
    // showing.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"close 1"})) << "neither shown nor made again";
    pages->Open(9);
    EXPECT_EQ(pages->PageOf(9), nullptr);
}

TEST_F(Tabs, ATabStripSelectsByClickAndIgnoresTheSelectedTab)
{
    auto& parent = pages->GetRoot()->GetTransform();
    // The panel's root has "okbtn" and "label": two tabs over them, the first with a button.
    std::vector<TabBoxData> rows{TabBoxData{"", "", {1, 0, 0, 1}, {0, 0, 1, 1}, "MENU_OK"},
                                 TabBoxData{"", "", {1, 0, 0, 1}, {0, 0, 1, 1}, "MENU_CANCEK"}};
    TabBox box;
    std::vector<int> clicked;
    box.Init(&parent, rows, [&](int index) { clicked.push_back(index); });
    ASSERT_EQ(box.gameObjects.size(), 2u);
    box.SetTabSelect(rows);
    box.OnClick(0, [&](int index) { clicked.push_back(index); });
    EXPECT_TRUE(clicked.empty()) << "the selected tab";
    box.OnClick(1, [&](int index) { clicked.push_back(index); });
    EXPECT_EQ(clicked, (std::vector<int>{1}));
    EXPECT_EQ(box.selectIndex, 1);
    // Of the row's two colours the first has red 1 and the second red 0, so the red part tells
    // which one was applied.
    const auto* selectedLabel = box.gameObjects[1]->GetComponent<engine::ui::Text>();
    ASSERT_NE(selectedLabel, nullptr);
    EXPECT_EQ(selectedLabel->color.r, 1.0f);
    box.Destory();
    EXPECT_TRUE(rows.empty()) << "the owner's list is emptied";
    EXPECT_EQ(box.selectIndex, 0);
}

TEST_F(Tabs, AStripOfMoreRowsThanTabsMakesTheRestFromItsTemplate)
{
    auto& parent = pages->GetRoot()->GetTransform();
    // Four rows over a panel that already has two children: the first two tabs are taken from the
    // panel and the other two are made from the template, which gives four children.
    std::vector<TabBoxData> rows(4);
    TabBox box;
    box.tabTemplate = "Test/PageA";
    box.Init(&parent, rows, {});
    EXPECT_EQ(parent.Children().size(), 4u);
    TabBox bare;
    // The same parent now has four children, so the fifth row finds none. Its slot exists in
    // gameObjects but stays null, and users of the list have to allow for that.
    std::vector<TabBoxData> more(5);
    bare.Init(&parent, more, {});
    EXPECT_FALSE(bare.gameObjects[4]) << "no template, no tab";
}

}  // namespace
}  // namespace dm::tests
