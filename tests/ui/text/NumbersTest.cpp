/*
 * Tests two ways of showing a number: as a row of sprites, and as a text that counts from one
 * value to another. The sprite number spells its value one image per character, keeps spare images
 * for later, and scales and aligns the row inside its rect. The counting number moves one step at
 * a time as time is fed to it, either directly through Step or by the game loop with its time
 * scale. Both are read back through their public images and label.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include "ui/text/ImageNumber.h"
#include "ui/text/UINumberJump.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using NumbersTest = WidgetFixture;

// Each image object is named after what it shows, so the names of the active ones, in order, spell
// the number. Empty references and switched-off spares are left out.
std::vector<std::string> Shown(const ImageNumber& number)
{
    std::vector<std::string> names;
    for (const auto& ref : number.imgs)
    {
        if (ref && ref->GetGameObject().ActiveSelf())
        {
            names.push_back(ref->GetGameObject().Name());
        }
    }
    return names;
}

TEST_F(NumbersTest, ImageNumbersShowOneSpritePerCharacterAndReuseTheirImages)
{
    auto& number = Node("number", {400, 100}).AddComponent<ImageNumber>();
    // Short numbers are padded with zeros to this many digits, so 7 becomes 0, 0, 7.
    number.zeroFill = 3;
    number.SetData(7, "");
    EXPECT_EQ(Shown(number), (std::vector<std::string>{"0", "0", "7"}));
    EXPECT_NE(number.imgs[2]->sprite, nullptr) << "digit sprites come from the sample atlas";
    number.zeroFill = 0;
    // The icon comes first, then the sign, then the digits: four images, the most this test ever
    // needs.
    number.SetData(-45, "coin");
    EXPECT_EQ(Shown(number), (std::vector<std::string>{"coin", "-", "4", "5"}));
    // After this three images are on and one is spare, and 42 then leaves two of each. The total
    // stays at the peak of four.
    number.SetData(123, "");
    number.SetData(42, "");
    EXPECT_EQ(Shown(number), (std::vector<std::string>{"4", "2"}));
    EXPECT_EQ(number.imgs.size(), 4u) << "the surplus images are only switched off";
}

TEST_F(NumbersTest, ImageNumbersFitTheirRectAndAlign)
{
    // The first centre is the row's left edge plus half a sprite. In a 400 wide rect the 320 row
    // starts at -200, -160 or 80 - 200 = -120 for left, centre and right, giving -150, -110 and
    // -70. At width 160 best fit scales by 160 / 320 = 0.5, so the centre is -80 + 25 = -55.
    struct Case
    {
        float width;
        float height;
        bool bestfit;
        int alignment;
        float scale;
        float firstX;  ///< the first sprite's centre
    };
    // Three 100 x 100 sprites with a gap of 10: 320 wide.
    const std::vector<Case> cases{
        {400, 100, true, 0, 1.0f, -150},  // fits; left
        {400, 100, true, 1, 1.0f, -110},  // centred
        {400, 100, true, 2, 1.0f, -70},   // right
        {160, 100, true, 1, 0.5f, -55},   // too wide: shrinks to the width
        {160, 100, false, 0, 1.0f, -30},  // too wide without best fit: stays
        {400, 50, false, 0, 0.5f, -175},  // too tall: always shrinks to the height
    };
    for (const auto& c : cases)
    {
        auto& number = Node("fit", {c.width, c.height}).AddComponent<ImageNumber>();
        number.space = 10;
        number.bestfit = c.bestfit;
        number.alignment = c.alignment;
        number.SetData(123, "");
        const auto& first = number.imgs[0]->GetRectTransform();
        EXPECT_FLOAT_EQ(first.sizeDelta.x, 100 * c.scale)
            << c.width << "x" << c.height << " align " << c.alignment;
        EXPECT_FLOAT_EQ(first.anchoredPosition.x, c.firstX)
            << c.width << "x" << c.height << " align " << c.alignment;
    }
}

TEST_F(NumbersTest, CountingNumbersStepEveryFiftiethOfASecondTowardsTheirEnd)
{
    struct Case
    {
        int start;
        int end;
        std::vector<std::string> steps;  ///< what each step shows after the first value
    };
    // The step grows with the distance: 1 for 8, 5 for 30, 20 for 140, 100 for 700 and 10000 for
    // 70000. It counts down as well as up, and large values are shortened to K only once counting
    // has begun.
    const std::vector<Case> cases{
        {0, 8, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {0, 30, {"5", "10", "15", "20", "25", "30"}},
        {0, 700, {"100", "200", "300", "400", "500", "600", "700"}},
        {100, 100, {"100"}},
        {200, 60, {"180", "160", "140", "120", "100", "80", "60"}},
        {150000, 220000, {"160K", "170K", "180K", "190K", "200K", "210K", "220K"}},
    };
    for (const auto& c : cases)
    {
        auto& jump = Node("jump").AddComponent<UINumberJump>();
        jump.Jump(c.start, c.end, "+", "");
        ASSERT_NE(jump.label.Get(), nullptr);
        EXPECT_EQ(jump.label->text, "+" + std::to_string(c.start)) << "the first value in full";
        std::vector<std::string> seen;
        // Frames of 0.03 s: a step every second frame (the time must pass 0.05 s).
        for (int frame = 0; frame < 40 && !jump.isEnd; ++frame)
        {
            const std::string before = jump.label->text;
            jump.Step(0.03f);
            // When start equals end the text never changes, so the second half of the condition
            // records the one value shown as counting ends.
            if (jump.label->text != before || (jump.isEnd && seen.empty()))
            {
                // Drops the "+" prefix, so the table holds bare numbers.
                seen.push_back(jump.label->text.substr(1));
            }
        }
        EXPECT_TRUE(jump.isEnd) << c.start << " to " << c.end;
        EXPECT_EQ(seen, c.steps) << c.start << " to " << c.end;
    }
}

TEST_F(NumbersTest, CountingRunsOnTheGamesTimeAndStopsWithThePause)
{
    auto& jump = Node("paused").AddComponent<UINumberJump>();
    // With the time scale at 0 the frames still run but no game time passes, so the text must stay
    // at its first value.
    h->Loop().SetTimeScale(0.0f);
    jump.Jump(0, 8, "", "");
    h->RunFrames(30);
    EXPECT_EQ(jump.label->text, "0");
    h->Loop().SetTimeScale(1.0f);
    h->RunFrames(60);
    EXPECT_EQ(jump.label->text, "8");
    jump.Jump(0, 700, "", "");
    // Stopping puts the result at the end value at once: no frame runs between Jump and Stop, yet
    // it reads 700.
    jump.Stop();
    EXPECT_FLOAT_EQ(jump.result, 700.0f);
    EXPECT_TRUE(jump.isEnd);
}

}  // namespace
}  // namespace dm::tests
