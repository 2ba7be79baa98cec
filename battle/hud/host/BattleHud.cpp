#include "battle/hud/host/BattleHud.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/WidgetRegistry.h"

#include "core/events/EventsManager.h"
#include "core/events/ThreadContextManager.h"
#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"
#include "core/time/AllUpdate.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeManager.h"
#include "core/time/TimeUtility.h"
#include "core/util/AppConfig.h"
#include "core/util/KernoExt.h"

#include "assets/loader/Assets.h"
#include "assets/lookup/ResUtil.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/hud/choice/GainPowerupSmallUI.h"
#include "battle/hud/choice/GainPowerupUI.h"
#include "battle/hud/choice/HudMapEvents.h"
#include "battle/hud/choice/MapEventUIs.h"
#include "battle/hud/choice/RandomPowerupPanel.h"
#include "battle/hud/choice/SkillDetailUI.h"
#include "battle/hud/choice/TurntableUI.h"
#include "battle/hud/core/HudTemplate.h"
#include "battle/hud/dialogs/CountDownUI.h"
#include "battle/hud/dialogs/DeathUI.h"
#include "battle/hud/dialogs/DropPartUI.h"
#include "battle/hud/dialogs/PauseUI.h"
#include "battle/hud/dialogs/RespawnUI.h"
#include "battle/hud/dialogs/RookiePeriodTipUI.h"
#include "battle/hud/dialogs/RoundTitlesUI.h"
#include "battle/hud/dialogs/TutorialSafeUI.h"
#include "battle/hud/host/HudPresentation.h"
#include "battle/hud/host/HudRegistry.h"
#include "battle/hud/input/InputWidgets.h"
#include "battle/hud/pointers/OffscreenPointers.h"
#include "battle/hud/pointers/UIArrow.h"
#include "battle/hud/top/TopWidgets.h"
#include "battle/hud/window/BattleBaseUI.h"
#include "battle/level/LevelServices.h"
#include "battle/match/MatchMapObjects.h"
#include "battle/match/MatchServices.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/BattleEngine.h"
#include "ui/system/ReddotManager.h"
#include "ui/system/SystemWindows.h"
#include "ui/text/TextRe.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Quillmere::UI
{

using GamePlay::BattleContext;

namespace
{

BattleHud*& CurrentHud()
{
    static BattleHud* hud = nullptr;
    return hud;
}

template <typename T>
void Native(std::string_view name)
{
    WindowManager::RegisterNativeWindow<T>(std::string(WindowManager::CLASS_PREFIX) + std::string(name));
}

// The HUD's part of one battle: what it put in place of the battle's seams, put back when the battle's
// slots go (slots end last made first, so everything it points at is still there).
struct HudBattle
{
    explicit HudBattle(BattleContext& context) : context_(context) {}
    ~HudBattle()
    {
        if (BattleHud* shown = std::exchange(hud, nullptr))
        {
            shown->Leave(context_);
        }
        Restore();
    }
    // Puts the battle's seams back as they were (again: nothing).
    void Restore()
    {
        if (presentation && GamePlay::BattleUtil::presentation() == presentation.get())
        {
            GamePlay::BattleUtil::presentation(presentation->Next());
        }
        if (auto* services = context_.FindSlot<GamePlay::World::MatchServices>();
            services != nullptr && dialogs && services->dialogs == dialogs.get())
        {
            services->dialogs = dialogs->Next();
        }
        if (auto* objects = context_.FindSlot<GamePlay::MapObjectServices>();
            objects != nullptr && mapEvents && objects->dialogs == mapEvents.get())
        {
            objects->dialogs = mapEventsBefore;
        }
        if (auto* level = context_.FindSlot<GamePlay::LevelServices>();
            level != nullptr && levelView && level->presentation == levelView.get())
        {
            level->presentation = levelView->Next();
        }
        if (auto* engine = context_.FindSlot<GamePlay::World::BattleEngine>())
        {
            if (session && engine->host == session.get())
            {
                engine->host = session->Next();
            }
            if (publishWrapped)
            {
                engine->publish = previousPublish;
                publishWrapped = false;
            }
        }
    }
    HudBattle(const HudBattle&) = delete;
    HudBattle& operator=(const HudBattle&) = delete;

    BattleContext& context_;
    BattleHud* hud = nullptr;
    std::unique_ptr<HudPresentation> presentation;
    std::unique_ptr<HudDialogs> dialogs;
    std::unique_ptr<HudLevelPresentation> levelView;
    std::unique_ptr<HudSessionHost> session;
    std::unique_ptr<HudMapEvents> mapEvents;
    GamePlay::IMapEventDialogs* mapEventsBefore = nullptr;
    std::function<void(std::string_view)> previousPublish;
    bool publishWrapped = false;
    // The battle loop's hook stops with this.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace

void RegisterBattleHudWidgets(dm::engine::ui::WidgetRegistry& registry)
{
    RegisterPanelWidgets(registry);
    RegisterInputWidgets(registry);
    RegisterTopWidgets(registry);
    HudTemplate::Register(registry);
    UIArrow::Register(registry);
    UIPowerupBarIconBind::Register(registry);
}

void RegisterBattleHudWindows()
{
    Native<BattleBaseUI>("BattleBaseUI");
    Native<DeathUI>("DeathUI");
    Native<RespawnUI>("RespawnUI");
    Native<PauseUI>("PauseUI");
    Native<CountDownUI>("CountDownUI");
    Native<RoundTitlesUI>("RoundTitlesUI");
    Native<DropPartUI>("DropPartUI");
    Native<RookiePeriodTipUI>("RookiePeriodTipUI");
    Native<TutorialSafeUI>("TutorialSafeUI");
    Native<GainPowerupUI>("GainPowerupUI");
    Native<GainPowerupSmallUI>("GainPowerupSmallUI");
    Native<PowerupUpgradeUI>("PowerupUpgradeUI");
    Native<SkillDetailUI>("SkillDetailUI");
    Native<TurntableUI>("TurntableUI");
    Native<EncounterUI>("EncounterUI");
    Native<AnswerUI>("AnswerUI");
}

void BattleHud::FollowClock::BeginFrame()
{
    delta = source != nullptr ? source->FrameDelta() : ownStep;
    real += delta;
    utc = source != nullptr ? source->UtcMilliseconds() : utc;
}

BattleHud* BattleHud::Current()
{
    return CurrentHud();
}

BattleHud::BattleHud(BattleHudDef def)
    : def_(std::move(def)),
      loop_(world_, clock_, &queue_),
      ui_(world_, def_.width, def_.height),
      events_(ui_),
      driver_(ui_, events_),
      touches_(events_, def_.width, def_.height)
{
    CurrentHud() = this;
    if (def_.fonts)
    {
        std::string fontError;
        auto font = dm::engine::ui::FontLibrary::SystemDefault(fontError);
        if (!fontError.empty())
        {
            BDebug::LogWarning("BattleHud: " + fontError + " (boxes stand in for text)");
        }
        fonts_.SetDefault(font);
        for (const char* name : {"SourceHanSansCN-Medium.otf", "AlegreyaSansSC-Medium.ttf", "DejaVuSans"})
        {
            fonts_.Add(name, font);
        }
        TextRe::SetUiFontSource([font] { return font; });
    }
    sprites_ = std::make_unique<dm::engine::ui::SpriteLibrary>(def_.content / "Atlases", def_.pictures);
    templates_ = std::make_unique<ResourceWindowTemplates>(
        world_, dm::engine::ui::PanelContext{def_.content, &fonts_, sprites_.get()});
    Resvault::Assets::development = true;
    // A panel of the content that does not read, or reads and does not build as written, is refused.
    const auto refuse = [refused = refusedPanels_](const std::string& why)
    {
        if (std::find(refused->begin(), refused->end(), why) == refused->end())
        {
            refused->push_back(why);
        }
    };
    templates_->RefuseFaults(refuse);
    Resvault::Assets::assetLoader = ResourceWindowTemplates::PanelFolder(def_.content, refuse);
    std::string termError;
    if (!terms_.LoadTable(def_.content / "Terms" / (def_.language + ".json"), termError))
    {
        BDebug::LogWarning("BattleHud: " + termError + " (terms show their keys)");
    }
    terms_.SetLanguage(def_.language);
    ui_.SetLocalization(&terms_);

    uiRoot_ = &world_.CreateGameObject({.name = "UIManager"});
    auto& cameraObject = world_.CreateGameObject({.name = "CameraUI", .parent = &uiRoot_->GetTransform()});
    camera_ = &cameraObject.AddComponent<dm::engine::render::Camera>();
    camera_->orthographic = true;

    Quillmere::Core::ThreadContextManager::InitThread(&queue_);
    Quillmere::Core::SceneWorld::Bind(&world_);
    Quillmere::Core::SceneWorld::BindLoop(&loop_.Coroutines(), &loop_.Tweens());
    TimeUtility::Bind(&clock_, [this] { return static_cast<double>(loop_.TimeScale()); });
    Quillmere::Core::TimeManager::Reset();
    SecondTicker::Init();
    Quillmere::Config::AppConfig::APPW = def_.width;
    Quillmere::Config::AppConfig::APPH = def_.height;
    Quillmere::Config::AppConfig::IsLessMinRatio =
        static_cast<float>(def_.width) / static_cast<float>(def_.height) <
        Quillmere::Config::AppConfig::MIN_RATIO;
    UiTerms::Bind(&terms_);
    KernoExt::SetSpriteLoader([this](std::string_view name, bool) { return sprites_->FindAnywhere(name); });
    RegisterSystemWindows();
    RegisterBattleHudWidgets();
    RegisterBattleHudWindows();
    WindowManager::Init({.uiRoot = &uiRoot_->GetTransform(),
                         .uiCamera = camera_,
                         .eventSystem = &events_,
                         .templates = templates_.get(),
                         .moduleDomain = nullptr,
                         .showExitGameUI = {}});

    loop_.AddHook(dm::engine::loop::FramePhase::Time, [] { TimeUtility::Update(); });
    loop_.AddHook(dm::engine::loop::FramePhase::Update,
                  []
                  {
                      Resvault::Assets::Update();
                      Quillmere::Core::TimeManager::Tick();
                      AllUpdate::Tick();
                      WindowManager::Tick();
                  });
    loop_.AddHook(dm::engine::loop::FramePhase::UiRebuild,
                  [this]
                  {
                      if (def_.layoutEveryFrame)
                      {
                          Rebuild();
                      }
                  });
}

BattleHud::~BattleHud()
{
    if (battle_ != nullptr)
    {
        Leave(*battle_);
    }
    WindowManager::Shutdown();
    if (!def_.guest)
    {
        Quillmere::UI::ReddotManager::Reset();
        Resvault::Assets::Reset();
        ResUtil::Reset();
    }
    SecondTicker::Destroy();
    TimeUtility::Reset();
    Quillmere::Core::TimeManager::Reset();
    AllUpdate::Reset();
    UiTerms::Bind(nullptr);
    KernoExt::SetSpriteLoader({});
    TextRe::SetUiFontSource({});
    Quillmere::Config::AppConfig::APPW = 0;
    Quillmere::Config::AppConfig::APPH = 0;
    Quillmere::Config::AppConfig::IsLessMinRatio = false;
    Quillmere::Core::SceneWorld::BindLoop(nullptr, nullptr);
    Quillmere::Core::SceneWorld::Bind(nullptr);
    Quillmere::Core::ThreadContextManager::InitThread(nullptr);
    // What the loop still holds refers to this world.
    loop_.Tweens().Clear();
    loop_.Coroutines().StopAll();
    if (CurrentHud() == this)
    {
        CurrentHud() = nullptr;
    }
}

void BattleHud::Install(BattleContext& context)
{
    if (battle_ != nullptr && battle_ != &context)
    {
        BDebug::LogError("BattleHud: already shows a battle; a second one gets no HUD");
        return;
    }
    battle_ = &context;
    HudBattle& slot = context.Slot<HudBattle>();
    slot.hud = this;
    slot.presentation = std::make_unique<HudPresentation>(*this, GamePlay::BattleUtil::presentation());
    GamePlay::BattleUtil::presentation(slot.presentation.get());
    auto& services = context.Slot<GamePlay::World::MatchServices>();
    slot.dialogs = std::make_unique<HudDialogs>(*this, services.dialogs);
    services.dialogs = slot.dialogs.get();
    auto& level = context.Slot<GamePlay::LevelServices>();
    slot.levelView = std::make_unique<HudLevelPresentation>(level.presentation);
    level.presentation = slot.levelView.get();
    auto& engine = context.Slot<GamePlay::World::BattleEngine>();
    slot.session = std::make_unique<HudSessionHost>(engine.host);
    engine.host = slot.session.get();
    // The session's own events ("Battle.World.Pause") reach the HUD through the match's events.
    slot.previousPublish = engine.publish;
    slot.publishWrapped = true;
    engine.publish = [previous = engine.publish, battle = &context](std::string_view key)
    {
        auto& e = battle->Slot<GamePlay::World::BattleEngine>();
        if (previous)
        {
            previous(key);
        }
        else if (e.coreBus)
        {
            Quillmere::Core::EventsManager::Publish(key);
        }
        if (!e.coreBus)
        {
            battle->Slot<GamePlay::World::MatchEvents>().Publish(key);
        }
    };
    if (engine.loop != nullptr)
    {
        Follow(&engine.loop->GetClock());
        std::weak_ptr<int> alive = slot.alive;
        dm::engine::loop::FrameLoop* battleLoop = engine.loop;
        engine.loop->AddHook(dm::engine::loop::FramePhase::LateUpdate,
                             [this, alive, hudAlive = std::weak_ptr<int>(alive_), battleLoop]
                             {
                                 if (alive.expired() || hudAlive.expired())
                                 {
                                     return;
                                 }
                                 loop_.SetTimeScale(battleLoop->TimeScale());
                                 Frame();
                             });
    }
}

std::function<void(BattleContext&)> BattleHud::Installer()
{
    return [this](BattleContext& context) { Install(context); };
}

void BattleHud::Leave(BattleContext& context)
{
    if (battle_ != &context)
    {
        return;
    }
    {
        GamePlay::BattleContextScope bound(context);
        // Every window of the battle goes while the battle it listens to is still there.
        WindowManager::ForceDestroyAllDialogs();
        WindowManager::DestroyFloorWin(std::string(BattleBaseUI::UINAME));
        GamePlay::BattleUtil::battleUI(nullptr);
        touches_.ReleaseAll(clock_.real);
    }
    // A HUD that goes before its battle is not reached from the battle's seams afterwards.
    if (HudBattle* slot = context.FindSlot<HudBattle>())
    {
        slot->hud = nullptr;
        slot->Restore();
    }
    battle_ = nullptr;
    Follow(nullptr);
}

void BattleHud::Frame()
{
    std::optional<GamePlay::BattleContextScope> bound;
    if (battle_ != nullptr)
    {
        bound.emplace(*battle_);
        // The map objects take their dialogs when the world is made, after the HUD went in.
        if (auto* objects = battle_->FindSlot<GamePlay::MapObjectServices>();
            objects != nullptr && objects->dialogs != nullptr)
        {
            HudBattle& slot = battle_->Slot<HudBattle>();
            // A HUD's own map-event windows put there by a host (a player answers them) stay as they are.
            if ((!slot.mapEvents || objects->dialogs != slot.mapEvents.get()) &&
                dynamic_cast<HudMapEvents*>(objects->dialogs) == nullptr)
            {
                slot.mapEventsBefore = objects->dialogs;
                slot.mapEvents =
                    std::make_unique<HudMapEvents>(def_.playerAnswers ? nullptr : objects->dialogs);
                objects->dialogs = slot.mapEvents.get();
            }
        }
    }
    loop_.Frame();
    ++frames_;
    if (battle_ != nullptr)
    {
        if (HudBattle* slot = battle_->FindSlot<HudBattle>(); slot != nullptr && slot->presentation)
        {
            slot->presentation->KeepToastsOffDialogs();
        }
    }
    if (afterFrame)
    {
        afterFrame();
    }
}

void BattleHud::Rebuild()
{
    if (laidOut_ == frames_)
    {
        return;
    }
    ui_.Rebuild();
    laidOut_ = frames_;
    // A rookie tip points into a dialog that may have been laid out only now (a HUD that lays out just
    // before it draws): it follows the control before the frame is drawn.
    BaseWindow* tip =
        WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(RookiePeriodTipUI::UINAME));
    auto* shown =
        tip != nullptr && tip->Active() ? dynamic_cast<RookiePeriodTipUI*>(tip->SWin.get()) : nullptr;
    if (shown != nullptr && shown->Follow())
    {
        ui_.Rebuild();
    }
}

void BattleHud::Draw(dm::engine::render::DrawList& out)
{
    std::optional<GamePlay::BattleContextScope> bound;
    if (battle_ != nullptr)
    {
        bound.emplace(*battle_);
        // Under the battle window: the pointers to whoever is out of view.
        DrawOffscreenPointers(out);
    }
    Rebuild();
    ui_.AppendDrawItems(out);
}

bool BattleHud::Press(std::string_view window, std::string_view path)
{
    std::optional<GamePlay::BattleContextScope> bound;
    if (battle_ != nullptr)
    {
        bound.emplace(*battle_);
    }
    // What opened or moved since the last layout must stand where the tap lands.
    ui_.Rebuild();
    laidOut_ = frames_;
    const auto result = driver_.PressButton(std::string(window), std::string(path));
    if (result != ScriptedUiDriver::Press::Pressed)
    {
        BDebug::LogWarning("BattleHud: the tap on " + std::string(path) + " of " + std::string(window) +
                           " does not land: " + std::string(ScriptedUiDriver::Describe(result)));
        return false;
    }
    return true;
}

bool BattleHud::Touch(const TouchEvent& e)
{
    std::optional<GamePlay::BattleContextScope> bound;
    if (battle_ != nullptr)
    {
        bound.emplace(*battle_);
    }
    Rebuild();
    return touches_.Feed(e);
}

}  // namespace Quillmere::UI
