#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

/// The base of every bar over an actor: shown at once, hidden after a time that may start after a
/// delay, never starting its timer while the battle is paused. Every show or hide drops the bar's
/// pending one, so the last call wins. Delays run on real time.
class ActorBar : public dm::engine::scene::Component
{
public:
    /// True while the bar's object is active in the scene.
    bool isShow() const;
    /// Deactivates the bar.
    virtual void Init();
    /// Shows the bar; after `delay` (real seconds, waiting out a pause) its `duration` starts, after
    /// which it hides; a duration of 0 keeps it until hidden.
    virtual void ShowBar(float duration, float delay);
    /// Hides it after `delay` real seconds (at once for 0); nothing when the bar is not active itself.
    virtual void HideBar(float delay);
    /// Whether the battle is paused (a delayed show waits it out); the battle's state by default.
    std::function<bool()> paused;

protected:
    void Update() override;

private:
    enum class Pending
    {
        None,
        Show,
        Hide,
    };
    double Now() const;
    bool Paused() const;

    Pending pending_ = Pending::None;
    double due_ = 0.0;
    float duration_ = 0.0f;
};

/// The monster's HP bar: a red-team fill and, when the template has one, the HP number.
class UIHeadBar : public ActorBar
{
public:
    float fill = 1.0f;
    dm::engine::scene::Color fillColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool hasHpText = false;
    int hpText = 0;

    void Init() override;
    /// fill = current / max; the number shows ceiling(current).
    virtual void SetHpFill(dm::engine::fixmath::Fixed current, dm::engine::fixmath::Fixed max);
};

/// One SP segment of a hero's head bar.
struct SpSegment
{
    float width = 0.0f;
    /// What the background fills up to: the limit of the previous show plus a hair.
    float background = 0.0f;
    float upperLimit = 0.0f;
    float filled = 0.0f;

    void Show(bool isShow, float limit);
};

/// A hero's head bar: the HP fill in the hero's colour and the SP segments.
class PlayerHeadBar : public ActorBar
{
public:
    float hpFill = 1.0f;
    dm::engine::scene::Color hpColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Width of the SP row (the container's rectangle).
    float spWidth = 1.0f;
    float spSpacing = 0.0f;
    std::vector<SpSegment> segments;
    /// The segment that refills, or -1.
    int lastSpBind = -1;

    /// The hero's name as given (shown as plain text, never as markup or a term).
    std::string playerName;
    /// HP number: ceiling of the current HP.
    int hpText = 0;
    /// The team-loot counter: on in loot-point matches (from Init), or once a value above 0 starts it.
    bool teamLoot = false;
    int teamLootValue = 0;
    /// The level display: on only in matches with levels.
    bool levelShown = false;
    float levelFill = 0.0f;
    int level = 1;
    /// The experience pop-up: on from a pickup until 1.5 s (scaled time) after the latest one.
    bool pickupShown = false;
    std::string pickupText;
    double pickupHideAt = 0.0;
    /// Scaled seconds the pop-up stays.
    static constexpr double kPickupFor = 1.5;
    /// The shield display, its fill and the hits it can still take.
    bool shieldShown = false;
    float shieldFill = 0.0f;
    std::string shieldHits;

    /// "+value" pop-up, restarting its timer.
    void PickupExp(float value);
    /// A value above 0 turns the team-loot counter on and shows it; anything else changes nothing.
    void TeamLootStart(int value);
    void SetShieldActive(bool active, float hitLeft);
    void RefreshShield(float progress, float hitLeft);

    /// Rebuilds the segments from the SP limit and the current SP.
    void RefreshSP(dm::engine::fixmath::Fixed limit, dm::engine::fixmath::Fixed sp);
    /// The refilling segment's fill; nothing when none refills.
    void SyncSPProgress(float progress);

protected:
    void Update() override;
};

/// A short alert over a hero (a term, shown 1.5 s after a 0.1 s delay by the hero's code); ignored
/// for a dead hero.
class UIAlertBar : public ActorBar
{
public:
    std::string text;
    /// Real time of the latest show: the draw pops the alert in from it.
    double shownAt = 0.0;

    void ShowAlert(std::string_view term, bool alive, float duration, float delay);
};

/// Shown over a dead team-mate who may be revived.
class UIReviveBar : public ActorBar
{
};

}  // namespace GamePlay
