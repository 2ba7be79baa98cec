#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

#include "core/events/Delegate.h"
#include "core/events/EventData.h"
#include "core/events/EventsManager.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/render/PanelAnimation.h"

#include "lobby/adventure/ILAdventureSystem.h"
#include "lobby/base/widgets/ILBarScreen.h"
#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/base/window/ILRedrawnWindow.h"

#include "generated/lobby/layout/ILAdventureChooseHeroUINodes.h"
#include "generated/lobby/layout/ILAdventureUINodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ILAdventureMapCfg;
struct ILAdventureEventCfg;

namespace Quillmere::UI
{

class ILCharacterData;

/// The state of a hero slot.
enum class CharactertBtnState : std::int32_t
{
    alreadyWear = 1,
    noWear = 2,
    unlock = 3,
    notUnlock = 4,
};

/// One of the two map cells: a locked map with its padlock or unlock mark, or an unlocked map's event
/// with its tier, reward, progress and the heroes away.
class ILMapView : private AdventureMapNodes
{
public:
    using Click = std::function<void(bool isUnlock, std::int32_t mapId, const ILAdventureMapCfg* row)>;

    void Init(dm::engine::scene::GameObject& cell, Click click);
    void SetMap(std::int32_t mapId, std::int32_t eventID, std::int32_t randomRewardId,
                std::int64_t finishTime, bool isSelect);
    void SetMap(const ILAdventureMapCfg& mapData);
    void SecondUpdate();
    void ClickHandle();
    void Cleanup();

    std::int64_t finishTime = 0;
    std::int32_t eventId = 0;
    std::int32_t mapId = 0;
    bool isOpen = false;
    bool isUnlock = false;
    bool conditionsMet = false;
    std::int64_t allTime = 0;
    float progress = 0.0F;
    const ILAdventureMapCfg* mapData = nullptr;
    const ILAdventureEventCfg* eventData = nullptr;
    /// The window's canvas, which the unlock effect is drawn over.
    dm::engine::scene::Ref<dm::engine::ui::Canvas> windowRoot;
    static constexpr std::string_view UI_UNLOCK_EFFECT = "Effect_UI_ILAdventureUI_Unlock";
    Quillmere::Tool::ParticlePlayData* UnlockEffect() const { return _unlockEffect.Get(); }
    /// The unlocked look's animation, which runs while the model watches this map's event.
    PanelAnimation* MapAnim() const { return mapAnim.Get(); }

private:
    void PlayUnlockEffect(dm::engine::scene::GameObject& under);
    void Hook(bool on);

    std::unique_ptr<ILCompoundItemView> randomReward_;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> _unlockEffect;
    dm::engine::scene::Ref<PanelAnimation> mapAnim;
    Click click_;
};

/// A hero slot, of the map window or the hero choice: empty, holding a hero, unlockable or locked by its
/// conditions.
class ILAdventureCharacterView : private AdventureHeroSlotNodes
{
public:
    using Tap = std::function<void(std::int32_t mapId, CharactertBtnState state, const std::string& tip)>;
    using Cancel = std::function<void(std::int32_t mapId, std::int64_t heroId)>;

    void Init(dm::engine::scene::GameObject& cell, Tap tap, Cancel cancel);
    void SetData(std::int32_t mapId, bool isUnlock, const std::vector<std::int32_t>& condition,
                 std::int64_t heroId);
    /// The map's slots in order: the heroes of `selection` in the first, then empty ones up to
    /// `unlocked` and ones held by the map's own conditions past it. The chosen heroes' levels summed.
    static std::int32_t FillRow(std::span<ILAdventureCharacterView> slots, std::int32_t mapId,
                                const ILAdventureMapCfg* map, const std::vector<std::int64_t>& selection,
                                std::int32_t unlocked);
    void ClickHandle();
    void CancelClickHandle();
    void SetShow(bool on);
    void Cleanup();

    std::int64_t characterId = 0;
    CharactertBtnState btnState = CharactertBtnState::notUnlock;
    std::int32_t mapID = 0;
    std::string res;

private:
    void Hook(bool on);

    dm::engine::scene::Ref<dm::engine::scene::GameObject> view_;
    Tap tap_;
    Cancel cancel_;
};

/// "Adventure/ILAdventureUI": the two maps and the daily refresh countdown; a selected map's event with
/// its tier, time, rewards, hero slots or dispatched heroes, the dispatch bonus and the buttons its state
/// allows. Every action is a request; the window redraws from the model. Main thread.
class ILAdventureUI : public ILRedrawnWindow<ILBarScreen>, public ILAdventureUINodes
{
public:
    static constexpr std::string_view kChooseHeroUI = "Adventure/ILAdventureChooseHeroUI";
    static constexpr std::int32_t MAPCOUNT = 2;
    static constexpr std::int32_t BASTREWARDCOUNT = 5;
    static constexpr std::int32_t CHARACTERCOUNT = 4;
    static constexpr std::int32_t kRefreshAdvert = 6;
    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void SetMapInfo();
    void SetMapInfoEvent(Quillmere::Core::EventData& ev) { (void)ev, SetMapInfo(); }
    void CharacterInfoChange(Quillmere::Core::EventData& ev);
    void MapEventChange(Quillmere::Core::EventData& ev);
    void SecondTick();

