/*
 * Covers three pieces around the windows: the effect played with number alerts, the helpers that
 * build page fragments under a parent, and the hook that asks the resource facade for atlases.
 * These run on a full harness, with path handlers and lookup entries supplied by the tests that
 * need them. The last test needs no harness and works out particle lengths on a bare particle
 * system.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteAtlasManager.h"

#include "core/util/ColorExt.h"
#include "core/util/UtilScene.h"

#include "assets/lookup/ILLookupTable.h"
#include "assets/lookup/PathDefine.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/system/AlertUI.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/FragmentOpeners.h"
#include "ui/windows/WindowManager.h"

#include "tests/ui/support/WindowHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::UI::WindowManager;

class EffectAndOpenersTest : public ::testing::Test
{
protected:
    void SetUp() override { h = std::make_unique<WindowHarness>(); }
    // The path handlers and the lookup table are static and would otherwise carry over into the
    // next test.
    void TearDown() override
    {
        Quillmere::Define::PathDefine::ClearHandlers();
        ILLookupTable::Clear();
        h.reset();
    }
    std::unique_ptr<WindowHarness> h;
};

TEST_F(EffectAndOpenersTest, NumberAlertsCountUpAndPlayTheirEffectFromTheStartEachTime)
{
    // Turns the bare effect name into the path under which the content holds its prefab.
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    Util::ShowNumberAlert(0, 8, "+", "");
    h->RunFrames(2);
    auto* w = WindowManager::GetWindowCacheByName(Quillmere::UI::WindowType::TopDialog,
                                                  std::string(Quillmere::UI::AlertUI::UINAME));
    ASSERT_NE(w, nullptr);
    auto* alerts = dynamic_cast<Quillmere::UI::AlertUI*>(w->SWin.get());
    auto* effect = alerts->numberJumpEffect.Get();
    ASSERT_NE(effect, nullptr) << "made once, under the number column's message";
    EXPECT_TRUE(effect->IsPlaying());
    // Long enough for each part's start delay to pass, so all of them should be on.
    h->RunSeconds(0.3);
    for (const auto& go : effect->gos)
    {
        EXPECT_TRUE(go->ActiveSelf()) << go->Name() << " shows after its delay";
    }
    Util::ShowNumberAlert(0, 8, "+", "");
    // A single frame after the replay the third part is off again, because its delay has started
    // anew. Had the effect simply run on, it would still be showing.
    h->RunFrames(1);
    EXPECT_EQ(alerts->numberJumpEffect.Get(), effect) << "the same effect, played again";
    EXPECT_FALSE(effect->gos[2]->ActiveSelf()) << "replayed from the start";
    h->RunSeconds(1.0);
    EXPECT_EQ(alerts->numberJump_view->shows.front()->header->text, "+8");
}

TEST_F(EffectAndOpenersTest, TabPagesAreBuiltUnderTheirParentAndShownOnlyForTheActiveType)
{
    // OpenUI is a template, so a page needs no base class, only members with the names it uses.
    // Here the calls are recorded to show their order.
    struct Page
    {
        std::string _name;
        int initState = 0;
        engine::scene::Transform* root = nullptr;
        void* _mgrui = nullptr;
        int _type = 0;
        std::vector<std::string> calls;
        void Init(Quillmere::UI::BaseWindow*) { calls.emplace_back("Init"); }
        void Enter() { calls.emplace_back("Enter"); }
        void Close() { calls.emplace_back("Close"); }
    };
    // Plays the owner of the tabs: IsValid tells the opener whether the page's type is the active
    // one, here 2.
    struct Tabs
    {
        int active = 2;
        Quillmere::UI::BaseWindow* window = nullptr;
        bool IsValid(int type) const { return type == active; }
    };
    // Maps the short panel name used below to its asset path.
    ILLookupTable::Init(nlohmann::json{
        {"panels", {{"Common/RedPoint", "Assets/HotfixRes/Prefab/Panel/Common/RedPoint.prefab"}}}});
    auto& parent = h->World().CreateGameObject({.name = "pages", .parent = &h->UiRoot()});
    parent.AddComponent<engine::ui::RectTransform>().sizeDelta = {300, 200};

    // Without a type there is nothing to compare, so the page is initialised and entered straight
    // away.
    auto plain =
        Quillmere::UI::FragmentOpeners::OpenUI<Page>("Common/RedPoint", &parent.GetTransform(), nullptr);
    ASSERT_NE(plain->root, nullptr);
    EXPECT_EQ(plain->initState, 2);
    EXPECT_EQ(plain->root->GetGameObject().Name(), "Common/RedPoint");
    EXPECT_EQ(plain->root->Parent(), &parent.GetTransform());
    EXPECT_EQ(plain->calls, (std::vector<std::string>{"Init", "Enter"}));

    Tabs tabs;
    // Type 2 matches the active tab, so the page is entered after Init.
    auto shown =
        Quillmere::UI::FragmentOpeners::OpenUI<Page>("Common/RedPoint", 2, &parent.GetTransform(), &tabs);
    EXPECT_EQ(shown->calls, (std::vector<std::string>{"Init", "Enter"}));
    EXPECT_EQ(shown->_type, 2);
    EXPECT_EQ(shown->root->GetGameObject().GetComponent<engine::ui::RectTransform>()->anchorMax,
              (engine::render::Vector2{1, 1}))
        << "stretched over its parent";
    // The page is still built and initialised for an inactive type, but closed instead of entered.
    auto hidden =
        Quillmere::UI::FragmentOpeners::OpenUI<Page>("Common/RedPoint", 3, &parent.GetTransform(), &tabs);
    EXPECT_EQ(hidden->calls, (std::vector<std::string>{"Init", "Close"})) << "not the active type";

    // A page object comes back even without a parent. Its state stays at 1 rather than 2 and
    // neither Init nor Enter is called, so callers can tell it was not built.
    auto unbuilt = Quillmere::UI::FragmentOpeners::OpenUI<Page>("Common/RedPoint", nullptr, nullptr);
    EXPECT_EQ(unbuilt->initState, 1) << "no parent, no page";
    EXPECT_TRUE(unbuilt->calls.empty());
}

TEST_F(EffectAndOpenersTest, AtlasesNoLibraryHoldsAreAskedOfTheResourceFacade)
{
    ResUtil::InitAtlasSprite();
    EXPECT_EQ(engine::ui::SpriteAtlasManager::HandlerCount(), 1u) << "registered once, by the facade";
    // A second call must not add another handler, or each atlas request would be answered twice.
    ResUtil::InitAtlasSprite();
    EXPECT_EQ(engine::ui::SpriteAtlasManager::HandlerCount(), 1u);
    ResUtil::Reset();
    EXPECT_EQ(engine::ui::SpriteAtlasManager::HandlerCount(), 0u);
}

TEST(ParticleHelpers, LengthsAndStartColours)
{
    engine::render::ParticleSystem ps;
    ps.main.loop = false;
    ps.main.duration = 2.0f;
    ps.main.startLifetimeMultiplier = 3.0f;
    ps.main.startDelayMultiplier = 0.5f;
    // The length is the delay plus the longer of duration and lifetime: 0.5 + max(2, 3) = 3.5
    // here, and 0.5 + max(4, 3) = 4.5 once the duration is 4.
    EXPECT_FLOAT_EQ(Util::ParticleSystemLength(&ps), 3.5f);
    ps.main.duration = 4.0f;
    EXPECT_FLOAT_EQ(Util::ParticleSystemLength(&ps), 4.5f);
    ps.emission.enabled = false;
    EXPECT_EQ(Util::ParticleSystemLength(&ps), 0.0f) << "emission off";
    // Emission goes back on so that looping alone accounts for the next 0.
    ps.emission.enabled = true;
    ps.main.loop = true;
    EXPECT_EQ(Util::ParticleSystemLength(&ps), 0.0f) << "looping";
    EXPECT_EQ(Util::ParticleSystemLength(nullptr), 0.0f);
    ColorExt::SetStartColor(ps.main, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(ps.main.startColor, (engine::scene::Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

}  // namespace
}  // namespace dm::tests
