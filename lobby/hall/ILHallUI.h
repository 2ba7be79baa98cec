#pragma once

#include "engine/loop/Routine.h"
#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "lobby/base/widgets/ILPropertyView.h"
#include "lobby/base/widgets/ILRankIconView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILSubscriber.h"
#include "lobby/base/window/ILTxtTipsView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

class ILCharacterView;
class ILHallFingerView;
class ILHallHeroGiftView;

/// The hall window "Hall/ILHallUI", the lobby's home screen on the floor layer under every window: the
/// player's head and name, the currency slot, the selected hero's cell, the PvP and breakthrough start
/// buttons, one button per lobby module with its red dot and lock mark, the hero-trial offers and the
/// hall finger. A module button opens its window or dialog, or says "not yet" while the lobby has no
/// such window; a locked module says why it is locked. Full-screen windows freeze it.
class ILHallUI : public ILActivity, public ILSubscriber
{
public:
    static constexpr std::string_view UINAME = "Hall/ILHallUI";
    /// The match of the PvP button, and the loot-exp tutorial's when the guide asks for it.
    static constexpr int BATTLE_MATCH_ID = 7;
    static constexpr int BATTLE_TUTORIAL_MATCH_ID = 9;
    /// The currency bar's cells: gold, diamonds and stamina.
    static constexpr std::int32_t CURRENCY_MASK = 7;
    /// The league's trophy count while the league is open; grey while it is locked.
    static constexpr dm::engine::scene::Color YELLOWCOLOR{1.0F, 1.0F, 0.35686275F, 1.0F};

    /// Where the PvP button leads: the matching service joins a match of that id. Unset, the button says
    /// "not yet".
    static inline std::function<void(int matchId)> joinPvpBattle;
    /// Where the breakthrough battle button leads (the chosen chapter's start). Unset: "not yet".
    static inline std::function<void()> startBreakthroughBattle;
    /// The first-pass tip of the chosen breakthrough chapter beside the battle button; unset or empty:
    /// no tip.
    static inline std::function<std::string()> chapterRewardTip;
    /// The league's trophies and dan for the league button; unset: 0.
    static inline std::function<std::int32_t()> leagueTrophy;
    static inline std::function<std::int32_t()> leagueDan;
    /// Whether the first-recharge button shows its dot; unset: always.
    static inline std::function<bool()> firstRechargeDot;
    /// The battle chest's status text and red dot (the chest service's); unset: none.
    static inline std::function<std::string()> battleChestStatus;
    static inline std::function<bool()> battleChestRedDot;
    /// The chosen chapter of the breakthrough's current mode: its icon, its number and whether the mode
    /// is the hard one; unset or none: the chapter button keeps what it shows.
    struct Chapter
    {
        std::string icon;
        std::int32_t sort = 0;
        bool hard = false;
    };
    static inline std::function<std::optional<Chapter>()> currentChapter;
    /// Whether the first top-up offer is still on sale (its first commodity not bought; no offer: not on
    /// sale); unset: on sale.
    static inline std::function<bool()> firstTopUpOnSale;
    /// Fills the shop window the shop button opened (its daily tab); unset: the shop's own first tab.
    static inline std::function<void(BaseWindow& opened)> shopOpened;
    /// Runs on every unfreeze: after a verified campaign victory that opened the next chapter, that
    /// chapter becomes the current one; then the trial-hero offer follows. Unset: nothing.
    static inline std::function<void()> battleVictoryJump;
    /// The league button's click sound.
    static constexpr int LEAGUE_SOUND = 11;
    /// The platform's open-SDK flag, reported with the background switch; unset: 0.
    static inline std::function<bool()> openSdkStatus;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> head;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_character;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_part;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_adventure;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_breakthrough;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_chapterReward;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_drawLotto;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_match;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_treasure;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_league;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_battleChest;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_mainTask;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_task;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_zone;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_breakthrough_battle;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_activities;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_challenge;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_f_recharge;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_shop;

    dm::engine::scene::Ref<dm::engine::ui::Text> txt_role_name;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_league_trophy;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_breakthrough_strength;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_breakthrough_chapter;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_hero_name;
    std::unique_ptr<ILPropertyView> propertyview;
    ILRankIconView league_icon;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> transf_hero_trial;
    std::shared_ptr<ILHallFingerView> finger;
    ILTxtTipsView tipsview;
    /// The selected hero's picture on the hero slot, and the id of the hero it shows (0: none).
    std::shared_ptr<ILCharacterView> characterview;
    std::int64_t characterCache = 0;
    /// The drag area over the hero that turns the shown picture.
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_rotate_Charactor;
    std::vector<std::shared_ptr<ILHallHeroGiftView>> heroTrialViews;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void Freeze() override;
    void UnFreeze() override;
    void Hiding() override;
    void Destroy() override;
    /// Tells the server the client goes to the background (0) or comes back (1).
    void OnApplicationPause(bool paused) override;

    void SetUI();
    void SetBattleChestStatus();
    void SetCurBreakthroughChapter();
    void SecondTick();
    void SetRoleBasic();
    void RefreshCharacter();
    /// Gives the shown picture back; the next RefreshCharacter shows the hero again.
    void RecycleCharacterModel();
    void RefreshUnlock();
    void RefreshReddots();
    void RefreshBreakthroughInfo();
    void RefreshLeagueInfo();
    void BreakthroughChapterRewardTip();
    const ILTxtTipsView& ChapterRewardTip() const { return tipsview; }
    void RefreshHeroTrial();
    void RefreshFinger();
    void RefreshFirstRechargeLock();
    void RefreshBattleVictoryJump();
    void OnClickLeagueBattleStart();
    /// Shows the lobby's "not yet" alert for a feature the lobby does not have.
    static void NotYet();

private:
    struct Entry;
    static const std::vector<Entry>& Entries();
    void OnClickEntry(const Entry& entry);
    void OnEvent(Quillmere::Core::EventData& ev);
    void AddEvent();
    void RemoveEvent();
    void OnSubscribe(bool on) override;
    void HookButtons(bool on);
    void RecycleHeroTrialViews();
    dm::engine::loop::Routine JoinLater(std::shared_ptr<bool> alive);
    dm::engine::loop::Routine FingerAfterLayout(std::shared_ptr<bool> alive);
    bool ticking_ = false;
    std::string shownChapterIcon_;
    bool shownHard_ = false;
    void Ticking(bool on);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quillmere::UI
