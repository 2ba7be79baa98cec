/*
 * Checks where UI rects end up on screen and which pixels their images fill. The layout tests
 * build a tree, run one frame so that scaling, groups and fitters take effect, and compare world
 * rects with sums written out from the inputs; the offset test needs neither canvas nor frame. The
 * pixel tests go one step further, rendering a snapshot after the frame and reading single pixels.
 * Those set the canvas reference resolution to the screen size, so that one unit is one pixel.
 */
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"

#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include "UiTestTree.h"

namespace dm::tests
{
namespace
{

using engine::ui::Rect;
using engine::ui::Vector2;

// The tolerance of a hundredth of a pixel absorbs float rounding from scaling and anchors.
void ExpectRect(const Rect& got, const Rect& want)
{
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

struct ScreenCase
{
    int width;
    int height;
    float scale;  // height matched against 1920
};

class LayoutAtScreen : public ::testing::TestWithParam<ScreenCase>
{
};

// World rects are in pixels with y running up, while the tree is given in canvas units, so each
// unit length is multiplied by the scale. The corner box has its centre 70 units in and is 100
// wide, so its near edge is 20 in and its far edge 120. On the 720 by 960 screen at scale 0.5 that
// gives x = 720 - 60 = 660 and a width of 50.
TEST_P(LayoutAtScreen, PlacesAnchoredAndStretchedRectsInScreenPixels)
{
    const ScreenCase c = GetParam();
    UiHarness h(c.width, c.height);
    UiTestTree tree(h.World());
    // Fixed size, anchored to the top-right corner, 20 units in.
    auto& corner = tree.Add("corner", nullptr, {1, 1}, {1, 1}, {-70, -70}, {100, 100});
    // Stretched over the whole canvas with 10 units of margin on each side.
    auto& panel = tree.Add("panel", nullptr, {0, 0}, {1, 1}, {}, {});
    // Offsets are measured from the anchors, here the canvas corners, so the far side needs
    // negative values to move inwards.
    panel.SetOffsetMin({10, 10});
    panel.SetOffsetMax({-10, -10});
    // Stretched along the panel's bottom edge, 50 high.
    auto& bar = tree.Add("bar", &panel.GetGameObject(), {0, 0}, {1, 0}, {0, 25}, {0, 50});
    // World rects are read only after this frame, which applies the canvas scale.
    h.RunFrames(1);

    float w = static_cast<float>(c.width);
    float hh = static_cast<float>(c.height);
    float s = c.scale;
    ExpectRect(corner.WorldRect(), {w - 120 * s, hh - 120 * s, 100 * s, 100 * s});
    ExpectRect(panel.WorldRect(), {10 * s, 10 * s, w - 20 * s, hh - 20 * s});
    ExpectRect(bar.WorldRect(), {10 * s, 10 * s, w - 20 * s, 50 * s});
    // Corners run bottom-left, top-left, top-right, bottom-right.
    auto corners = corner.GetWorldCorners();
    EXPECT_LT(corners[0].y, corners[1].y);
    EXPECT_LT(corners[1].x, corners[2].x);
    EXPECT_GT(corners[2].y, corners[3].y);
    EXPECT_FLOAT_EQ(corners[0].x, corners[1].x);
}

// The second screen has half the height and also another aspect ratio, so a scale that did not
// follow the height, 960 / 1920 = 0.5, would show up.
INSTANTIATE_TEST_SUITE_P(TwoScreens, LayoutAtScreen,
                         ::testing::Values(ScreenCase{1080, 1920, 1.0f}, ScreenCase{720, 960, 0.5f}));

TEST(RectTransform, OffsetsAndSizeDeltaDescribeTheSameRect)
{
    engine::scene::World world;
    UiTestTree tree(world);
    auto& rt = tree.Add("r", nullptr, {0.2f, 0.2f}, {0.8f, 0.8f}, {5, -5}, {40, 20});
    // With the pivot at the top-left corner the rect runs right and down from its position (5,
    // -5). A size of (40, 20) puts the minimum at (5, -25) and the maximum at (45, -5).
    rt.pivot = {0.0f, 1.0f};
    EXPECT_EQ(rt.OffsetMin().x, 5.0f);
    EXPECT_EQ(rt.OffsetMax().y, -5.0f);
    // Moving the minimum must leave the maximum at (45, -5), so the size has to change along with
    // the position, to (55, 5).
    rt.SetOffsetMin({-10, -10});
    EXPECT_EQ(rt.OffsetMin(), (Vector2{-10, -10}));
    EXPECT_EQ(rt.OffsetMax(), (Vector2{45, -5}));
}

TEST(LayoutGroup, StacksChildrenAndFitsTheContentHeight)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto& list = tree.Add("list", nullptr, {0, 1}, {0, 1}, {200, -100}, {400, 0});
    // The pivot on the top edge makes the list grow downwards when the fitter sets its height,
    // which starts at 0.
    list.pivot = {0.5f, 1.0f};
    auto& group = list.GetGameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    group.spacing = 10;
    group.paddingTop = 5;
    group.paddingBottom = 5;
    list.GetGameObject().AddComponent<engine::ui::ContentSizeFitter>();
    std::vector<engine::ui::RectTransform*> rows;
    for (int i = 0; i < 3; ++i)
    {
        rows.push_back(&tree.Add("row" + std::to_string(i), &list.GetGameObject(), {}, {}, {}, {400, 60}));
    }
    rows[1]->GetGameObject().SetActive(false);  // inactive children take no room
    h.RunFrames(1);

    // The hidden row takes its spacing with it: two rows, one gap and both paddings make 140.
    EXPECT_FLOAT_EQ(list.GetRect().height, 5 + 60 + 10 + 60 + 5);
    float top = list.WorldRect().YMax();
    EXPECT_NEAR(rows[0]->WorldRect().YMax(), top - 5, 0.01f);
    // The third row moves up into the second place, 75 below the top.
    EXPECT_NEAR(rows[2]->WorldRect().YMax(), top - 5 - 60 - 10, 0.01f);
}

TEST(LayoutGroup, RowsRunLeftToRightAndNeedTheTallestChild)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto& row = tree.Add("row", nullptr, {0, 1}, {0, 1}, {200, -100}, {400, 100});
    auto& group = row.GetGameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    group.spacing = 6;
    group.paddingLeft = 8;
    group.paddingRight = 4;
    group.paddingTop = 3;
    auto& a = tree.Add("a", &row.GetGameObject(), {}, {}, {}, {50, 20});
    auto& b = tree.Add("b", &row.GetGameObject(), {}, {}, {}, {70, 30});
    h.RunFrames(1);

