/*
 * Sends presses, drags, moves and clicks into a small UI tree and checks which object receives
 * which event, and in what order. Each test builds a 1080 by 1920 harness, adds images to a tree
 * in its world and runs one frame before any input, because hit testing reads the entries that a
 * frame's rebuild leaves. Results are collected in counters, in string logs filled by listeners or
 * by a recording component, or read straight from the raycast list. The last test changes the tree
 * after that frame, to check that old entries are not used.
 */
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestTree.h"

namespace dm::tests
{
namespace
{

using engine::ui::PointerEventData;
using engine::ui::Vector2;

// Writes every event it gets, with the pointer id and delta.
class Recorder : public engine::scene::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler
{
public:
    std::vector<std::string> log;
    // Filled by drags alone, so entry n belongs to the nth "drag" in the log.
    std::vector<Vector2> deltas;
    void OnPointerDown(PointerEventData& e) override { log.push_back("down" + std::to_string(e.pointerId)); }
    void OnPointerUp(PointerEventData& e) override { log.push_back("up" + std::to_string(e.pointerId)); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override
    {
        log.push_back("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

TEST(EventSystem, ClickGoesToTheFrontMostButtonAndSkipsNonRaycastImages)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto make = [&](const std::string& name)
    {
        // All three get the same 300 by 300 rect in the middle of the screen, x 390 to 690 and y
        // 810 to 1110, so only their order and flags decide who is hit.
        auto& rt = tree.Add(name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
        rt.GetGameObject().AddComponent<engine::ui::Image>();
        return &rt.GetGameObject();
    };
    auto* back = make("back");
    auto* front = make("front");
    auto* overlay = make("overlay");  // drawn last, but not a raycast target
    overlay->GetComponent<engine::ui::Image>()->raycastTarget = false;
    int backClicks = 0;
    int frontClicks = 0;
    back->AddComponent<engine::ui::Button>().onClick.AddListener([&] { ++backClicks; });
    auto& frontButton = front->AddComponent<engine::ui::Button>();
    frontButton.onClick.AddListener([&] { ++frontClicks; });
    h.RunFrames(1);

    // Hits come front to back, and a later sibling lies in front of an earlier one.
    auto hits = h.Ui().RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->GetGameObject().Name(), "front");
    EXPECT_EQ(hits[1]->GetGameObject().Name(), "back");

    h.Click({540, 960});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    // A release off the button is no click; a switched-off button takes none.
    h.Press(0, {540, 960});
    // (10, 10) lies well outside the button's rect.
    h.Release(0, {10, 10});
    // The switched-off button still covers the one behind it: the click does not fall through, and
    // backClicks stays 0.
    frontButton.interactable = false;
    h.Click({540, 960});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
}

TEST(EventSystem, DragReportsDeltasPerPointerAfterTheThreshold)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto& area = tree.Add("area", nullptr, {0, 0}, {1, 1}, {}, {});
    area.GetGameObject().AddComponent<engine::ui::Image>();
    auto& rec = area.GetGameObject().AddComponent<Recorder>();
    h.RunFrames(1);

    h.Press(3, {100, 100});
    // Two steps over (40, 60) give (20, 30) each. The first delta is expected whole, with nothing
    // taken off for the threshold.
    h.Drag(3, {100, 100}, {140, 160}, 2);  // (20, 30) each
    h.Press(4, {500, 500});                // a second finger
    h.Release(3, {140, 160});
    h.Release(4, {500, 500});

    // The second finger never moves, so it gets a down and an up but no begin or end. For the
    // finger that dragged, the up comes before the end.
    std::vector<std::string> want{"down3", "begin", "drag", "drag", "down4", "up3", "end", "up4"};
    EXPECT_EQ(rec.log, want);
    ASSERT_EQ(rec.deltas.size(), 2u);
    EXPECT_EQ(rec.deltas[0], (Vector2{20, 30}));
    EXPECT_EQ(rec.deltas[1], (Vector2{20, 30}));
}

TEST(EventSystem, CanvasGroupThatBlocksNothingLetsPointersThrough)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto& under = tree.Add("under", nullptr, {0, 0}, {1, 1}, {}, {});
    under.GetGameObject().AddComponent<engine::ui::Image>();
    auto& over = tree.Add("over", nullptr, {0, 0}, {1, 1}, {}, {});
    over.GetGameObject().AddComponent<engine::ui::Image>();
    // The image itself is still a raycast target; the group alone takes it out of hit testing, so
    // the hit lands on the object behind.
    over.GetGameObject().AddComponent<engine::ui::CanvasGroup>().blocksRaycasts = false;
    h.RunFrames(1);
    EXPECT_EQ(h.Events().Hit({5, 5}), &under.GetGameObject());
}

TEST(EventSystem, HoverEntersAndExitsThroughAnEventTrigger)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto& rt = tree.Add("spot", nullptr, {0, 0}, {0, 0}, {50, 50}, {100, 100});
    rt.GetGameObject().AddComponent<engine::ui::Image>();
    auto& trigger = rt.GetGameObject().AddComponent<engine::ui::EventTrigger>();
    std::vector<std::string> log;
    trigger.Entry(engine::ui::EventTriggerType::PointerEnter)
        .AddListener([&](PointerEventData&) { log.push_back("enter"); });
    trigger.Entry(engine::ui::EventTriggerType::PointerExit)
        .AddListener([&](PointerEventData&) { log.push_back("exit"); });
    trigger.Entry(engine::ui::EventTriggerType::PointerClick)
        .AddListener([&](PointerEventData&) { log.push_back("click"); });
    h.RunFrames(1);
    // The moves go outside, inside, inside again and outside. The step from (50, 50) to (60, 60)
    // stays within the rect and must not log a second enter.
    h.Events().PointerMove(7, {500, 500});
    h.Events().PointerMove(7, {50, 50});
    h.Events().PointerMove(7, {60, 60});
    h.Events().PointerMove(7, {500, 500});
    // The pointer was outside before this, so the click brings an enter and an exit of its own,
    // the last three entries of the log.
    h.Click({50, 50}, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit", "enter", "click", "exit"}));
}

// A window torn down after the frame's rebuild (a log-out does it from a click) is neither drawn nor hit
// from the entries that rebuild left.
TEST(EventSystem, AGraphicDestroyedAfterTheRebuildIsNeitherDrawnNorHit)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto& kept = tree.Add("kept", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
    kept.GetGameObject().AddComponent<engine::ui::Image>();
    auto& gone = tree.Add("gone", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
    gone.GetGameObject().AddComponent<engine::ui::Image>();
    h.RunFrames(1);
    // Shows that both images could be hit before the removal; without this the check for one hit
    // would prove little.
    ASSERT_EQ(h.Ui().RaycastAll({540, 960}).size(), 2u);

    // No frame runs between this and the checks, so raycasting and drawing both meet the entries
    // made while the object was alive.
    h.World().DestroyImmediate(gone.GetGameObject());
    const auto hits = h.Ui().RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->GetGameObject().Name(), "kept");
    engine::render::DrawList frame;
    h.Ui().AppendDrawItems(frame);
    ASSERT_EQ(frame.Items().size(), 1u);
    EXPECT_EQ(frame.Items()[0].source, "kept");
}

}  // namespace
}  // namespace dm::tests
