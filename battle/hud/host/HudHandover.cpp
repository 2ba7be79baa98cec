/*
 * Trades a set of process-wide UI globals with the values kept in one Aside, so the same Turn both
 * installs and restores. As it is a plain exchange, a second turn undoes the first, and whatever
 * was changed in between leaves with the side that changed it. Globals with a swap call trade in
 * one step; those with a getter and a setter are read, replaced and then stored, in that order.
 * hudIn_ flips with each turn, and the destructor and HudScope read it to decide whether a turn is
 * due.
 */
#include "battle/hud/host/HudHandover.h"

#include "core/events/ThreadContextManager.h"
#include "core/pools/SceneWorld.h"
#include "core/time/AllUpdate.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeManager.h"
#include "core/time/TimeUtility.h"
#include "core/util/AppConfig.h"
#include "core/util/KernoExt.h"

#include "assets/loader/AssetObjects.h"
#include "assets/loader/Assets.h"

#include "ui/text/TextRe.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowTables.h"

#include <utility>

namespace Quillmere::UI
{

using Quillmere::Config::AppConfig;
using Quillmere::Core::SceneWorld;

// Holds the side that is not in use. The raw pointers are not owned here, so what they point at
// must still exist when a turn puts it back.
struct HudHandover::Aside
{
    dm::engine::platform::MainThreadQueue* queue = nullptr;
    dm::engine::scene::World* world = nullptr;
    const dm::engine::scene::ComponentRegistry* registry = nullptr;
    dm::engine::loop::CoroutineRunner* coroutines = nullptr;
    dm::engine::loop::TweenManager* tweens = nullptr;
    TimeUtility::Binding clock;
    Quillmere::Core::TimeManager::Listed timers;
    SecondTicker::Listed seconds;
    AllUpdate::Listed updates;
    int width = 0;
    int height = 0;
    bool lessMinRatio = false;
    dm::engine::ui::Localization* terms = nullptr;
    KernoExt::SpriteLoader sprites;
    std::function<std::shared_ptr<dm::engine::ui::Font>()> font;
    detail::WindowTables windows;
    bool development = false;
    decltype(Resvault::Assets::assetLoader) loader;
    Resvault::TemplateAsset::PanelBuilder panels;
};

HudHandover::HudHandover() : aside_(std::make_unique<Aside>()) {}

HudHandover::~HudHandover()
{
    // A turn with the host's side in would take it out just as the Aside dies, so the flag is
    // asked first.
    if (hudIn_)
    {
        Turn();
    }
}

void HudHandover::Turn()
{
    Aside& a = *aside_;
    using Quillmere::Core::ThreadContextManager;
    // Read before InitThread replaces it; in the other order a.queue would get its own value back
    // and the live queue would be lost.
    dm::engine::platform::MainThreadQueue* queue = ThreadContextManager::GetMainThreadSynContext();
    ThreadContextManager::InitThread(a.queue);
    a.queue = queue;

    dm::engine::scene::World* world = SceneWorld::TryGet();
    const dm::engine::scene::ComponentRegistry* registry = SceneWorld::Registry();
    dm::engine::loop::CoroutineRunner* coroutines = SceneWorld::Coroutines();
    dm::engine::loop::TweenManager* tweens = SceneWorld::Tweens();
    SceneWorld::Bind(a.world, a.registry);
    SceneWorld::BindLoop(a.coroutines, a.tweens);
    a.world = world;
    a.registry = registry;
    a.coroutines = coroutines;
    a.tweens = tweens;

    TimeUtility::SwapBinding(a.clock);
    Quillmere::Core::TimeManager::SwapListed(a.timers);
    SecondTicker::SwapListed(a.seconds);
    AllUpdate::SwapListed(a.updates);
    std::swap(AppConfig::APPW, a.width);
    std::swap(AppConfig::APPH, a.height);
    std::swap(AppConfig::IsLessMinRatio, a.lessMinRatio);

    dm::engine::ui::Localization* terms = UiTerms::Get();
    UiTerms::Bind(a.terms);
    a.terms = terms;
    KernoExt::SpriteLoader sprites = KernoExt::CurrentSpriteLoader();
    KernoExt::SetSpriteLoader(std::move(a.sprites));
    a.sprites = std::move(sprites);
    auto font = TextRe::UiFontSource();
    TextRe::SetUiFontSource(std::move(a.font));
    a.font = std::move(font);

    std::swap(detail::Tables(), a.windows);
    std::swap(Resvault::Assets::development, a.development);
    std::swap(Resvault::Assets::assetLoader, a.loader);
    std::swap(Resvault::TemplateAsset::panelBuilder, a.panels);
    hudIn_ = !hudIn_;
}

}  // namespace Quillmere::UI