    // Widths add up along the row, 8 + 50 + 6 + 70 + 4 = 138, while the height takes only the
    // taller child and the padding, 3 + 30 = 33.
    const Vector2 need = group.PreferredSize();
    EXPECT_FLOAT_EQ(need.x, 8 + 50 + 6 + 70 + 4);
    EXPECT_FLOAT_EQ(need.y, 3 + 30);
    const Rect box = row.WorldRect();
    // Both children hang from the padded top edge and keep their own heights, so their lower edges
    // differ by 10.
    ExpectRect(a.WorldRect(), {box.x + 8, box.YMax() - 3 - 20, 50, 20});
    ExpectRect(b.WorldRect(), {box.x + 8 + 50 + 6, box.YMax() - 3 - 30, 70, 30});
}

TEST(UiSnapshot, SoftwareFrameShowsTheImagesWithinTolerance)
{
    UiHarness h(200, 100);
    UiTestTree tree(h.World());
    // Makes one canvas unit one pixel, so the halves meet at x = 100 and both sample points lie
    // well inside their image.
    tree.root->GetComponent<engine::ui::CanvasScaler>()->referenceResolution = {200, 100};
    auto& left = tree.Add("left", nullptr, {0, 0}, {0.5f, 1}, {}, {});
    left.GetGameObject().AddComponent<engine::ui::Image>().color = {1, 0, 0, 1};
    auto& right = tree.Add("right", nullptr, {0.5f, 0}, {1, 1}, {}, {});
    right.GetGameObject().AddComponent<engine::ui::Image>().color = {0, 0, 1, 0.5f};
    h.RunFrames(1);
    std::string error;
    ASSERT_TRUE(h.Snapshot({}, error)) << error;

    auto near = [](std::uint32_t got, std::uint32_t want)
    {
        // Pixels are packed as red, green, blue, alpha from the top byte down. Starting at shift 8
        // leaves alpha out of the comparison, and each colour may be off by up to 3.
        for (int shift = 8; shift < 32; shift += 8)
        {
            int a = static_cast<int>((got >> shift) & 0xFF);
            int b = static_cast<int>((want >> shift) & 0xFF);
            if (std::abs(a - b) > 3)
            {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(near(h.Pixels().PixelAt(50, 50), 0xFF0000FF)) << std::hex << h.Pixels().PixelAt(50, 50);
    // Half-transparent blue over the black clear colour.
    EXPECT_TRUE(near(h.Pixels().PixelAt(150, 50), 0x000080FF)) << std::hex << h.Pixels().PixelAt(150, 50);
}

// A green filled image over the whole of a 100 x 100 canvas.
engine::ui::Image& FilledImage(UiTestTree& tree, const char* name)
{
    // The image covers the whole screen only when the screen is 100 by 100 too, as it is for both
    // callers. They set the fill details themselves and must do so before the frame runs.
    tree.root->GetComponent<engine::ui::CanvasScaler>()->referenceResolution = {100, 100};
    auto& rt = tree.Add(name, nullptr, {0, 0}, {1, 1}, {}, {});
    auto& image = rt.GetGameObject().AddComponent<engine::ui::Image>();
    image.color = {0, 1, 0, 1};
    image.type = engine::ui::Image::Type::Filled;
    return image;
}

TEST(UiSnapshot, RadialFillDrawsOnlyTheSweptQuarter)
{
    UiHarness h(100, 100);
    UiTestTree tree(h.World());
    auto& image = FilledImage(tree, "dial");
    // The fill method is left alone here, so this test relies on the radial one being the default.
    image.fillOrigin = engine::ui::Image::Origin360::Top;
    image.fillAmount = 0.25f;  // clockwise from the top: the top-right quarter
    h.RunFrames(1);
    std::string error;
    ASSERT_TRUE(h.Snapshot({}, error)) << error;
    // Pixel rows run from the top.
    EXPECT_EQ(h.Pixels().PixelAt(75, 25), 0x00FF00FFu);
    // The samples are the centres of the four quarters, far from the fill's edges, so exact
    // colours can be expected. The other three keep the opaque black clear colour.
    EXPECT_EQ(h.Pixels().PixelAt(25, 25), 0x000000FFu);
    EXPECT_EQ(h.Pixels().PixelAt(75, 75), 0x000000FFu);
    EXPECT_EQ(h.Pixels().PixelAt(25, 75), 0x000000FFu);
}

// A horizontal fill covers its share of the width from the left, whatever the share: below a half as
// well as above it.
TEST(UiSnapshot, HorizontalFillDrawsItsShareFromTheLeft)
{
    for (const float amount : {0.2f, 0.4f, 0.6f, 1.0f})
    {
        SCOPED_TRACE(amount);
        // A new harness for each amount, so nothing from an earlier fill can remain in the pixels.
        UiHarness h(100, 100);
        UiTestTree tree(h.World());
        auto& image = FilledImage(tree, "bar");
        image.fillMethod = engine::ui::Image::FillMethod::Horizontal;
        image.fillAmount = amount;
        h.RunFrames(1);
        std::string error;
        ASSERT_TRUE(h.Snapshot({}, error)) << error;
        // The fill's right edge in pixels: 0.4 gives 40, with samples at 20 inside and 45 outside.
        // The 5 pixels of distance keep the outer sample off the edge itself.
        const int edge = static_cast<int>(amount * 100.0f);
        EXPECT_EQ(h.Pixels().PixelAt(edge / 2, 50), 0x00FF00FFu);
        // A full bar leaves no pixel outside it to look at.
        if (edge < 100)
        {
            EXPECT_EQ(h.Pixels().PixelAt(std::min(99, edge + 5), 50), 0x000000FFu);
        }
    }
}

}  // namespace
}  // namespace dm::tests
