/*
 * Checks ReddotManager, a static tree of counts keyed by integer ids, together with the pooled
 * badges that display them. The fixture registers two providers and builds the tree; the tests
 * then change counts with UpdateReddot and read them, their parents' sums and the queue of changed
 * roots. Publication is a separate step: a tick sends the queued roots through EventsManager,
 * where Published records them. The badge tests bind ids to plain UI objects and follow the pool's
 * size as badges are taken and returned.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"

#include "ui/system/ReddotManager.h"

#include "tests/support/LogCapture.h"
#include "tests/ui/support/WindowHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::UI::IReddot;
using Quillmere::UI::ReddotManager;
using Quillmere::UI::ReddotPositionMode;
using LogType = engine::platform::LogType;

// A provider with a fixed id list and event name. In these lists a parent's id is its child's
// without the last two digits: 11030101 lies under 110301, that under 1103, and that under 11.
class Provider : public IReddot
{
public:
    Provider(std::vector<int> ids, std::string event) : ids_(std::move(ids)), event_(std::move(event)) {}
    void Init() override { ++inits; }
    std::vector<int> GetTree() override { return ids_; }
    std::string GetEventName() override { return event_; }
    void Destroy() override {}
    // Lets a test see that setting up the manager initialises a provider exactly once.
    int inits = 0;

private:
    std::vector<int> ids_;
    std::string event_;
};

/// The roots published under one event, in order.
class Published
{
public:
    // Subscribes for the object's lifetime. Handler() is built anew for subscribing and for
    // unsubscribing, and both carry the same owner, this. The handler also captures this, so the
    // object must stay where it was constructed.
    explicit Published(std::string key) : key_(std::move(key)) { EventsManager::Subscrib(key_, Handler()); }
    ~Published() { EventsManager::UnSubscrib(key_, Handler()); }
    std::vector<int> roots;
    // Optional hook that runs inside the publication, which lets a test change counts while a pass
    // is under way.
    std::function<void()> onEvent;

private:
    EventsManager::EventHandler Handler()
    {
        return EventsManager::EventHandler::From(this,
                                                 [this](EventData& e)
                                                 {
                                                     // The root is recorded before the hook runs, so the
                                                     // hook already finds it in the list.
                                                     roots.push_back(e.intdata);
                                                     if (onEvent)
                                                     {
                                                         onEvent();
                                                     }
                                                 });
    }
    std::string key_;
};

class ReddotFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>();
        character = std::make_shared<Provider>(std::vector<int>{11, 1101, 1103, 110301, 11030101},
                                               "UpdateCharacterReddot");
        shop = std::make_shared<Provider>(std::vector<int>{21, 2101}, "UpdateShopReddot");
        // The manager's functions are static, so every test goes through the whole start again.
        // Providers are registered before CreateTree because the tree is made from their ids.
        ReddotManager::Init();
        ReddotManager::RegisterIReddot({character, shop});
        ReddotManager::CreateTree();
    }
    void TearDown() override { h.reset(); }

    // Makes a bare node under the UI root for a badge to hang on. It has a RectTransform but no
    // button component, so a registered badge is its first child.
    engine::scene::Transform& Button(const std::string& name)
    {
        auto& go = h->World().CreateGameObject({.name = name, .parent = &h->UiRoot()});
        go.AddComponent<engine::ui::RectTransform>();
        return go.GetTransform();
    }

    std::unique_ptr<WindowHarness> h;
    std::shared_ptr<Provider> character;
    std::shared_ptr<Provider> shop;
};

// Follows sums up a branch and then the queue through two ticks. With 1101 at 2 and 11030101 at 3,
// the 3 climbs through 110301 and 1103, and root 11 becomes 2 + 3 = 5.
TEST_F(ReddotFixture, AFourLevelTreeUpdatesEveryParentAndPublishesEachRootOncePerPass)
{
    Published characterEvents("UpdateCharacterReddot");
    Published shopEvents("UpdateShopReddot");
    EXPECT_EQ(character->inits, 1);
    ReddotManager::UpdateReddot(1101, 2);
    ReddotManager::UpdateReddot(11030101, 3);
    EXPECT_EQ(ReddotManager::GetReddotNum(110301), 3);
    EXPECT_EQ(ReddotManager::GetReddotNum(1103), 3);
    EXPECT_EQ(ReddotManager::GetReddotNum(11), 5);
    // Replaces the 2 rather than adding to it, so root 11 goes to 4 + 3 = 7.
    ReddotManager::UpdateReddot(1101, 4);
    ReddotManager::UpdateReddot(2101, 1);
    EXPECT_EQ(ReddotManager::GetReddotNum(11), 7);
    // Root 11 has changed three times but is queued once, ahead of 21, which changed later.
    EXPECT_EQ(ReddotManager::PendingRoots(), (std::vector<int>{11, 21}));

    // The one-second ticker publishes each changed root once, with its id.
    h->RunSeconds(1.05);
    EXPECT_EQ(characterEvents.roots, (std::vector<int>{11}));
    EXPECT_EQ(shopEvents.roots, (std::vector<int>{21}));
    // A further second without changes publishes nothing: the first pass emptied the queue.
    h->RunSeconds(1.05);
    EXPECT_EQ(characterEvents.roots.size(), 1u);
}

TEST_F(ReddotFixture, CountsThatDoNotChangeQueueNothingAndChildrenOverwriteTheirParent)
{
    // The count is 0 already, so this is no change and its root is not queued.
    ReddotManager::UpdateReddot(1101, 0);
    ReddotManager::UpdateReddot(99, 5);  // not registered
    EXPECT_TRUE(ReddotManager::PendingRoots().empty());
    EXPECT_EQ(ReddotManager::GetReddotNum(99), 0);
    EXPECT_FALSE(ReddotManager::GetReddotState(99));
    ReddotManager::UpdateReddot(1103, 9);  // set on a parent directly
    EXPECT_EQ(ReddotManager::GetReddotNum(11), 9);
    // A child's change recomputes its parent from the children, so the 9 set directly on 1103 is
    // lost. 1103 becomes 1, and 11 becomes 0 + 1 = 1.
    ReddotManager::UpdateReddot(110301, 1);
    EXPECT_EQ(ReddotManager::GetReddotNum(1103), 1);
    EXPECT_EQ(ReddotManager::GetReddotNum(11), 1);
}

TEST_F(ReddotFixture, ARootQueuedDuringAPublicationPassWaitsForTheNextPass)
{
    Published characterEvents("UpdateCharacterReddot");
    Published shopEvents("UpdateShopReddot");
    // Runs while root 11 is being published and queues root 21 in the middle of the pass.
    characterEvents.onEvent = [] { ReddotManager::UpdateReddot(2101, 7); };
    ReddotManager::UpdateReddot(1101, 1);
    // Ticks by direct call, so exactly one pass runs between the checks, with no dependence on
    // elapsed time.
    ReddotManager::SecondTick();
    EXPECT_EQ(characterEvents.roots, (std::vector<int>{11}));
    EXPECT_TRUE(shopEvents.roots.empty());
    EXPECT_EQ(ReddotManager::PendingRoots(), (std::vector<int>{21}));
    ReddotManager::SecondTick();
    EXPECT_EQ(shopEvents.roots, (std::vector<int>{21}));
}

TEST_F(ReddotFixture, BoundBadgesShowTheirCountAndADoubleReturnIsRefused)
{
    auto& button = Button("heroBtn");
    ReddotManager::RegisterAndUpdateShow(1101, &button, ReddotPositionMode::GreenButton);
    auto* badge = button.GetChild(0);
    ASSERT_NE(badge, nullptr);
    // Registering attaches the badge at once, even with nothing to show; a count of 0 only leaves
    // it inactive.
    EXPECT_FALSE(badge->GetGameObject().ActiveSelf()) << "count 0";
    auto* rect = badge->GetGameObject().GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(rect->anchorMin.x, 1.0f);
    EXPECT_EQ(rect->anchoredPosition.y, -7.0f);

    // One call of UpdateReddotShow and its result. A null text means the label is not checked, and
    // the scale is compared only when the badge is shown.
    struct Case
    {
        int count;
        bool number;
        bool forceHide;
        bool shown;
        const char* text;
        float scale;
    };
    // 99 is the largest count written out; 100 turns into three dots. A badge with a number has
    // scale 2.0, a plain one 0.8. The last two rows hide the badge, one by force despite a count
    // of 3, the other because the count is 0.
    const Case cases[] = {{99, true, false, true, "99", 2.0f},
                          {100, true, false, true, "\u00B7\u00B7\u00B7", 2.0f},
                          {3, false, false, true, nullptr, 0.8f},
                          {3, true, true, false, nullptr, 0.8f},
                          {0, true, false, false, nullptr, 0.8f}};
    for (const Case& c : cases)
    {
        // The count goes in first, as UpdateReddotShow is passed only the id and the display
        // flags.
        ReddotManager::UpdateReddot(1101, c.count);
        ReddotManager::UpdateReddotShow(1101, c.number, c.forceHide);
        EXPECT_EQ(badge->GetGameObject().ActiveSelf(), c.shown) << c.count;
        auto* num = badge->Find("num");
        if (c.text != nullptr)
        {
            EXPECT_TRUE(num->GetGameObject().ActiveSelf());
            EXPECT_EQ(num->GetGameObject().GetComponent<engine::ui::Text>()->text, c.text);
        }
        if (c.shown)
        {
            EXPECT_FLOAT_EQ(badge->LocalScale().x, c.scale) << c.count;
        }
    }

    // Compared as a difference, so the check does not depend on how many badges the pool starts
    // with.
    const std::size_t pooled = ReddotManager::PoolCount();
    ReddotManager::UnRegister(1101);
    EXPECT_EQ(ReddotManager::PoolCount(), pooled + 1);
    LogCapture log;
    log.Expect(LogType::Error, "is in the pool already");
    // The badge went back through UnRegister just above, so this second return must log the error
    // and leave the pool's size alone. Accepting it would list one badge twice and hand it to two
    // owners.
    ReddotManager::Recycle(&badge->GetGameObject());
    EXPECT_EQ(ReddotManager::PoolCount(), pooled + 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "is in the pool already"));
    // Handed out once, it serves one owner: the next two takes give two different badges.
    auto* first = ReddotManager::Get(&button);
    auto* second = ReddotManager::Get(&button);
    EXPECT_NE(first, second);
}

TEST_F(ReddotFixture, RegisteringAnIdAgainReturnsItsOldBadgeAndAnEmptyPoolMakesNewOnes)
{
    auto& a = Button("a");
    auto& b = Button("b");
    EXPECT_EQ(ReddotManager::PoolCount(), 16u);
    ReddotManager::Register(2101, &a, 10.0f, 20.0f);
    // Moving 2101 to b returns the badge from a and takes one for b. The net cost is a single
    // badge, 16 to 15.
    ReddotManager::Register(2101, &b, ReddotPositionMode::GreenButton);
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_EQ(b.ChildCount(), 1u);
    EXPECT_EQ(ReddotManager::PoolCount(), 15u);
    std::vector<engine::scene::GameObject*> taken;
    // Sixteen takes from a pool of 15: the last one finds it empty and gets a clone.
    for (int i = 0; i < 16; ++i)
    {
        taken.push_back(ReddotManager::Get(&a, engine::scene::Vector2{1.0f, 2.0f}));
    }
    EXPECT_EQ(ReddotManager::PoolCount(), 0u);
    EXPECT_NE(taken.back(), nullptr) << "cloned when the pool ran dry";
    ReddotManager::Recycle(&taken);
    // All sixteen come back, the clone included, while the badge on b stays out. The pool
    // therefore holds 16 of 17 badges.
    EXPECT_EQ(ReddotManager::PoolCount(), 16u);

    LogCapture log;
    log.SilenceAll();
    // A null parent is reported as an error, while showing an id that was never registered gives
    // only an ordinary log line.
    ReddotManager::Register(11, nullptr, ReddotPositionMode::GreenButton);
    EXPECT_TRUE(log.Contains(LogType::Error, "红点父级为空 检查!!! 类型为 11"));
    ReddotManager::UpdateReddotShow(12, false, false);
    EXPECT_TRUE(log.Contains(LogType::Log, "红点 更新失败 没有注册 ReddotType.12"));
}

TEST_F(ReddotFixture, DestroyThenACleanStartRebuildsTheTreeAndKeepsTheBadges)
{
    ReddotManager::UpdateReddot(1101, 4);
    ReddotManager::Destroy();
    EXPECT_EQ(ReddotManager::GetReddotNum(11), 0);
    ReddotManager::Init();
    // Only one provider this time, so the new tree is built from a different set than the one
    // destroyed.
    ReddotManager::RegisterIReddot({character});
    ReddotManager::CreateTree();
    EXPECT_EQ(ReddotManager::GetReddotNum(1101), 0);
    EXPECT_EQ(ReddotManager::PoolCount(), 16u);
    // 1 master and 16 pooled badges make 17. A second Init that filled the pool again would raise
    // this number.
    EXPECT_EQ(h->World().Find("Reddot")->GetTransform().ChildCount(), 17u) << "the master copy and the pool";
}

}  // namespace
}  // namespace dm::tests
