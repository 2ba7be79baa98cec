#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include "battle/hud/choice/ChooseSkillView.h"
#include "battle/hud/core/HudListens.h"
#include "battle/hud/dialogs/HudDialog.h"
#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"
#include "ui/widgets/ButtonRe.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillmere::UI
{

/// The "selected_info" record of a map event's result code: one (select_id, selected) pair per
/// parameter of the event; code -1 selects every one, -2 none, any other code the parameter of that
/// index.
std::vector<std::pair<std::int32_t, std::int32_t>> MapEventSelections(const MapEventCfg& row,
                                                                      std::int32_t code);

/// An encounter's amount text as a number: decimal digits with an optional sign; none for anything
/// else (the reward is then shown as given and not granted).
std::optional<std::int32_t> EncounterAmount(std::string_view text);

/// What the map-event dialogs share: the event they serve, the close that completes it (once), and the
/// window following the battle when something else completes it (the answer of a scripted policy
/// behind the HUD, or a chained event).
class MapEventDialogBase : public HudDialog
{
public:
    const MapEventCfg* tableEvent = nullptr;
    /// Completes the served event; by default MapEventSystem::CompleteEvent.
    std::function<void()> onComplete;
    /// The event's analytics: the row and a result code (see MapEventSelections).
    std::function<void(const MapEventCfg&, std::int32_t)> onTrack;

    void Enter() override;
    void Hiding() override;

protected:
    /// Completes the event and closes the dialog; further calls do nothing.
    void CloseServed(std::string_view uiname);
    void Track(std::int32_t code) const;
    bool closing_ = false;

private:
    HudListens listens_;
};

/// A map event of type 2: one more level of an owned series for a rewarded advert, or a refusal.
class PowerupUpgradeUI : public MapEventDialogBase
{
public:
    static constexpr std::string_view UINAME = "Battle/PowerupUpgradeUI";
    static constexpr std::int32_t kAdId = 13;

    ChooseRewardView skillBind;
    dm::engine::scene::Ref<ButtonRe> ads_btn;
    dm::engine::scene::Ref<ButtonRe> refuse_btn;
    const SkillSeriesCfg* scfg = nullptr;

    /// The answer to the battle: upgrade (true) or refuse; by default through the map events (an upgrade
    /// gains the series and completes the event, a refusal completes it).
    std::function<void(bool upgrade)> onAnswer;
    /// The analytics record: the series and "selected" (1 upgraded, 0 declined).
    std::function<void(const MapEventCfg&, std::int32_t seriesId, std::int32_t selected)> onTrackUpgrade;

    void Init(BaseWindow& win) override;
    void Enter() override;
    void Appeared() override;
    void Hiding() override;
    void Destroy() override;

    /// Shows the series' next level for the event; a series that does not exist ends the event.
    void SetUI(std::int32_t seriesId, const MapEventCfg* row);
    void OnClickAdvBtn();
    void OnClickRefuseBtn();
    void ShowAdSucc();

private:
    void Answer(bool upgrade);
};

/// One reward entry of an encounter: a series or an item in its item cell; type 5 taps it.
class EncounterRewardView
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    ChooseRewardView picture;
    dm::engine::scene::Ref<ButtonRe> btn;
    std::int32_t _paraIndex = 0;
    std::function<void(std::int32_t)> _callback;

    void Init(dm::engine::scene::Transform& transf, std::function<void(std::int32_t)> callback);
    void SetContent(const MapEventCfg& row, std::int32_t index);
    void SetActive(bool active);
    void OnClick();
    void Cleanup();
};

/// Map events of types 4 (take every reward), 5 (take one) and 6 (every reward for an advert, or
/// decline).
class EncounterUI : public MapEventDialogBase
{
public:
    static constexpr std::string_view UINAME = "Battle/EncounterUI";
    static constexpr std::int32_t kAdId = 9;

    dm::engine::scene::Ref<TextRe> tittle;
    dm::engine::scene::Ref<TextRe> description;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> group;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> view_template;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> normal_parent;
    dm::engine::scene::Ref<ButtonRe> normal_btn;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> ads_parent;
    dm::engine::scene::Ref<ButtonRe> ads_btn;
    dm::engine::scene::Ref<ButtonRe> refuse_btn;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> ads_all_parent;
    std::vector<std::unique_ptr<EncounterRewardView>> rewardviews;

    /// A powerup series reward (the item's linked series); by default the local hero gains it.
    std::function<void(const SkillSeriesCfg&)> onGainSkill;
    /// An item reward: the event, the item and its amount; by default "MAP.MAP_ENCOUNT_REWARD".
    std::function<void(std::int32_t eventId, std::int32_t itemId, std::int32_t amount)> onItemReward;

    void Init(BaseWindow& win) override;
    void Enter() override;
    void Appeared() override;
    void Hiding() override;
    void Destroy() override;

    /// Shows the event (the map events' current one when none is given).
    void SetUI(const MapEventCfg* row);
    void OnClickCell(std::int32_t index);
    void GainAward(std::int32_t index);
    void GainAllAward();
    void OnClickNormalBtn();
    void OnClickAdvBtn();
    void OnClickRefuseBtn();
    std::size_t ShownEntries() const;

private:
    void Subscribe(bool on);
};

/// A map event of type 3: a question whose answers each name the event that follows.
class AnswerUI : public MapEventDialogBase
{
public:
    static constexpr std::string_view UINAME = "Battle/AnswerUI";

    dm::engine::scene::Ref<TextRe> tittle;
    dm::engine::scene::Ref<TextRe> description;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> group;
    std::vector<dm::engine::scene::Ref<ButtonRe>> answers;

    /// The answer to the battle: the index taken; by default MapEventSystem::Choose (the event completes
    /// and the one the answer names starts).
    std::function<void(std::int32_t)> onAnswer;

    void Init(BaseWindow& win) override;
    void Hiding() override;
    void SetUI(const MapEventCfg* row);
    void OnClickCell(std::int32_t index);
    std::size_t ShownAnswers() const;

private:
    void Unbind();
    std::vector<std::function<void()>> clicks_;
};

}  // namespace Quillmere::UI