    void BgOnClick();
    void MapOnClick(bool isUnlock, std::int32_t mapId, const ILAdventureMapCfg* row);
    void CharacterChooseOnClick(std::int32_t mapId, CharactertBtnState state, const std::string& tip);
    void CancelCharacterChooseOnClick(std::int32_t mapId, std::int64_t heroId);
    void AKeyJoinOnClick();
    void BeginAdventureOnClick();
    void AdvancedAdventureOnClick();
    void UpdateAdventureOnClick();
    void CancleAdventureOnClick();
    void InstantlyCompleteOnClick();
    void ReceiveAwardOnClick();
    bool IsHave(std::int64_t heroId);

    /// The preview amounts of the base rewards as shown.
    std::vector<std::int64_t> baseAmounts;

    std::int32_t nowMapId = 0;
    const ILAdventureEventCfg* eventCfg = nullptr;
    const ILAdventureMapCfg* mapCfg = nullptr;
    bool nextEventUpdate = false;
    bool nowTaskUpdate = false;
    std::int64_t nextRefreshTime = 0;
    std::int64_t nowFinishTime = 0;
    std::int32_t costCount = 0;
    AdventureState adventureState = AdventureState::NotStart;
    ILAdventureSystem::HeroList nowCharactersId;
    std::int32_t nowCharacterValue = 0;
    std::int32_t beforeCharacterValue = 0;
    bool isResetCharacter = false;

private:
    /// The maps and the selected map's event, the hero slots filled again from the model.
    void Redraw() override;
    void OnSubscribe(bool on) override;
    void SetBottomInfo();
    void SetBaseInfo();
    /// The hero slots, or with `away` the heroes sent, shown in the other's place, and the selection
    /// read again; false when the layout has no panel for them.
    bool ShowHeroRow(bool away);
    void CharacterChoose();
    void CharacterDispatchChoose();
    void ShowBaseAeward();
    void ShowRandomAeward();
    void SetBtnState();
    void Confirm(const std::string& key, std::int32_t price, std::function<void()> ok);
    /// An answer's redraw while the window is open: the state the event moved to and whether the hero
    /// slots are filled again from the model (unset: as they were).
    std::function<void()> Redrawn(std::optional<AdventureState> state = std::nullopt,
                                  std::optional<bool> resetHeroes = std::nullopt);
    std::int64_t EventId() const;

    std::array<ILMapView, MAPCOUNT> maps_;
    std::array<ILAdventureCharacterView, CHARACTERCOUNT> slots_;
    std::array<AdventureDispatchNodes, CHARACTERCOUNT> dispatched_;
    // The base rewards' cells, then the random reward's.
    std::array<std::unique_ptr<ILCompoundItemView>, BASTREWARDCOUNT + 1> rewardViews_;

public:
    const ILMapView& Map(std::size_t i) const { return maps_[i]; }

private:
    Quillmere::Core::Action tick_;
};

/// "Adventure/ILAdventureChooseHeroUI": the map's hero slots over the first eight owned heroes; a tap
/// chooses or drops a hero in the model's selection at once; OK announces the choice.
class ILAdventureChooseHeroUI : public ILHookedWindow<ILDialog>, public ILAdventureChooseHeroUINodes
{
public:
    static constexpr std::int32_t characterCount = 4;
    static constexpr std::int32_t alreadyCharacterInfoCount = 8;

    void Init(BaseWindowPtr win) override;

    void InitParam(std::int32_t mapId, const ILAdventureMapCfg* row);
    void CharacterChoose();
    void CharactersInfo();
    void ChooseClick(std::size_t rosterCell);
    void OKOnClick();
    void ExitOnClick();

    std::int32_t characterUnlockNum = 0;
    std::int32_t nowMapId = 0;
    const ILAdventureMapCfg* mapCfg = nullptr;
    std::vector<std::int64_t> allCharactersId;
    /// The heroes shown in the roster, in order, and whether each can be chosen.
    std::vector<std::pair<std::int64_t, bool>> roster;

private:
    struct RosterCell : AdventureRosterCellNodes
    {
        dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
        ILAdventureChooseHeroUI* owner = nullptr;
        std::size_t index = 0;
        void Click() { owner->ChooseClick(index); }
    };
    void OnSubscribe(bool on) override;
    // A slot unlocked while the dialog is open takes a hero at once.
    void SlotUnlocked(Quillmere::Core::EventData& /*ev*/) { CharacterChoose(); }
    Quillmere::Core::EventsManager::EventHandler SlotUnlockHandler()
    {
        return Quillmere::Core::EventsManager::EventHandler::Bind<&ILAdventureChooseHeroUI::SlotUnlocked>(
            this);
    }
    std::array<ILAdventureCharacterView, characterCount> slots_;
    std::array<RosterCell, alreadyCharacterInfoCount> cells_;
};

}  // namespace Quillmere::UI
