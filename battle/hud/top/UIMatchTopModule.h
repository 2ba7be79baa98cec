#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include "battle/entity/EEventData.h"
#include "battle/hud/core/HudListens.h"
#include "ui/render/FadeGroup.h"
#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace GamePlay
{
class Actor;
namespace World
{
class BreakthroughRunner;
class GameWorld;
}  // namespace World
}  // namespace GamePlay

/// A mode's counters in the match top bar. The top bar enables at most one, chosen by the match type;
/// an enabled module shows itself, keeps its texts current from battle events and a once-a-second tick,
/// and a disabled one is hidden and hears nothing. Enabling again drops its own subscriptions first, so
/// each handler is subscribed once however often it is enabled. Main thread.
class UIMatchTopModule : public dm::engine::scene::Component
{
public:
    ~UIMatchTopModule() override;

    virtual void Init();
    virtual void AddEvent();
    virtual void RemoveEvent();
    virtual void Enable();
    virtual void Disable();
    virtual void OnUpdate() {}

    static GamePlay::World::GameWorld* world();
    /// Whether the module is shown and subscribed.
    bool Enabled() const { return enabled_; }
    /// The module's own battle subscriptions (its tick aside).
    std::size_t Subscriptions() const { return listens_.Count(); }

protected:
    void OnDestroy() override;
    /// A gameplay-bus subscription of this module, dropped by RemoveEvent.
    template <typename... Args>
    void Listen(std::string_view key, std::type_identity_t<std::function<void(Args...)>> handler);
    /// A match-event subscription (the framework bus of the battle) of this module.
    void ListenMatch(std::string_view key, std::function<void()> handler);
    void DropListens();

private:
    void Tick() { OnUpdate(); }

    Quillmere::UI::HudListens listens_;
    bool enabled_ = false;
};

template <typename... Args>
void UIMatchTopModule::Listen(std::string_view key,
                              std::type_identity_t<std::function<void(Args...)>> handler)
{
    listens_.Bus<Args...>(key, std::move(handler));
}

/// Breakthrough: the level reached of the chapter's levels, monsters left and gold picked up.
class UIMatchTopBreakthroughModule : public UIMatchTopModule
{
public:
    dm::engine::scene::Ref<TextRe> match_round_txt;
    dm::engine::scene::Ref<TextRe> monster_left_txt;
    dm::engine::scene::Ref<TextRe> pickup_gold_txt;
    dm::engine::scene::Ref<ImageRe> pickup_gold;
    GamePlay::World::BreakthroughRunner* matchRunner = nullptr;

    void AddEvent() override;
    void RemoveEvent() override;
    void Enable() override;
    void Disable() override;
    void OnMonsterLeftCountChange(std::int32_t count);
    void OnPickupGoldCountChange(std::int32_t count);
    void RefreshRoundText();
};

/// The challenge tower: the round's time left.
class UIMatchTopChallengeModule : public UIMatchTopModule
{
public:
    dm::engine::scene::Ref<TextRe> txt_time;

    void Enable() override;
    void OnUpdate() override;
    void RefreshTime();
    /// "mm:ss" of the whole seconds left, rounded up: 75.4 reads 01:16, 59.5 reads 01:00, 0.4 reads 00:01.
    static std::string Clock(float remaining);
};

/// The two loot-experience types: the two sides' scores against the target, with a warning once a side
/// is two points or less from it.
class UIMatchTopDeathLootModule : public UIMatchTopModule
{
public:
    /// A side this close to the target score shows its warning.
    static constexpr std::int32_t kWarningGap = 2;

    dm::engine::scene::Ref<FadeGroup> blue_score_anim;
    dm::engine::scene::Ref<TextRe> txt_blue_score;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> effect_victory_warning_blue;
    dm::engine::scene::Ref<FadeGroup> red_score_anim;
    dm::engine::scene::Ref<TextRe> txt_red_score;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> effect_victory_warning_red;
    dm::engine::scene::Ref<TextRe> txt_target_score;

    void AddEvent() override;
    void Enable() override;
    void RefreshScores();
    void HandlerPlayerDeathEvent(GamePlay::Actor* dead);
};

/// King of the hill: the players still alive of all, and the local player's score.
class UIMatchTopKingOfHillModule : public UIMatchTopModule
{
public:
    dm::engine::scene::Ref<TextRe> txt_macth_count;
    dm::engine::scene::Ref<TextRe> txt_my_score;

    void AddEvent() override;
    void Enable() override;
    void RefreshScroe(GamePlay::Actor* dead);
};

/// The treasure zone: time left, the local player's total damage and the monster group reached.
class UIMatchTopTreasureZoneView : public UIMatchTopModule
{
public:
    dm::engine::scene::Ref<TextRe> txt_time;
    dm::engine::scene::Ref<TextRe> pickup_gold_txt;
    dm::engine::scene::Ref<FadeGroup> brush_group_anim;
    dm::engine::scene::Ref<TextRe> txt_brush_goup;

    static GamePlay::Actor* localPlayer();
    void AddEvent() override;
    void RemoveEvent() override;
    void Enable() override;
    void OnUpdate() override;
    void RefreshTime();
    void SetTotalDamgeText();
    void SetRoundNum();
    void HandlerPlayerHitEvent(GamePlay::EEventData* data);
    /// "mm:ss" of the whole seconds left, rounded down: 75.4 reads 01:15.
    static std::string Clock(float remaining);

private:
    GamePlay::Actor* hitHooked_ = nullptr;
};
