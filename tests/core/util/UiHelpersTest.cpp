/*
 * Runs the UI, coroutine, audio and currency helpers against a real world and frame loop driven by
 * a virtual clock. Several helpers reach the world, loop, clock or loader through static bindings,
 * so the fixture sets up the shared ones and its destructor clears them for the next test. Time
 * moves only when a test calls Frames, which makes delays exact and repeatable. Most tests build a
 * few objects, call one helper and read the components back.
 */
#include "engine/loop/FrameLoop.h"
#include "engine/platform/VirtualClock.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/pools/SceneWorld.h"
#include "core/time/TimeUtility.h"
#include "core/util/ColorExt.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/StringExt.h"
#include "core/util/UtilScene.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>

#include <memory>

namespace
{

using namespace dm::engine::scene;
using dm::engine::platform::LogType;
namespace ui = dm::engine::ui;

// Its registered value shows whether an instantiated copy kept its fields.
struct Counter : Component
{
    int value = 0;
};

// Each test gets its own world, clock and loop, while the bindings to them are static and outlast
// the fixture. Construction and destruction therefore have to mirror each other.
class UiHelpers : public ::testing::Test
{
protected:
    UiHelpers()
    {
        registry.Register<Counter>("Counter").Field("value", &Counter::value);
        Quillmere::Core::SceneWorld::Bind(&world, &registry);
        Quillmere::Core::SceneWorld::BindLoop(&loop.Coroutines(), &loop.Tweens());
        TimeUtility::Bind(&clock);
        // Refreshes TimeUtility in the Time phase of each frame, so helpers that read it follow
        // the virtual clock.
        loop.AddHook(dm::engine::loop::FramePhase::Time, [] { TimeUtility::Update(); });
    }
    // Runs before the members are destroyed, so the static bindings are dropped while world, clock
    // and loop still exist. The sprite loader and audio player have to go too, because tests
    // install lambdas that refer to their own locals.
    ~UiHelpers() override
    {
        KernoExt::SetSpriteLoader({});
        KernoExt::SetDebugLines(nullptr);
        Util::SetEffectAudioPlayer({});
        // Running tweens and tasks are ended before the loop and the world are unbound.
        loop.Tweens().Clear();
        loop.Coroutines().StopAll();
        TimeUtility::Reset();
        Quillmere::Core::SceneWorld::BindLoop(nullptr, nullptr);
        Quillmere::Core::SceneWorld::Bind(nullptr);
    }
    // Each object made here has a RectTransform; tests that want a plain one call the world
    // directly.
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        auto& go =
            world.CreateGameObject({.name = name, .parent = parent ? &parent->GetTransform() : nullptr});
        go.AddComponent<ui::RectTransform>();
        return go;
    }
    // The default step makes 60 frames one second, so 8 frames are about 0.13 s.
    void Frames(int n, double dt = 1.0 / 60.0)
    {
        clock.SetFrameStep(dt);
        for (int i = 0; i < n; ++i)
        {
            loop.Frame();
        }
    }

    ComponentRegistry registry;
    World world;
    dm::engine::platform::VirtualClock clock;
    // Takes the world and the clock, so it is declared after them and destroyed before them.
    dm::engine::loop::FrameLoop loop{world, clock};
};

