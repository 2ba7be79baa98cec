/*
 * Checks that a recycling list shows the rows its scroll position calls for, and that the scroll
 * view clips and drags them. ListFixture wires a scroll view, its content and the list together; a
 * test then sets the item count, moves the content, runs frames and reads rows and positions back.
 * The canvas reference equals the harness screen size, so the numbers in the tests are both pixels
 * and canvas units. With cells 100 high in a view 500 high, row i starts at offset i * 100.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <set>

#include "UiTestTree.h"

namespace dm::tests
{
namespace
{

struct ListFixture
{
    ListFixture() : tree(h.World())
    {
        auto& view = tree.Add("view", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 500});
        viewObject = &view.GetGameObject();
        viewObject->AddComponent<engine::ui::Image>();
        viewObject->AddComponent<engine::ui::RectMask2D>();
        auto& content = tree.Add("content", viewObject, {0, 1}, {1, 1}, {}, {});
        // With the pivot at the top left, anchoredPosition.y is the distance scrolled down: 0 puts
        // row 0 at the top of the view, 4000 puts row 40 there.
        content.pivot = {0, 1};
        scroll = &viewObject->AddComponent<engine::ui::ScrollRect>();
        scroll->content = &content;
        list = &viewObject->AddComponent<engine::ui::RecyclingListView>();
        list->cellSize = {400, 100};
        // This callback and updateContent capture this, so a ListFixture must stay where it was
        // built and not be copied or moved.
        list->createRow = [this](engine::scene::Transform& parent)
        {
            auto& row = h.World().CreateGameObject({.name = "row", .parent = &parent});
            row.AddComponent<engine::ui::RectTransform>();
            row.AddComponent<engine::ui::Image>();
            return &row;
        };
        list->updateContent = [this](engine::scene::GameObject& row, int index)
        {
            row.SetName("row" + std::to_string(index));
            ++binds;
        };
    }

    // Declared before tree because members are built in this order and the tree's constructor
    // needs h.World().
    UiHarness h{1080, 1920};
    UiTestTree tree;
    engine::scene::GameObject* viewObject = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
    engine::ui::RecyclingListView* list = nullptr;
    int binds = 0;
};

TEST(RecyclingListView, ReusesItsRowsWhileScrollingAThousandItems)
{
    ListFixture f;
    f.list->SetItemCount(1000);
    f.h.RunFrames(1);
    EXPECT_EQ(f.list->RowsShown(), 6u);  // five in view and the one the bottom edge touches
    const std::size_t made = f.list->RowsCreated();

    std::set<int> seen;
    // A step of 250 is half the view, so neighbouring windows overlap and no item slips past
    // unseen. The content is 1000 * 100 = 100000 high and stops at 100000 - 500 = 99500, reached
    // after 398 moves; the remaining ones push against the end.
    for (int step = 0; step <= 400; ++step)
    {
        for (int i = 0; i < 1000; ++i)
        {
            if (f.list->RowFor(i) != nullptr)
            {
                seen.insert(i);
            }
        }
        f.scroll->SetContentPosition({0, f.scroll->content->anchoredPosition.y + 250});
        f.h.RunFrames(1);
    }
    // Scrolling may add one row to those of the first frame; beyond that, rows must be bound again
    // to new indices.
    EXPECT_LE(f.list->RowsCreated(), made + 1);
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_NE(f.list->RowFor(999), nullptr);
    EXPECT_EQ(f.list->RowFor(999)->Name(), "row999");
    EXPECT_NEAR(f.scroll->NormalizedPosition().y, 0.0f, 1e-4f);  // clamped at the bottom
}

// The viewport is a rect of its own here, sized only by its stretched anchors, and the item count
// is set before any frame has laid it out. The list must therefore settle its row count from the
// size found during the frame, not from the one at SetItemCount.
TEST(RecyclingListView, AListFilledBeforeItsFirstLayoutFillsItsViewportInTheFirstFrame)
{
    UiHarness h{1080, 1920};
    UiTestTree tree(h.World());
    auto& list = tree.Add("list", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 500});
    auto& viewport = tree.Add("viewport", &list.GetGameObject(), {0, 0}, {1, 1}, {}, {});
    auto& content = tree.Add("content", &viewport.GetGameObject(), {0, 1}, {1, 1}, {}, {});
    auto& scroll = list.GetGameObject().AddComponent<engine::ui::ScrollRect>();
    scroll.viewport = &viewport;
    scroll.content = &content;
    auto& view = list.GetGameObject().AddComponent<engine::ui::RecyclingListView>();
    view.cellSize = {400, 100};
    view.createRow = [&h](engine::scene::Transform& parent)
    {
        auto& row = h.World().CreateGameObject({.name = "row", .parent = &parent});
        row.AddComponent<engine::ui::RectTransform>();
        return &row;
    };
    view.SetItemCount(20);
    h.RunFrames(1);
    EXPECT_EQ(view.RowsShown(), 6u) << "the viewport stretched over the list, 500 high";
}

TEST(RecyclingListView, JumpToAndScrollToBringTheItemIntoView)
{
    ListFixture f;
    f.list->SetItemCount(100);
    f.h.RunFrames(1);
    f.list->JumpTo(40);
    // 40 * 100, with no frame run in between: JumpTo moves the content and binds the row within
    // the call.
    EXPECT_FLOAT_EQ(f.scroll->content->anchoredPosition.y, 4000.0f);
    EXPECT_NE(f.list->RowFor(40), nullptr);

    f.list->ScrollTo(10, 0.5f, true, true);  // centred: 200 above the row's top
    // 15 frames of 1/60 s are 0.25 s, half of the 0.5 s scroll, so the content is halfway from
    // 4000 to 800, at 2400. The next 20 frames bring the total to 0.58 s, past the end.
    f.h.RunFrames(15, 1.0 / 60.0);
    EXPECT_TRUE(f.list->IsScrolling());
    EXPECT_NEAR(f.scroll->content->anchoredPosition.y, 4000.0f + (800.0f - 4000.0f) * 0.5f, 1.0f);
    f.h.RunFrames(20, 1.0 / 60.0);
    EXPECT_FALSE(f.list->IsScrolling());
    EXPECT_FLOAT_EQ(f.scroll->content->anchoredPosition.y, 800.0f);
}

TEST(ScrollRect, RowsOutsideTheViewportAreClippedToIt)
{
    ListFixture f;
    f.list->SetItemCount(20);
    f.scroll->SetContentPosition({0, 50});
    f.h.RunFrames(1);
    auto view = f.viewObject->GetComponent<engine::ui::RectTransform>()->WorldRect();
    int clipped = 0;
    for (const auto& item : f.h.DrawList().Items())
    {
        if (item.source.rfind("row", 0) == 0)
        {
            ASSERT_TRUE(item.clip.has_value()) << item.source;
            EXPECT_EQ(*item.clip, view);
            ++clipped;
        }
    }
    EXPECT_EQ(clipped, 6);  // rows 0 (half out) to 5 (half in)
    // A raycast over a row's part outside the viewport finds no row.
    auto* row0 = f.list->RowFor(0);
    ASSERT_NE(row0, nullptr);
    auto r = row0->GetComponent<engine::ui::RectTransform>()->WorldRect();
    EXPECT_GT(r.YMax(), view.YMax());
    // The row's top is 50 above the view's, so this point lies inside the row but 40 above the
    // viewport.
    auto hits = f.h.Ui().RaycastAll({r.Center().x, r.YMax() - 10});
    for (auto* g : hits)
    {
        EXPECT_NE(&g->GetGameObject(), row0);
    }
}

TEST(ScrollRect, DragMovesTheContentByThePointerDelta)
{
    ListFixture f;
    f.list->SetItemCount(50);
    f.h.RunFrames(1);
    f.h.Press(0, {540, 900});
    // The view is centred on y 960 and spans 710 to 1210, so the whole drag stays inside it, and
    // 300 is far from the scroll limit of 4500.
    f.h.Drag(0, {540, 900}, {540, 1200}, 3);
    f.h.Release(0, {540, 1200});
    // Every move past the threshold counts, the one that crossed it included.
    EXPECT_FLOAT_EQ(f.scroll->content->anchoredPosition.y, 300.0f);
}

}  // namespace
}  // namespace dm::tests
