/*
 * Tests four small UI components on objects made in a harness world: the click listener, the
 * background mask and the two localization components. Pointer handlers are called directly, while
 * the mask is driven by running frames and switching its element on and off. Localization takes
 * the current language from a source function installed by the test, and the fixture removes that
 * function afterwards.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/RectTransform.h"

#include "ui/system/BackgroundMask.h"
#include "ui/system/EventTriggerListener.h"
#include "ui/system/SystemWindows.h"
#include "ui/system/UiLocalization.h"

#include "tests/ui/support/WindowHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace dm::tests
{
namespace
{

using engine::scene::GameObject;
using Quillmere::UI::UiLanguage;

class ComponentsFixture : public ::testing::Test
{
protected:
    void SetUp() override { h = std::make_unique<WindowHarness>(); }
    // The source and the registrar are static and capture locals of the test body, which are gone
    // by now. They are emptied before the world is destroyed, so no component torn down with it
    // can call them.
    void TearDown() override
    {
        UiLanguage::SetSource({});
        Quillmere::UI::GameObjectLocalization::SetRegistrar({});
        h.reset();
    }
    GameObject& Make(const std::string& name, GameObject* parent = nullptr)
    {
        auto& go =
            h->World().CreateGameObject({.name = name, .parent = parent ? &parent->GetTransform() : nullptr});
        go.AddComponent<engine::ui::RectTransform>();
        return go;
    }
    std::unique_ptr<WindowHarness> h;
};

TEST_F(ComponentsFixture, AClickCountsOnlyWhenThePointerStayedNearWhereItWasPressed)
{
    auto& go = Make("button");
    auto& listener = Quillmere::UI::EventTriggerListener::Get(go);
    // A second Get on the same object returns the listener it already has, so handlers set through
    // one reference are seen through the other.
    EXPECT_EQ(&Quillmere::UI::EventTriggerListener::Get(go), &listener);
    int clicks = 0;
    int downs = 0;
    listener.onClick = [&](GameObject&) { ++clicks; };
    listener.onDown = [&](GameObject&, engine::ui::PointerEventData&) { ++downs; };
    struct Case
    {
        float releaseX;
        int clicks;
    };
    // The press is at x = 100. A release at 139 is 39 away and counts as a click; at 140 the
    // distance is 40 and it does not.
    for (const Case& c : {Case{139.0f, 1}, Case{140.0f, 0}})
    {
        clicks = 0;
        engine::ui::PointerEventData e;
        e.position = {100.0f, 100.0f};
        listener.OnPointerDown(e);
        // The position is overwritten before the click, so the distance can only come from the
        // place noted at the press.
        e.position = {c.releaseX, 100.0f};
        listener.OnPointerClick(e);
        EXPECT_EQ(clicks, c.clicks) << c.releaseX;
    }
    // Unlike clicks, downs is not reset in the loop: one press for each of the two cases.
    EXPECT_EQ(downs, 2);
}

TEST_F(ComponentsFixture, TheBackgroundMaskComesTwoFramesAfterEnablingAndGoesWithDisabling)
{
    auto& parent = Make("panel");
    Make("before", &parent);
    auto& element = Make("content", &parent);
    auto& mask = element.AddComponent<Quillmere::UI::BackgroundMask>();
    // The first frame must leave the mask unmade; it appears with the second.
    h->RunFrames(1);
    EXPECT_FALSE(mask.mMaskGo);
    h->RunFrames(1);
    ASSERT_TRUE(mask.mMaskGo);
    // Valid only until the element is disabled below, which removes the mask.
    GameObject& made = *mask.mMaskGo;
    EXPECT_EQ(made.Name(), "content(MASK)");
    // The mask sits directly before its element and so is drawn behind it, yet over earlier
    // siblings: "before" is 0, the mask 1 and "content" 2.
    EXPECT_EQ(made.GetTransform().SiblingIndex() + 1, element.GetTransform().SiblingIndex());
    EXPECT_EQ(made.GetComponent<engine::ui::RectTransform>()->sizeDelta.x, 10000.0f);
    EXPECT_FLOAT_EQ(made.GetComponent<engine::ui::Image>()->color.a, 0.8f);
    element.SetActive(false);
    // Checked without running a frame, so the mask has to go within SetActive itself.
    EXPECT_FALSE(mask.mMaskGo);
    element.SetActive(true);
    h->RunFrames(2);
    EXPECT_TRUE(mask.mMaskGo) << "a new mask on every enabling";
}

// A panel names the mask as a widget kind with its own colour; an element that starts hidden gets its
// mask when it is shown.
TEST_F(ComponentsFixture, APanelsBackgroundMaskKindDimsBehindItsElementWhileItShows)
{
    // A registry of its own keeps this test apart from the global one. It must be filled before
    // Parse meets the "BackgroundMask" kind.
    engine::ui::WidgetRegistry registry;
    Quillmere::UI::RegisterPanelWidgets(registry);
    engine::ui::PanelLoader loader(h->World(), {{}, nullptr, nullptr, &registry});
    auto& holder = Make("holder");
    auto load =
        loader.Parse(R"({"name": "open", "children": [{"name": "shade"}, {"name": "popup", "active": false,
        "widgets": [{"kind": "BackgroundMask", "color": "#000000a0"}]}]})",
                     "mask.json", &holder.GetTransform());
    ASSERT_TRUE(load.errors.empty()) << load.errors.front();
    ASSERT_NE(load.root, nullptr);
    auto* popup = load.root->GetTransform().Find("popup");
    ASSERT_NE(popup, nullptr);
    auto* mask = popup->GetGameObject().GetComponent<Quillmere::UI::BackgroundMask>();
    ASSERT_NE(mask, nullptr);
    // The last two hex digits are the alpha: a0 is 160, about 0.63. That differs from the default
    // 0.8, so the panel's colour was really read.
    EXPECT_FLOAT_EQ(mask->color.a, 160.0f / 255.0f);
    // Frames that pass while the popup is hidden do not count towards the mask's two-frame wait.
    h->RunFrames(2);
    EXPECT_FALSE(mask->mMaskGo) << "hidden: no mask";
    popup->GetGameObject().SetActive(true);
    h->RunFrames(2);
    ASSERT_TRUE(mask->mMaskGo);
    // The mask is a sibling of the popup, not its child; as a child it would be drawn over the
    // popup's own graphic.
    EXPECT_EQ(mask->mMaskGo->GetTransform().Parent(), &load.root->GetTransform());
    EXPECT_FLOAT_EQ(mask->mMaskGo->GetComponent<engine::ui::Image>()->color.a, 160.0f / 255.0f);
    popup->GetGameObject().SetActive(false);
    EXPECT_FALSE(mask->mMaskGo);
}

TEST_F(ComponentsFixture, LanguageComponentsShowWhatIsMadeForTheCurrentLanguage)
{
    std::string language = "English";
    // Captures the variable by reference, so assigning language is enough to change what the next
    // update sees.
    UiLanguage::SetSource([&] { return language; });
    int registered = 0;
    Quillmere::UI::GameObjectLocalization::SetRegistrar([&](auto&) { ++registered; });

    auto& holder = Make("holder");
    auto& english = Make("en", &holder);
    auto& chinese = Make("zh", &holder);
    auto& fallback = Make("default", &holder);
    auto& local = holder.AddComponent<Quillmere::UI::GameObjectLocalization>();
    // Adding the component is what calls the registrar, before any override is filled in.
    EXPECT_EQ(registered, 1);
    local.defaultGO = &fallback;
    local.gameObjectOverrides = {{"English", &english}, {"ChineseSimplified", &chinese}};
    local.UpdateLanguage();
    EXPECT_TRUE(english.ActiveSelf());
    EXPECT_FALSE(chinese.ActiveSelf());
    EXPECT_FALSE(fallback.ActiveSelf());
    language = "French";
    // French has no entry, so the default object is shown and the English one hidden again.
    local.UpdateLanguage();
    EXPECT_FALSE(english.ActiveSelf());
    EXPECT_TRUE(fallback.ActiveSelf());

    auto& pictured = Make("picture");
    auto& image = pictured.AddComponent<engine::ui::Image>();
    auto base = std::make_shared<engine::render::Sprite>();
    auto englishSprite = std::make_shared<engine::render::Sprite>();
    image.sprite = base;
    // Switched off first, so that the component is enabled only once its overrides and the
    // language are in place.
    pictured.SetActive(false);
    auto& swap = pictured.AddComponent<Quillmere::UI::UIImageLocalization>();
    swap.spriteOverrides = {{"English", englishSprite}};
    language = "English";
    pictured.SetActive(true);
    EXPECT_EQ(image.sprite, englishSprite);
    // Re-enabled under a language without an entry: the default taken at this enabling stays.
    pictured.SetActive(false);
    language = "French";
    pictured.SetActive(true);
    EXPECT_EQ(image.sprite, englishSprite);
}

}  // namespace
}  // namespace dm::tests
