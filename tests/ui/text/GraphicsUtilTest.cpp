/*
 * Covers the shared materials and colours that put buttons and their labels into normal or gray
 * states. The materials live in static members, so the fixture clears them before and after each
 * test, and a test that needs them fills them in first. Material copies are looked up by kind and
 * batch, button states swap an image's material and its clicks, and label colours come from a
 * table by button type. Calls made before the materials are loaded, with an unknown kind or type,
 * or with null widgets are covered too.
 */
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include "ui/text/GraphicsUtil.h"
#include "ui/text/TextOutline.h"
#include "ui/text/TextRe.h"

#include "tests/support/LogCapture.h"
#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::Tool::BtnType;
using Quillmere::Tool::GraphicsUtil;

class GraphicsUtilTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // Clears materials that an earlier test may have left behind in the static members.
        GraphicsUtil::Reset();
    }
    void TearDown() override
    {
        // The materials are dropped before the base fixture takes the harness down, the reverse of
        // the order in SetUp.
        GraphicsUtil::Reset();
        WidgetFixture::TearDown();
    }
    // Fills the three static materials directly instead of loading them. It is not part of SetUp,
    // because one test first needs the state without them.
    static void Loaded()
    {
        GraphicsUtil::uiImageGrayMat = std::make_shared<engine::render::Material>("UI/UIGray", "UI/UIGray");
        GraphicsUtil::uiDefaultMat = std::make_shared<engine::render::Material>("UI/UIDefault", "UI/Default");
        GraphicsUtil::uiTextOutlineMat =
            std::make_shared<engine::render::Material>("UI/TextOutlineMat", "UI/TextOutline");
    }
};

TEST_F(GraphicsUtilTest, EachBatchGetsItsOwnCopyOfEachKindOnce)
{
    Loaded();
    // The first argument picks the kind (1 outline, 0 default) and the second the batch. The same
    // pair returns the same copy, so (1, 7) twice is one object, while (1, 8) is another.
    auto a = GraphicsUtil::GetUIMaterial(1, 7);
    EXPECT_EQ(GraphicsUtil::GetUIMaterial(1, 7), a);
    EXPECT_NE(GraphicsUtil::GetUIMaterial(1, 8), a);
    EXPECT_EQ(a->ShaderName(), "UI/TextOutline");
    EXPECT_EQ(GraphicsUtil::GetUIMaterial(0, 7)->ShaderName(), "UI/Default");
    LogCapture log;
    EXPECT_EQ(GraphicsUtil::GetUIMaterial(2, 7), nullptr) << "only the two kinds exist";
}

TEST_F(GraphicsUtilTest, ButtonStatesSwitchMaterialAndClicks)
{
    auto& image = Node("btn").AddComponent<engine::ui::Image>();
    {
        // The inner scope ends the log capture before the materials are loaded, so it covers only
        // the early call.
        LogCapture log;
        GraphicsUtil::SetButtonState(true, &image.GetGameObject());
        EXPECT_TRUE(log.Contains(engine::platform::LogType::Error, "未成功加载UIGray材质"));
        EXPECT_EQ(image.material, nullptr) << "before Init the button is left as it was";
    }
    Loaded();
    struct Case
    {
        bool gray;
        int form;  ///< 0: two arguments, 1: three with clicks on, 2: three with clicks off
        bool grayMaterial;
        bool clicks;
    };
    // With two arguments clicks follow the gray state: gray turns them off, normal turns them on.
    // With three the caller decides, so a gray button can stay clickable. One image goes through
    // all the rows, and its material has to flip on each of them.
    for (const Case& c : std::vector<Case>{{true, 0, true, false},
                                           {false, 0, false, true},
                                           {true, 1, true, true},
                                           {false, 2, false, false}})
    {
        if (c.form == 0)
        {
            GraphicsUtil::SetButtonState(c.gray, &image);
        }
        else
        {
            GraphicsUtil::SetButtonState(c.gray, &image, c.form == 1);
        }
        // Compares the pointer, as the button must carry the shared gray material itself and not
        // one that looks alike.
        EXPECT_EQ(image.material == GraphicsUtil::uiImageGrayMat, c.grayMaterial);
        EXPECT_EQ(image.raycastTarget, c.clicks);
    }
}

TEST_F(GraphicsUtilTest, ButtonLabelsTakeTheirTypesColoursOrTheCommonGray)
{
    // Gray wins over the type, even for a type with no colours such as 4. Without gray, types
    // outside 1 to 3 leave both colours as they were.
    struct Case
    {
        int type;
        bool gray;
        engine::render::Color text;
        engine::render::Color outline;
    };
    // Starting colours put on each label and outline, so that a call which changes nothing can be
    // told from one which sets a colour.
    const engine::render::Color untouchedText{0.5f, 0.5f, 0.5f, 1.0f};
    const engine::render::Color untouchedOutline{1.0f, 0.0f, 0.0f, 1.0f};
    const std::vector<Case> cases{
        {1, false, GraphicsUtil::light_BtnOK, GraphicsUtil::lightOutLine_BtnOK},
        {2, false, GraphicsUtil::light_BtnYellow2, GraphicsUtil::lightOutLine_BtnYellow2},
        {3, false, GraphicsUtil::light_BlueBtn1, GraphicsUtil::lightOutLine_BlueBtn1},
        {2, true, GraphicsUtil::gray_text, GraphicsUtil::gray_outLine},
        {0, false, untouchedText, untouchedOutline},
        {4, false, untouchedText, untouchedOutline},
        {4, true, GraphicsUtil::gray_text, GraphicsUtil::gray_outLine},
    };
    for (const auto& c : cases)
    {
        TextRe& label = Label("label");
        auto& outline = label.GetGameObject().AddComponent<Quillmere::UI::TextOutline>();
        label.color = untouchedText;
        outline.OutlineColor = untouchedOutline;
        GraphicsUtil::SetBtnTextColor(static_cast<BtnType>(c.type), c.gray, &label, &outline);
        EXPECT_EQ(label.color, c.text) << c.type << (c.gray ? " gray" : "");
        EXPECT_EQ(outline.OutlineColor, c.outline) << c.type << (c.gray ? " gray" : "");
    }
    // Neither a label nor an outline: the call has to return without touching either.
    GraphicsUtil::SetBtnTextColor(BtnType::BtnOK, false, nullptr, nullptr);
    // Pins one channel to a number, because the table above compares the constants only with
    // themselves.
    EXPECT_NEAR(GraphicsUtil::light_BtnOK.r, 0.95686275f, 1e-6f);
}

}  // namespace
}  // namespace dm::tests
