#pragma once

#include "engine/scene/Ref.h"

#include "battle/hud/choice/ChooseSkillView.h"
#include "battle/hud/core/HudListens.h"
#include "battle/hud/dialogs/HudDialog.h"
#include "ui/widgets/ButtonRe.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace GamePlay
{
class Actor;
}

namespace Quillmere::UI
{

/// The powerup offer of a map event (up to three cards; the player taps one), with the re-roll advert
/// (once) and, for events of type 1, the advert that grants every card. The tutorial shows a fixed list
/// with no advert and no event. Every way out of an event's offer completes the event, including an
/// offer with nothing in it.
class GainPowerupUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/GainPowerupUI";
    static constexpr std::int32_t kWantAllAdId = 11;
    static constexpr std::int32_t kReplaceAdId = 12;
    static constexpr std::int32_t kTrackAll = -1;
    static constexpr std::int32_t kTrackReplaced = -2;

    dm::engine::scene::Ref<ButtonRe> ads_all_btn;
    dm::engine::scene::Ref<ButtonRe> ads_replace_btn;
    std::vector<std::unique_ptr<ChooseSkillView>> skillviews;
    std::vector<const SkillSeriesCfg*> randomresults;
    const MapEventCfg* cfg_event = nullptr;
    bool showWithMapEvent = false;

    /// The answer to the battle: a series taken (gain it), every series of the offer taken, or the event
    /// ended with nothing taken. The host sets them; by default they act on the battle's map events.
    std::function<void(const SkillSeriesCfg&)> onChosen;
    std::function<void(const std::vector<const SkillSeriesCfg*>&)> onWantAll;
    std::function<void()> onNothing;
    /// The analytics record of a map-event choice: the event, the offer and the result code (the id
    /// taken, -1 all taken, -2 re-rolled).
    std::function<void(const MapEventCfg&, const std::vector<const SkillSeriesCfg*>&, std::int32_t)> onTrack;

    void Init(BaseWindow& win) override;
    void Enter() override;
    void Appeared() override;
    void Hiding() override;
    void Destroy() override;

    /// Rolls and shows an offer for the event (the hero's allowed series it may take now).
    void RandomPowerup(const MapEventCfg* row);
    /// Shows the offer for the event as given (the hero's series in card order); the series
    /// `recommended` carries the tag of `recommendType` (1 the hero's label, 2 its build).
    void ShowOffer(const MapEventCfg* row, const std::vector<const SkillSeriesCfg*>& offer,
                   std::int32_t recommended, int recommendType = 1);
    /// The offer of an event that the battle answers with `planned`: its card among up to two others.
    void ShowPlanned(const MapEventCfg* row, const SkillSeriesCfg* planned);
    /// Shows those series, without adverts and without an event; ids without a row are skipped.
    void AssignPowerups(const std::vector<std::int32_t>& ids);
    void Close();

    void OnChoosePowerup(const SkillSeriesCfg* cfg);
    void OnClickAdvWantAll();
    void OnClcikReplace();
    void WantAllAdSucceed();
    void ReplaceAdSucceed();
    void SetADBtnActive(ButtonRe* btn, bool active);
    void Track(std::int32_t result);
    /// The record of a result code over an offer: each series' id, in offer order, with 1 when taken
    /// (every one for -1, none for -2, else the one of that id) and 0 otherwise.
    static std::vector<std::pair<std::int32_t, std::int32_t>> Selections(
        const std::vector<const SkillSeriesCfg*>& offer, std::int32_t result);
    /// Cards shown now.
    std::size_t ShownCards() const;

private:
    static constexpr std::uint32_t kPlannedSeed = 0x0ffe2u;
    void Fill(const std::vector<const SkillSeriesCfg*>& offer, std::int32_t recommended, int recommendType);
    void Subscribe(bool on);
    bool closing_ = false;
    HudListens listens_;  // the battle's answer, while the dialog is open
};

}  // namespace Quillmere::UI