TEST_F(UiHelpers, TheSharedHostRunsTasksThatEndWithIt)
{
    int steps = 0;
    // The coroutine reaches steps through this closure, so the closure must be a named object that
    // outlives the suspended task.
    auto task = [&]() -> dm::engine::loop::Routine
    {
        ++steps;
        co_await MonoUtils::wfs_z_one;
        ++steps;
    };
    auto id = MonoUtils::StartMonoCoroutine(task());
    // Starting a task runs it at once up to its first wait, before a single frame has passed.
    EXPECT_EQ(steps, 1);
    // The tasks hang on a shared object that the helper creates in the bound world.
    EXPECT_EQ(world.Find("[MonoUtils]") != nullptr, true);
    Frames(8);
    EXPECT_EQ(steps, 2);
    auto second = MonoUtils::StartMonoCoroutine(task());
    // The second run has already counted its first step, making 3. Stopping it during the wait
    // keeps the count from reaching 4.
    MonoUtils::StopMonoCoroutine(second);
    Frames(8);
    EXPECT_EQ(steps, 3) << "a stopped task does not go on";
    (void)id;

    // With no loop bound, starting a task logs an error and returns a null id instead of throwing.
    Quillmere::Core::SceneWorld::BindLoop(nullptr, nullptr);
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "no task runner bound");
    EXPECT_TRUE(MonoUtils::StartMonoCoroutine(task()).IsNull());
}

TEST_F(UiHelpers, InstantiatedCopiesKeepTheirFieldsAndAreNotParented)
{
    auto& parent = world.CreateGameObject({.name = "parent"});
    auto& original = world.CreateGameObject({.name = "original", .parent = &parent.GetTransform()});
    original.AddComponent<Counter>().value = 7;
    // Given a component, the helper copies its whole object and returns the matching component of
    // the copy.
    Counter* copy = MonoUtils::InstantiateGameObject(*original.GetComponent<Counter>());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value, 7);
    // The original has a parent; the copy comes out as a root.
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    // Binds the world again without a registry. Copying needs one, so the call logs and returns
    // null.
    Quillmere::Core::SceneWorld::Bind(&world, nullptr);
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "no component registry bound");
    EXPECT_EQ(MonoUtils::InstantiateGameObject(original), nullptr);
}

TEST_F(UiHelpers, SpriteTextureAndAlphaSetters)
{
    // The size of 4 by 2 matters for the uvRect values further down.
    auto texture = std::make_shared<dm::engine::render::Texture>("coins", 4, 2);
    auto sprite = dm::engine::render::Sprite::Whole("coin", texture);
    KernoExt::SetSpriteLoader([&](std::string_view name, bool) { return name == "coin" ? sprite : nullptr; });
    auto& go = Make("icon");
    auto& image = go.AddComponent<ui::Image>();
    // Switched off first, so that the setter's side effect of activating the object can be seen.
    go.SetActive(false);
    KernoExt::SetSprite(image, "missing");
    EXPECT_EQ(image.sprite, nullptr);
    EXPECT_TRUE(go.ActiveSelf()) << "switched on even when nothing is found";
    KernoExt::SetSprite(image, "coin");
    EXPECT_EQ(image.sprite, sprite);
    go.SetActive(false);
    KernoExt::SetSprite(image, "");
    EXPECT_EQ(image.sprite, nullptr);
    EXPECT_FALSE(go.ActiveSelf()) << "an empty name leaves the object alone";

    auto& raw = Make("raw").AddComponent<ui::RawImage>();
    // A sprite cut from a sheet shows its own part of the sheet; a whole-texture sprite all of it.
    auto part = std::make_shared<dm::engine::render::Sprite>();
    part->texture = texture;
    // In texture pixels. Divided by the 4 by 2 size this gives x 1/4, y 1/2, width 2/4 and height
    // 1/2, the uvRect expected below.
    part->rect = {1.0f, 1.0f, 2.0f, 1.0f};
    KernoExt::SetSpriteLoader([&](std::string_view name, bool)
                              { return name == "coin"   ? sprite
                                       : name == "part" ? part
                                                        : nullptr; });
    KernoExt::SetTexture(raw, "part", false);
    EXPECT_EQ(raw.texture, texture);
    EXPECT_FLOAT_EQ(raw.uvRect.x, 0.25f);
    EXPECT_FLOAT_EQ(raw.uvRect.y, 0.5f);
    EXPECT_FLOAT_EQ(raw.uvRect.width, 0.5f);
    EXPECT_FLOAT_EQ(raw.uvRect.height, 0.5f);
    // A whole-texture sprite has to reset the uvRect left by "part"; a product of 1 means the full
    // area.
    KernoExt::SetTexture(raw, "coin", false);
    EXPECT_EQ(raw.texture, texture);
    EXPECT_FLOAT_EQ(raw.uvRect.width * raw.uvRect.height, 1.0f);
    // A name that is not found keeps the old texture, whereas SetSprite clears the image in that
    // case.
    KernoExt::SetTexture(raw, "missing", true);
    EXPECT_EQ(raw.texture, texture);
    KernoExt::SetTexture(raw, "", false);
    EXPECT_EQ(raw.texture, nullptr);

    image.color = {0.2f, 0.4f, 0.6f, 1.0f};
    // Replaces alpha alone; green is read back to show that the colour is kept.
    KernoExt::SetAlpha(image, 0.25f);
    EXPECT_EQ(image.color.g, 0.4f);
    EXPECT_EQ(image.color.a, 0.25f);
    dm::engine::render::Material material("m", "UI/Default");
    ColorExt::SetAlpha(material, 0.5f);
    EXPECT_EQ(material.GetColor(ColorExt::kMainColor)->r, 1.0f);
    EXPECT_EQ(material.GetColor(ColorExt::kMainColor)->a, 0.5f);
}

