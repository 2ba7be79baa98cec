/*
 * Assembles a complete window layer from the harness's members, binds it to the process-wide
 * statics the UI code reads, and unbinds it again on destruction. Hooks on the frame loop refresh
 * time, run the updates, rebuild the UI and collect a draw list. RunFrames and RunSeconds turn
 * that loop on a virtual clock, and Snapshot rasterises the list last collected.
 */
#include "tests/ui/support/WindowHarness.h"

#include "engine/scene/GameObject.h"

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
#include "assets/lookup/ResUtil.h"

#include "ui/effects/EffectSource.h"
#include "ui/system/ReddotManager.h"
#include "ui/system/SystemWindows.h"
#include "ui/text/TextRe.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

namespace dm::tests
{

using Quillmere::UI::WindowManager;

// The loop, UI, events and driver are built from members declared before them in the class;
// reordering those declarations would hand them objects not yet constructed.
WindowHarness::WindowHarness(int width, int height, std::filesystem::path content)
    : width_(width),
      height_(height),
      clock_({.frameStep = 1.0 / 60.0}),
      loop_(world_, clock_, &queue_),
      ui_(world_, width, height),
      events_(ui_),
      driver_(ui_, events_)
{
    std::string fontError;
    auto font = engine::ui::FontLibrary::SystemDefault(fontError);
    fonts_.SetDefault(font);
    // Font names all lead to the one default font, so panels that ask for them need no font files.
    for (const char* name : {"SourceHanSansCN-Medium.otf", "AlegreyaSansSC-Medium.ttf", "DejaVuSans"})
    {
        fonts_.Add(name, font);
    }
    sprites_ = std::make_unique<engine::ui::SpriteLibrary>(content / "Atlases");
    // The templates borrow the font and sprite libraries, which are declared earlier in the class
    // and so destroyed later.
    templates_ = std::make_unique<Quillmere::UI::ResourceWindowTemplates>(
        world_, engine::ui::PanelContext{content, &fonts_, sprites_.get()});
    Resvault::Assets::development = true;
    Resvault::Assets::assetLoader = Quillmere::UI::ResourceWindowTemplates::PanelFolder(content);
    std::string termError;
    terms_.LoadTable(content / "Terms" / "en.json", termError);
    ui_.SetLocalization(&terms_);

    uiRoot_ = &world_.CreateGameObject({.name = "UIManager"});
    auto& cameraObject = world_.CreateGameObject({.name = "CameraUI", .parent = &uiRoot_->GetTransform()});
    camera_ = &cameraObject.AddComponent<engine::render::Camera>();
    camera_->orthographic = true;

    Quillmere::Core::ThreadContextManager::InitThread(&queue_);
    Quillmere::Core::SceneWorld::Bind(&world_);
    Quillmere::Core::SceneWorld::BindLoop(&loop_.Coroutines(), &loop_.Tweens());
    // The scale is fetched through a callback, so a later SetTimeScale on the loop is seen here
    // too.
    TimeUtility::Bind(&clock_, [this] { return static_cast<double>(loop_.TimeScale()); });
    Quillmere::Core::TimeManager::Reset();
    SecondTicker::Init();
    // The casts matter: as integers 1920 / 1080 would be 1, not about 1.78.
    Quillmere::Config::AppConfig::IsLessMinRatio =
        static_cast<float>(width) / static_cast<float>(height) < Quillmere::Config::AppConfig::MIN_RATIO;

    Quillmere::UI::UiTerms::Bind(&terms_);
    // The lambda keeps `this`, so the destructor has to replace it before the harness is gone; the
    // same goes for the time scale callback above.
    KernoExt::SetSpriteLoader([this](std::string_view name, bool) { return sprites_->FindAnywhere(name); });
    TextRe::SetUiFontSource([font] { return font; });
    Quillmere::Config::AppConfig::APPW = width;
    Quillmere::Config::AppConfig::APPH = height;
    Quillmere::UI::RegisterSystemWindows();
    // Takes raw pointers to members, so the window manager must be shut down before they die. The
    // exit callback only counts, letting tests read how often it was reached.
    WindowManager::Init({.uiRoot = &uiRoot_->GetTransform(),
                         .uiCamera = camera_,
                         .eventSystem = &events_,
                         .templates = templates_.get(),
                         .moduleDomain = &domain_,
                         .showExitGameUI = [this] { ++exitShown_; },
                         .effects = Quillmere::Tool::ResourceEffectSource()});

    loop_.AddHook(engine::loop::FramePhase::Time, [] { TimeUtility::Update(); });
    // The loader runs first, so what it finishes is there for the timers, the update list and the
    // windows in the same frame.
    loop_.AddHook(engine::loop::FramePhase::Update,
                  []
                  {
                      Resvault::Assets::Update();
                      Quillmere::Core::TimeManager::Tick();
                      AllUpdate::Tick();
                      WindowManager::Tick();
                  });
    loop_.AddHook(engine::loop::FramePhase::UiRebuild, [this] { ui_.Rebuild(); });
    // Only collects and sorts the draw items; no pixels are produced until Snapshot.
    loop_.AddHook(engine::loop::FramePhase::Render,
                  [this]
                  {
                      frame_.Clear();
                      ui_.AppendDrawItems(frame_);
                      frame_.Sort();
                  });
}

WindowHarness::~WindowHarness()
{
    // Windows go first, while the world, the templates and the statics bound below are all still
    // in place. The members themselves are destroyed only after this body.
    WindowManager::Shutdown();
    // From here on, static state is put back so that nothing of this harness reaches the next one
    // in the process.
    Quillmere::UI::ReddotManager::Reset();
    Resvault::Assets::Reset();
    ResUtil::Reset();
    SecondTicker::Destroy();
    TimeUtility::Reset();
    Quillmere::Core::TimeManager::Reset();
    AllUpdate::Reset();
    Quillmere::UI::UiTerms::Bind(nullptr);
    KernoExt::SetSpriteLoader({});
    TextRe::SetUiFontSource({});
    Quillmere::Config::AppConfig::APPW = 0;
    Quillmere::Config::AppConfig::APPH = 0;
    Quillmere::Core::SceneWorld::BindLoop(nullptr, nullptr);
    Quillmere::Core::SceneWorld::Bind(nullptr);
    Quillmere::Core::ThreadContextManager::InitThread(nullptr);
    Quillmere::Config::AppConfig::IsLessMinRatio = false;
    Quillmere::Config::AppConfig::adapterOffsetx = 0;
    // What the frame driver still holds refers to this world.
    loop_.Tweens().Clear();
    loop_.Coroutines().StopAll();
}

void WindowHarness::RunFrames(int frames, double dt)
{
    // The step stays set after the call, so a frame run directly on the loop later uses it too.
    clock_.SetFrameStep(dt);
    for (int i = 0; i < frames; ++i)
    {
        loop_.Frame();
    }
}

void WindowHarness::RunSeconds(double seconds, double dt)
{
    // Expects a positive `dt`: time advances only through Frame, so with 0 the loop would not end.
    // Rounding may cost one frame more than seconds / dt.
    const double until = Now() + seconds;
    clock_.SetFrameStep(dt);
    while (Now() < until)
    {
        loop_.Frame();
    }
}

double WindowHarness::Now() const
{
    // Real time rather than scaled time, which lets RunSeconds finish while the game is paused.
    return TimeUtility::RealtimeSeconds();
}

bool WindowHarness::Snapshot(const std::filesystem::path& png, std::string& error)
{
    // An empty path still renders and reports success, for tests that read the pixels through
    // Pixels().
    software_.Render(frame_, width_, height_, {0.12f, 0.12f, 0.14f, 1.0f});
    return png.empty() || software_.SavePng(png, error);
}

}  // namespace dm::tests
