/*
 * Checks the arithmetic that places the guide's tip box and its pointing finger, using plain
 * numbers with no window, table or frame. A TipPlacement holds the target, the box and the dialog
 * height as fields, and Place() answers from their present values, so a test may change one field
 * and ask again. The finger comes from a single static call.
 */
#include "lobby/hall/GuidePlacement.h"

#include <gtest/gtest.h>

namespace
{

using Quillmere::UI::FingerPlacement;
using Quillmere::UI::TipPlacement;

TEST(GuidePlacement, TheTipBoxGoesBesideItsTargetOnTheSideAndAlignmentAsked)
{
    // A 200 by 100 target at the centre, a 300 by 80 box, a dialog 1080 high.
    struct Row
    {
        const char* what;
        float x;
        int position;
        int alignment;
        float tipX;
        float tipY;
    };
    // Half sizes plus a gap of 20 give the distances: above is (100 + 80) / 2 + 20 = 110, left is
    // -(200 + 300) / 2 - 20 = -270. Aligning by an edge shifts the box by half the size
    // difference, (300 - 200) / 2 = 50 across or (100 - 80) / 2 = 10 in height.
    const Row rows[] = {
        {"top, middle", 0, 0, -1, 0, 110},
        {"top, by its top edge", 0, 0, 0, 50, 110},
        {"top, by its bottom edge", 0, 0, 1, -50, 110},
        {"bottom, middle", 0, 1, -1, 0, -110},
        {"left, by its top edge", 0, 2, 0, -270, 10},
        {"right, by its bottom edge", 0, 3, 1, 270, -10},
        {"by the target's side: left of centre goes left", -100, -1, -1, -370, 0},
        {"by the target's side: right of centre goes right", 100, -1, -1, 370, 0},
        {"an unknown side: the centre", 0, 7, -1, 0, 0},
    };
    for (const Row& r : rows)
    {
        TipPlacement place{r.x, 0, 200, 100, 300, 80, r.position, r.alignment, 1080};
        const auto at = place.Place();
        EXPECT_FLOAT_EQ(at.x, r.tipX) << r.what;
        EXPECT_FLOAT_EQ(at.y, r.tipY) << r.what;
    }
}

TEST(GuidePlacement, ABoxNearTheTopIsPulledInsideTheDialogsHeightButMayLeaveItSideways)
{
    // Unclamped, y would be 500 + 110 = 610.
    TipPlacement place{1500, 500, 200, 100, 300, 80, 0, -1, 1080};
    const auto at = place.Place();
    EXPECT_FLOAT_EQ(at.y, 540 - (100 + 80) / 2.0f) << "top and bottom placements keep target and box inside";
    EXPECT_FLOAT_EQ(at.x, 1500) << "x is not clamped";
    place.position = 3;
    EXPECT_FLOAT_EQ(place.Place().y, 540 - 40) << "side placements keep the box inside";
    // Half the height less half the box is negative here, 25 - 40 = -15.
    place.screenHeight = 50;
    EXPECT_FLOAT_EQ(place.Place().y, 0) << "a box taller than the screen sits at its middle";
}

TEST(GuidePlacement, TheFingerPointsAtTheCentrePlusItsOffsetAndIsMirroredOnTheRightHalf)
{
    const auto left = FingerPlacement::On(-200, 50, 30, 15);
    EXPECT_FLOAT_EQ(left.x, -170);
    EXPECT_FLOAT_EQ(left.y, 65);
    EXPECT_FLOAT_EQ(left.scaleX, 1);
    EXPECT_FLOAT_EQ(FingerPlacement::On(0, 0, 0, 0).scaleX, -1) << "the centre counts as the right half";
    EXPECT_FLOAT_EQ(FingerPlacement::On(300, 0, 0, 0).scaleX, -1);
}

}  // namespace