TEST_F(UiHelpers, ADelayedEnableCountsRealTimeWhileTheGameIsPaused)
{
    auto& button = Make("btn").AddComponent<ui::Button>();
    // Scaled time stands still from here on, so the button can come back only if the delay counts
    // real time.
    loop.SetTimeScale(0.0f);
    KernoExt::DelayedEanbleClick(button, 1.0f);
    EXPECT_FALSE(button.interactable);
    // 50 frames are 0.83 s, short of the one-second delay. The 12 below bring it to 62 frames, or
    // 1.03 s.
    Frames(50);
    EXPECT_FALSE(button.interactable);
    Frames(12);
    EXPECT_TRUE(button.interactable);
    // A button gone before the delay ends is left alone.
    auto& gone = Make("gone").AddComponent<ui::Button>();
    KernoExt::DelayedEanbleClick(gone, 0.1f);
    // The object goes while its delay is pending. The 10 frames after it, about 0.17 s, run past
    // the 0.1 s mark, when the delayed step would touch the button.
    world.DestroyImmediate(gone.GetGameObject());
    Frames(10);
}

TEST_F(UiHelpers, ReparentedElementsKeepTheirLayoutAtUnitScale)
{
    auto& from = Make("from");
    auto& to = Make("to");
    // The new parent's scale of 2 and the child's own 3 make the outcome clear: keeping the world
    // size would give 1.5 and keeping the local scale 3, but 1 is expected.
    to.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    auto& child = Make("child", &from);
    auto* rect = child.GetComponent<ui::RectTransform>();
    rect->sizeDelta = {120.0f, 40.0f};
    rect->anchoredPosition = {10.0f, -5.0f};
    child.GetTransform().SetLocalScale({3.0f, 3.0f, 1.0f});
    // The list also holds a null entry, which has to be skipped.
    KernoExt::SetParent(to.GetTransform(), {&child.GetTransform(), nullptr});
    EXPECT_EQ(child.GetTransform().Parent(), &to.GetTransform());
    EXPECT_EQ(child.GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(rect->sizeDelta.x, 120.0f);
    EXPECT_EQ(rect->anchoredPosition.y, -5.0f);
}

TEST_F(UiHelpers, ADebugBoxIsFourEdgesKeptForItsTime)
{
    dm::engine::render::DebugLines lines;
    KernoExt::SetDebugLines(&lines);
    Frames(1);
    // Centre, then full size: the corners lie at x = -2 and 2 and y = -1 and 1. The fourth edge
    // ends at x = -2, back on the side where the first began.
    KernoExt::DrawBox({0.0f, 0.0f}, {4.0f, 2.0f}, {1, 0, 0, 1}, 0.5f);
    ASSERT_EQ(lines.Lines().size(), 4u);
    EXPECT_EQ(lines.Lines()[0].from.x, -2.0f);
    EXPECT_EQ(lines.Lines()[0].to.y, 1.0f);
    EXPECT_EQ(lines.Lines()[3].to.x, -2.0f);
    // The box was asked to stay 0.5 s, so it survives a cut-off 0.4 s ahead and is gone at 0.6 s.
    lines.Expire(TimeUtility::RealtimeSeconds() + 0.4);
    EXPECT_EQ(lines.Lines().size(), 4u);
    lines.Expire(TimeUtility::RealtimeSeconds() + 0.6);
    EXPECT_TRUE(lines.Lines().empty());
}

TEST_F(UiHelpers, ChildLookupsAndPathNames)
{
    auto& root = Make("root");
    auto& a = Make("A", &root);
    Make("plain", &a);
    auto& b = Make("B", &root);
    auto& icon = Make("icon", &b);
    auto& c = Make("C", &root);
    Make("icon", &c);
    // Both B and C hold an icon; the one under the earlier sibling is returned.
    EXPECT_EQ(ExtensionUtil::FindInChild(root.GetTransform(), "icon"), &icon.GetTransform());
    EXPECT_EQ(ExtensionUtil::FindGo(root.GetTransform(), "B/icon"), &icon);
    // FindGo follows the path exactly and does not search deeper, so the icon is not found by its
    // bare name from root.
    EXPECT_EQ(ExtensionUtil::FindGo(root.GetTransform(), "icon"), nullptr);
    std::string name;
    // The given ancestor is left out of the path. With null, as below, the path runs up to and
    // includes the topmost object.
    ExtensionUtil::GetHierarchyName(icon.GetTransform(), &root.GetTransform(), name);
    EXPECT_EQ(name, "B/icon");
    // Emptied first, because the helper builds the path in the caller's string.
    name.clear();
    ExtensionUtil::GetHierarchyName(icon.GetTransform(), nullptr, name);
    EXPECT_EQ(name, "root/B/icon");
    EXPECT_EQ(ExtensionUtil::GetText(root.GetTransform(), "B"), nullptr);
}

// First and Second are plain functions, so callbacks made from them have an identity of their own
// that matches none of the lambda callbacks in the test below.
void First(ui::PointerEventData&) {}
void Second(ui::PointerEventData&) {}

TEST_F(UiHelpers, RemovingAPointerCallbackTakesOffExactlyTheOneAsked)
{
    auto& go = Make("mask");
    std::vector<std::string> ran;
    ExtensionUtil::AddClickEvent(&go, ExtensionUtil::PointerCallback::From(
                                          &ran, [&](ui::PointerEventData&) { ran.push_back("first"); }));
    // Kept in a variable because removal needs a callback equal to the one that was added.
    auto second =
        ExtensionUtil::PointerCallback::From(&go, [&](ui::PointerEventData&) { ran.push_back("second"); });
    ExtensionUtil::AddClickEvent(&go, second);
    // The object started without an EventTrigger; adding the first click event put one there.
    auto& trigger = *go.GetComponent<ui::EventTrigger>();
    ui::PointerEventData e;
    // Taking off the second leaves the first, though it was added earlier.
    ExtensionUtil::RemoveClickEvent(&go, second);
    trigger.OnPointerClick(e);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    // A callback that was never added takes nothing off.
    ExtensionUtil::RemoveEvent(go, ui::EventTriggerType::PointerClick,
                               ExtensionUtil::PointerCallback(&Second));
    // Registered for another event type, so the click below must not be affected by it.
    ExtensionUtil::AddEvent(go, ui::EventTriggerType::PointerDown, ExtensionUtil::PointerCallback(&First));
    trigger.OnPointerClick(e);
    // "first" ran once for each of the two clicks. Neither the removal of an unknown callback nor
    // the PointerDown entry changed that.
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(UiHelpers, ButtonClickWiringReportsMissingObjectsAndButtons)
{
    auto& go = Make("ok");
    auto& button = go.AddComponent<ui::Button>();
    int clicks = 0;
    // A ClickCallback goes to the Button's onClick, while the PointerCallback of the test above
    // goes through an EventTrigger.
    auto callback = ExtensionUtil::ClickCallback::From(&clicks, [&] { ++clicks; });
    ExtensionUtil::AddClickEvent(&go, callback);
    button.onClick.Invoke();
    ExtensionUtil::RemoveClickEvent(&go, callback);
    button.onClick.Invoke();
    // Invoked twice but counted once, as the second call comes after the removal.
    EXPECT_EQ(clicks, 1);

    dm::tests::LogCapture log;
    log.SilenceAll();
    ExtensionUtil::AddClickEvent(static_cast<GameObject*>(nullptr), callback);
    // An object without a Button is reported by name, so the expected line starts with "plain".
    ExtensionUtil::AddClickEvent(&Make("plain"), callback);
    EXPECT_TRUE(log.Contains(LogType::Error, "not found !!!!!!!!!!!!"));
    EXPECT_TRUE(log.Contains(LogType::Error, "plainnot found component button!!!!!!!!!!!!"));
}

// Returns the name of a locale, not a formatted price, and an empty string if none matches. The
// amount has no effect on the result. The code must have at least three characters, as three are
// compared.
std::string IcuCurrency(double amount, const char* code)
{
    // The first locale ICU lists with that currency, as the formatter picks it.
    for (int32_t i = 0; i < uloc_countAvailable(); ++i)
    {
        const char* locale = uloc_getAvailable(i);
        char country[8] = {};
        UErrorCode status = U_ZERO_ERROR;
        uloc_getCountry(locale, country, sizeof country, &status);
        // Room for a three-letter code and its terminator.
        UChar currency[4] = {};
        // ICU calls return early when the status already holds a failure, so it is reset before
        // the next one.
        status = U_ZERO_ERROR;
        // Locales without a country are passed over, and a length of 3 confirms that a full
        // currency code was written.
        if (country[0] != '\0' && ucurr_forLocale(locale, currency, 4, &status) == 3 && U_SUCCESS(status) &&
            currency[0] == code[0] && currency[1] == code[1] && currency[2] == code[2])
        {
            return locale;
        }
    }
    (void)amount;
    return {};
}

TEST_F(UiHelpers, PricesTakeTheFirstLocaleOfTheirCurrencyAndOtherCodesTheInvariantFormat)
{
    // The checks below need ICU data with a US dollar locale, so the test stops here if there is
    // none.
    ASSERT_FALSE(IcuCurrency(12.5, "USD").empty());
    const std::string upper = ExtensionUtil::FormatCurrency(12.5f, "USD");
    // The case of the code makes no difference.
    EXPECT_EQ(ExtensionUtil::FormatCurrency(12.5f, "usd"), upper);
    // Looks for just the number and the sign, since their placement depends on the locale.
    EXPECT_NE(upper.find("12"), std::string::npos);
    EXPECT_NE(upper.find('$'), std::string::npos);
    // An unknown code falls back to two decimals without a symbol.
    EXPECT_EQ(ExtensionUtil::FormatCurrency(12.5f, "XYZ"), "12.50");
    EXPECT_EQ(ExtensionUtil::FormatCurrency(3.0f, ""), "3.00");
}

TEST_F(UiHelpers, RectFittingSpansTheParent)
{
    auto& parent = Make("parent");
    parent.GetComponent<ui::RectTransform>()->sizeDelta = {800.0f, 600.0f};
    auto& child = Make("child", &parent);
    auto* rect = child.GetComponent<ui::RectTransform>();
    rect->sizeDelta = {100.0f, 40.0f};
    rect->anchoredPosition = {5.0f, 7.0f};
    // The child's rectangle is worked out from the parent's, so the parent is laid out first.
    parent.GetComponent<ui::RectTransform>()->Layout();
    rect->Layout();
    // Stretches the width alone: the x anchors go to 0 and 1, while the height of 40 and the y
    // position of 7 stay.
    Util::AdapterRectTransformFilling(*rect);
    EXPECT_EQ(rect->anchorMin.x, 0.0f);
    EXPECT_EQ(rect->anchorMax.x, 1.0f);
    EXPECT_EQ(rect->anchoredPosition.y, 7.0f);
    // The new anchors show up in GetRect after another layout, where the width becomes the
    // parent's 800.
    rect->Layout();
    EXPECT_FLOAT_EQ(rect->GetRect().height, 40.0f);
    EXPECT_FLOAT_EQ(rect->GetRect().width, 800.0f);
    // Stretches both axes and clears the offset, so the x position drops to 0.
    Util::AdapterRectTransformFillingFull(*rect);
    EXPECT_EQ(rect->anchorMax.y, 1.0f);
    EXPECT_EQ(rect->anchoredPosition.x, 0.0f);
}

TEST_F(UiHelpers, AWorldPointLandsOnTheCanvasWithZZero)
{
    auto& cameraObject = world.CreateGameObject({.name = "Camera3D"});
    auto& camera = cameraObject.AddComponent<dm::engine::render::Camera>();
    camera.SetTargetSize(1920, 1080);
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& canvas = Make("canvas");
    // The camera looks at the world origin, which falls on the middle of the 1920 by 1080 target,
    // pixel (960, 540). With the canvas placed there, the local result is (0, 0).
    canvas.GetTransform().SetPosition({960.0f, 540.0f, 0.0f});
    const Vector3 centre = Util::WorldToUGUIPosition(*canvas.GetComponent<ui::RectTransform>(), camera,
                                                     nullptr, {0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    EXPECT_EQ(centre.z, 0.0f);
    // A canvas seen edge-on takes no point.
    canvas.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    const Vector3 none = Util::WorldToUGUIPosition(*canvas.GetComponent<ui::RectTransform>(), camera, nullptr,
                                                   {1.0f, 1.0f, 0.0f});
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

TEST_F(UiHelpers, TheClickSoundGoesToTheEffectPlayer)
{
    Util::PlayBtnClickAudio();  // no player: silent
    std::string played;
    float volume = 0.0f;
    // The lambda writes into locals of this test, and the fixture's destructor removes it
    // afterwards.
    Util::SetEffectAudioPlayer(
        [&](std::string_view name, float v)
        {
            played = name;
            volume = v;
        });
    Util::PlayBtnClickAudio();
    EXPECT_EQ(played, "effect_click");
    EXPECT_EQ(volume, 1.0f);
}

TEST_F(UiHelpers, PreferredWidthIsTheAverageCharacterWidthOfOneLine)
{
    std::string error;
    auto font = dm::engine::ui::FontLibrary::SystemDefault(error);
    ui::Text text;
    text.font = font;
    text.fontSize = 20;
    // The same letter 4 and 8 times: a total width would double, an average stays the same.
    const float one = StringExt::GetPreferredWidth("MMMM", text);
    const float two = StringExt::GetPreferredWidth("MMMMMMMM", text);
    // Rules out that the two widths agree merely because both are zero.
    EXPECT_GT(one, 0.0f);
    EXPECT_NEAR(one, two, 0.5f) << "an average, whatever the length";
    // In a proportional font "i" is narrower than "M", so the result has to depend on the text.
    EXPECT_LT(StringExt::GetPreferredWidth("iiii", text), one);
}

}  // namespace
