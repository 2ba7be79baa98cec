/*
 * Builds and runs the lobby's home screen from one static table of buttons, whose rows tell Init
 * which child to look up, RefreshUnlock what to show or lock, and OnClickEntry what a click does.
 * SetUI redraws the whole screen from the player, hero, league and red-dot state, and runs on
 * entry, on Refresh and after nearly all the subscribed events. Data owned by other services
 * arrives through static hooks, and each use has a fallback for an unset one. Enter ends in
 * UnFreeze, which starts the second tick and the finger; Freeze stops the tick and gives the hero
 * picture back. Coroutines hold a shared alive flag that Destroy clears, so they stop before
 * touching a destroyed hall.
 */
#include "lobby/hall/ILHallUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/ui/Selectable.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/base/sound/ILSoundMgr.h"
#include "lobby/base/unlock/LocationToMgr.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "lobby/base/views/ILModelPicture.h"
#include "lobby/base/widgets/ILCharacterView.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/LoadingManager.h"
#include "lobby/hall/GuideText.h"
#include "lobby/hall/ILGuideSystem.h"
#include "lobby/hall/ILHallSystem.h"
#include "lobby/hall/ILHallWidgets.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "lobby/player/ILPlayerMsg.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

namespace Quillmere::UI
{

namespace
{

using Field = dm::engine::scene::Ref<dm::engine::scene::GameObject> ILHallUI::*;
using Quillmere::Core::EventsManager;
using H = EventsManager::EventHandler;

// Sentinel for Entry::shownWhen: RefreshUnlock leaves the visibility of such a button alone. It is
// negative so that it can't clash with a module id, as Lock takes only positive ids as modules.
constexpr int ALWAYS = -1;
// These three ids repeat numbers in the Entries table: 19 and 36 are the shownWhen of the battle
// chest and first-recharge rows, 18 is the gate of the league row. Change both places together, or
// a button and its extra marks follow different modules.
constexpr int kBattleChestModule = 19;
constexpr int kFirstChargeModule = 36;
constexpr int kLeagueModule = 18;
constexpr dm::engine::scene::Color kLockedGrey{0.5F, 0.5F, 0.5F, 1.0F};

enum class Act
{
    // Opened with WindowManager::OpenWindow, while Dialog goes through OpenDialog; both first need
    // the window class to exist.
    Window,
    Dialog,
    Match,
    Breakthrough,
    NotBuilt,  ///< the feature's entry lives in a service the lobby does not have yet
    Jump,      ///< the go-to link of the shown-when module (the feature fetches its data first)
};

// The events after which the hall reads its state again.
constexpr std::string_view kRefreshEvents[] = {
    "RoleInfoChange",
    "CharacterChangeSuccess",
    "UpdateCharacterReddot",
    "UPDATE_BREAKTHROUGH_REDDOT",
    "UPDATE_LEAGUE_REDDOT",
    "UpdateMainTaskRedDot",
    "UpdateTreasureRedDot",
    "UpdateTaskRedDot",
    "UpdatePartRedDot",
    "UpdateShopRedDot",
    "BattleChestUpdate",
    "UpdateActivityRedDot",
    "UpdatePlayerInfoReddot",
    "UpdateAdventureRedDot",
    "UPDATE_LEAGUE_BATTLE_RESULT",
    "ItemResourceDataChange",
    "ItemDataChange",
    "ModuleToUnlock",
    "UPDATE_CHALLENGE_REDDOT",
    "UPDATE_ZONE_REDDOT",
    "UPDATE_HERO_TRIAL",
    "ReciveChannelPayResult",
    "FirstTopUpOpen",
    "BREAKTHROUGH_CHAPTER_CHANGED_EVENT",
    "GoldInfoChange",
};

// A red-dot mark and the red-dot id it shows.
struct Mark
{
    // Child path below the hall's root, in the form that Child takes.
    const char* path;
    int reddot;
};
// RefreshReddots applies this table after it has switched off the RedPoint of each button, so a
// button missing here stays without a dot unless later code sets it, as for the battle chest and
// the first recharge. The Effect_UI_ILHallUI_Hero mark is not a RedPoint child, so its row alone
// switches it both on and off.
constexpr Mark kMarks[] = {
    {"btn_character/RedPoint", 1103},
    {"btn_character/icon/Effect_UI_ILHallUI_Hero", 1101},
    {"btn_part/RedPoint", 17},
    {"right_horizontal_btns/btn_mainTask/RedPoint", 14},
    {"right_horizontal_btns/btn_task/RedPoint", 15},
    {"btn_treasure/RedPoint", 16},
    {"right_vertical_btns/btn_adventure/RedPoint", 23},
    {"btn_shop/RedPoint", 18},
    {"right_vertical_btns/btn_challenge/RedPoint", 19},
    {"btn_activities/RedPoint", 21},
    {"head/RedPoint", 22},
    {"right_vertical_btns/btn_dup/RedPoint", 20},
    {"btn_match_left/RedPoint", 13},
    {"right_horizontal_btns/btn_chapterReward/RedPoint", 12},
};

// Looks a child up by its slash-separated path. A null root or an unknown path gives null instead
// of failing, so a layout without some optional part still loads.
dm::engine::scene::GameObject* Child(dm::engine::ui::RectTransform* root, std::string_view path)
{
    auto* found = root != nullptr ? root->GetTransform().Find(path) : nullptr;
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

// Gives the text that says why a module is locked; an empty string means open. Ids of 0 or below
// and an absent unlock manager also count as open, which is why a row with gate 0 needs no special
// case in OnClickEntry.
std::string Lock(int module)
{
    auto* unlocks = Quillmere::Core::ModuleUnlockMgr::Instance().get();
    if (module <= 0 || unlocks == nullptr)
    {
        return {};
    }
    // No value from IsUnlock means there is no reason to refuse, so it becomes the empty string.
    return unlocks->IsUnlock(module).value_or(std::string());
}

// Read live rather than from the unlock cache, which only the unlock pop-up's road fills.
bool Unlocked(int module)
{
    return module == ALWAYS || Lock(module).empty();
}

/// Whether the lobby has a window class for that path.
bool WindowExists(std::string_view path)
{
    // Services is asked only once the window manager is initialised; before that the answer is
    // false and the click ends in the "not yet" alert.
    const auto* domain = WindowManager::IsInited() ? WindowManager::Services().moduleDomain : nullptr;
    return domain != nullptr && domain->FindClass(WindowClassName(path)) != nullptr;
}

}  // namespace

// One hall button: where it sits, which module governs it and what its click does. A gated button
// stays visible and explains its lock when clicked, while one with a shownWhen module is hidden
// until that module opens.
struct ILHallUI::Entry
{
    // A pointer to member, not an object, so the static table can serve whichever hall instance
    // applies it with this->*field. It is also the key by which OnClickEntry and TrackClick
    // recognise a button.
    Field field;
    const char* path;
    int gate;       ///< the module whose lock stops the action (0: none)
    int shownWhen;  ///< the module whose unlock shows the button (ALWAYS: always shown)
    // Path of the lock mark, or "" for none. It must not be null, because RefreshUnlock reads its
    // first character.
    const char* lock;
    Act act;
    // Read only for Act::Window and Act::Dialog; the other acts leave it empty.
    const char* window;
};

// The table is built on first use and never changed afterwards. HookButtons keeps pointers to its
// rows inside click handlers, so the rows must stay at the same address for as long as a hall may
// be clicked.
const std::vector<ILHallUI::Entry>& ILHallUI::Entries()
{
    // Two rows as examples: btn_part has gate 11 and ALWAYS, so it is always visible, shows
    // btn_part/lock while module 11 is locked and then answers a click with the reason. btn_shop
    // has gate 0 and shownWhen 26, so it has no lock mark and is simply inactive until module 26
    // opens.
    static const std::vector<Entry> entries{
        {&ILHallUI::head, "head", 0, ALWAYS, "", Act::Dialog, "Player/ILPlayerInfoUI"},
        {&ILHallUI::btn_match, "btn_match", 10, ALWAYS, "btn_match/lock", Act::Match, ""},
        {&ILHallUI::btn_league, "btn_match_left", 18, ALWAYS, "btn_match_left/lock", Act::Window,
         "League/ILLeagueUI"},
        {&ILHallUI::btn_breakthrough_battle, "btn_start", 0, ALWAYS, "", Act::Breakthrough, ""},
        {&ILHallUI::btn_breakthrough, "btn_start_left", 0, ALWAYS, "", Act::Dialog,
         "Breakthrough/ILBreakthroughUI"},
        {&ILHallUI::btn_character, "btn_character", 1, ALWAYS, "btn_character/lock", Act::Window,
         "Character/ILCharacterUI"},
        {&ILHallUI::btn_part, "btn_part", 11, ALWAYS, "btn_part/lock", Act::Window, "Part/ILPartUI"},
        {&ILHallUI::btn_treasure, "btn_treasure", 13, ALWAYS, "btn_treasure/lock", Act::Window,
         "Treasure/ILTreasureUI"},
        {&ILHallUI::btn_activities, "btn_activities", 0, 20, "", Act::Window, "Activities/ILActivityUI"},
        {&ILHallUI::btn_drawLotto, "right_vertical_btns/btn_drawLotto", 0, 6, "", Act::Window,
         "DrawLotto/ILDrawLottoChooseUI"},
        {&ILHallUI::btn_adventure, "right_vertical_btns/btn_adventure", 0, 3, "", Act::Window,
         "Adventure/ILAdventureUI"},
        {&ILHallUI::btn_challenge, "right_vertical_btns/btn_challenge", 0, 32, "", Act::Window,
         "Challenge/ILChallengeUI"},
        {&ILHallUI::btn_zone, "right_vertical_btns/btn_dup", 0, 34, "", Act::Window,
         "TreasureRaid/ILTreasureRaidUI"},
        {&ILHallUI::btn_battleChest, "right_horizontal_btns/btn_battleChest", 0, 19, "", Act::Window,
         "BattleChest/ILBattleChestUI"},
        {&ILHallUI::btn_mainTask, "right_horizontal_btns/btn_mainTask", 0, 24, "", Act::Jump, ""},
        {&ILHallUI::btn_task, "right_horizontal_btns/btn_task", 0, 31, "", Act::Jump, ""},
        {&ILHallUI::btn_f_recharge, "right_horizontal_btns/btn_f_recharge", 0, 36, "", Act::Dialog,
         "FirstTopUp/ILFirstTopUpUI"},
        {&ILHallUI::btn_chapterReward, "right_horizontal_btns/btn_chapterReward", 0, ALWAYS, "", Act::Dialog,
         "Breakthrough/ILBreakthroughLevelRewardUI"},
        {&ILHallUI::btn_shop, "btn_shop", 0, 26, "", Act::Window, "Shop/ILShopUI"},
    };
    return entries;
}

// Resolves the children, builds the sub-views and hooks the clicks last. Without a root it stops
// early, leaving the view pointers null, so later methods test characterview, finger and
// propertyview before using them.
void ILHallUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    auto* content = root.Get();
    if (content == nullptr)
    {
        return;
    }
    for (const Entry& entry : Entries())
    {
        // A child that isn't in the layout leaves the field empty, and HookButtons skips it.
        this->*entry.field = Child(content, entry.path);
    }
    for (const char* hidden : {"btn_limit_t0", "btn_limit_t1", "btn_limit_t2"})
    {
        MonoUtils::SetActive(Child(content, hidden), false);
    }
    auto text = [content](std::string_view path)
    {
        auto* go = Child(content, path);
        return go != nullptr ? go->GetComponent<dm::engine::ui::Text>() : nullptr;
    };
    txt_role_name = text("head/bg/Text");
    txt_league_trophy = text("btn_match_left/num");
    txt_breakthrough_strength = text("btn_start/strength/num");
    txt_breakthrough_chapter = text("btn_start_left/Text");
    txt_hero_name = text("decorate/UIPlayer/name");
    characterview = std::make_shared<ILCharacterView>();
    characterview->Init(Child(content, "decorate/UIPlayer/portrait/RoleSlot"));
    btn_rotate_Charactor = Child(content, "decorate/UIPlayer/Circle/RotateCharactor");
    // The drag handler is given a weak pointer, so it doesn't keep the picture view alive after
    // Destroy has reset it.
    TurnOnDrag(btn_rotate_Charactor.Get(), std::weak_ptr<ILCharacterView>(characterview));
    if (auto* bar = Child(content, "PropertyView"))
    {
        propertyview = std::make_unique<ILPropertyView>();
        propertyview->Init(*bar, CURRENCY_MASK, ILPropertyView::StatusPlace::BesideCells);
    }
    if (auto* badge = Child(content, "btn_match_left/ILRankIcon"))
    {
        league_icon.Init(*badge);
    }
    transf_hero_trial = Child(content, "left_hero_trials");
    if (auto* bubble = Child(content, "ILTxtTipsView"))
    {
        if (auto* rect = bubble->GetComponent<dm::engine::ui::RectTransform>())
        {
            tipsview.Init(*rect);
            // Stays hidden until BreakthroughChapterRewardTip has a text to show.
            tipsview.SetActive(false);
        }
    }
    finger = std::make_shared<ILHallFingerView>();
    auto* fingerObject = Child(content, "Finger");
    finger->Init(
        fingerObject != nullptr ? fingerObject->GetComponent<dm::engine::ui::RectTransform>() : nullptr,
        windowRoot.Get());
    // Must come after the loop that fills the button fields, since it reads the objects from them.
    HookButtons(true);
}

// Adds or removes the click handlers of all resolved buttons. Both directions build the action in
// the same way so that removal can name the handler that was added.
void ILHallUI::HookButtons(bool on)
{
    for (const Entry& entry : Entries())
    {
        auto* go = (this->*entry.field).Get();
        if (go == nullptr)
        {
            continue;
        }
        const Entry* which = &entry;
        // Lambdas can't be compared with each other, so the action is also given the row's
        // address, which is the same on hooking and unhooking because the table is static.
        auto click = Quillmere::Core::Action::From(which, [this, which] { OnClickEntry(*which); });
        if (on)
        {
            ExtensionUtil::AddClickEvent(go, std::move(click));
        }
        else
        {
            ExtensionUtil::RemoveClickEvent(go, click);
        }
    }
}

// Draws first, then subscribes, then runs UnFreeze itself, so a freshly entered hall gets its
// tick, currency bar and finger by the same road as one coming back from under a window.
void ILHallUI::Enter()
{
    ILActivity::Enter();
    SetUI();
    AddEvent();
    UnFreeze();
}

void ILHallUI::Refresh()
{
    ILActivity::Refresh();
    SetUI();
}

void ILHallUI::AddEvent()
{
    Subscribe(true);
}

void ILHallUI::RemoveEvent()
{
    Subscribe(false);
}

void ILHallUI::OnSubscribe(bool on)
{
    HookEvents(kRefreshEvents, H::Bind<&ILHallUI::OnEvent>(this), on);
}

// A hero-trial change rebuilds just the offers, which spares the rest of the screen; any other
// subscribed event leads to a full redraw.
void ILHallUI::OnEvent(Quillmere::Core::EventData& ev)
{
    if (ev.type == "UPDATE_HERO_TRIAL")
    {
        RefreshHeroTrial();
        return;
    }
    SetUI();
}

// May run many times in a row: the hero picture and the chapter sprites are guarded by what they
// last showed, so repeated calls don't load them again. The finger is not part of it and is
// refreshed by UnFreeze and by clicks.
void ILHallUI::SetUI()
{
    RefreshBreakthroughInfo();
    RefreshLeagueInfo();
    SetRoleBasic();
    RefreshCharacter();
    RefreshUnlock();
    RefreshReddots();
    RefreshHeroTrial();
}

void ILHallUI::SetRoleBasic()
{
    const ILPlayerInfo& info = ILPlayerSystem::Instance()->GetPlayerInfo();
    SetRawText(txt_role_name.Get(), info.RoleName);
    // A missing head row leaves the icon as it is.
    if (const ILHeadCfg* row = ILCfgMgr::GetILHeadCfg(info.headIconId); row != nullptr)
    {
        if (auto* go = Child(root.Get(), "head/bg/headicon"))
        {
            if (auto* icon = go->GetComponent<dm::engine::ui::Image>())
            {
                KernoExt::SetSprite(*icon, row->headIcon);
            }
        }
    }
}

// The dot needs all three: an open module, a set hook and a true answer from it. The closing
// SecondTick writes the status text at once instead of leaving it for the next tick.
void ILHallUI::SetBattleChestStatus()
{
    auto* content = root.Get();
    const bool unlocked = Unlocked(kBattleChestModule);
    MonoUtils::SetActive(Child(content, "right_horizontal_btns/btn_battleChest/RedPoint"),
                         unlocked && battleChestRedDot && battleChestRedDot());
    SecondTick();
}

// Runs on the second tick while the hall is not frozen, and directly from SetBattleChestStatus. An
// unset status hook writes an empty text, which clears the old one.
void ILHallUI::SecondTick()
{
    auto* go = Child(root.Get(), "right_horizontal_btns/btn_battleChest/txt");
    SetRawText(go != nullptr ? go->GetComponent<dm::engine::ui::Text>() : nullptr,
               battleChestStatus ? battleChestStatus() : std::string());
}

void ILHallUI::Ticking(bool on)
{
    // Keeps the hook single: Destroy may follow a Freeze that has already stopped the tick, and a
    // second UnFreeze must not add another handler.
    if (on == ticking_)
    {
        return;
    }
    ticking_ = on;
    const auto tick = Quillmere::Core::Action::Bind<&ILHallUI::SecondTick>(this);
    HookSecondTick(tick, on);
}

// Writes the chapter label and swaps the two sprites. With no hook or no chapter it returns before
// touching anything, so the button keeps its last look.
void ILHallUI::SetCurBreakthroughChapter()
{
    const std::optional<Chapter> chapter = currentChapter ? currentChapter() : std::nullopt;
    if (!chapter)
    {
        return;
    }
    auto* content = root.Get();
    // For a hard chapter with sort 3 this gives the localised Hard_Mode word followed by "-3".
    SetRawText(txt_breakthrough_chapter.Get(),
               Util::FormatLocalizationWord(chapter->hard ? "Hard_Mode" : "Normal_Mode") + "-" +
                   std::to_string(chapter->sort));
    const auto sprite = [content](std::string_view path, std::string_view name)
    {
        if (auto* go = Child(content, path))
        {
            // An empty icon name is skipped, so the image keeps its current sprite.
            if (auto* image = go->GetComponent<dm::engine::ui::Image>(); image != nullptr && !name.empty())
            {
                KernoExt::SetSprite(*image, name);
            }
        }
    };
    // Set once per change: the hall redraws on many events.
    if (chapter->icon != shownChapterIcon_ || chapter->hard != shownHard_)
    {
        shownChapterIcon_ = chapter->icon;
        shownHard_ = chapter->hard;
        sprite("btn_start_left/icon", chapter->icon);
        sprite("btn_start_left/model", chapter->hard ? "pve_hard_icon" : "pve_normal_icon");
    }
}

void ILHallUI::OnApplicationPause(bool paused)
{
    BDebug::Log(std::string("ILHallUI ") + (paused ? "to the background" : "back from the background"));
    ILPlayerMsg::SendSwitchBackGroundRequest(ILPlayerSystem::RoleID(), paused ? 0 : 1,
                                             openSdkStatus && openSdkStatus() ? 1 : 0);
}

// Updates the hero's name on each call but the picture only when needed. With 101 cached and 101
// selected it returns after the name; once RecycleCharacterModel has set the cache to 0, the same
// hero is loaded again.
void ILHallUI::RefreshCharacter()
{
    const std::int64_t selected = ILPlayerSystem::CharacterId();
    const ILCharacterData* hero = ILCharacterSystem::Instance()->GetCharacterData(selected);
    if (hero != nullptr && hero->cfg != nullptr)
    {
        SetTermText(txt_hero_name.Get(), hero->cfg->nameKey);
    }
    // The hero's picture stands in for its model; it is loaded again only for another hero.
    if (!characterview || (characterCache != 0 && characterCache == selected))
    {
        return;
    }
    // An unknown hero is cached as 0, which never counts as a match, so the next refresh tries
    // again once the character data is there.
    characterCache = hero != nullptr ? hero->id : 0;
    characterview->SetCharacter(hero);
    characterview->Appear();
}

void ILHallUI::RecycleCharacterModel()
{
    if (characterview)
    {
        characterview->RecycleCharacter();
    }
    // Without this reset RefreshCharacter would take the hero for still shown and leave the slot
    // empty after an unfreeze.
    characterCache = 0;
}

void ILHallUI::RefreshLeagueInfo()
{
    // With no trophy hook the count reads 0; the dan below falls back to 0 in the same way.
    SetRawText(txt_league_trophy.Get(), std::to_string(leagueTrophy ? leagueTrophy() : 0));
    // A dan without a row leaves the badge as it is.
    if (const ILLeagueLevelCfg* row = ILCfgMgr::GetILLeagueLevelCfg(leagueDan ? leagueDan() : 0);
        row != nullptr)
    {
        league_icon.SetIcon(*row);
    }
}

// Sets lock marks from gate and button visibility from shownWhen, two independent checks per row.
// With module 18 locked, for example, btn_match_left/lock and costGray are on, cost is off and the
// trophy count turns grey.
void ILHallUI::RefreshUnlock()
{
    auto* content = root.Get();
    for (const Entry& entry : Entries())
    {
        if (entry.lock[0] != '\0')
        {
            MonoUtils::SetActive(Child(content, entry.lock), !Unlocked(entry.gate));
        }
        if (entry.shownWhen != ALWAYS)
        {
            MonoUtils::SetActive((this->*entry.field).Get(), Unlocked(entry.shownWhen));
        }
    }
    const bool league = Unlocked(kLeagueModule);
    MonoUtils::SetActive(Child(content, "btn_match_left/costGray"), !league);
    MonoUtils::SetActive(Child(content, "btn_match_left/cost"), league);
    if (auto* trophies = txt_league_trophy.Get())
    {
        trophies->color = league ? YELLOWCOLOR : kLockedGrey;
        // The colour is written straight into the field, so the text has to be told to rebuild its
        // vertices.
        trophies->SetVerticesDirty();
    }
    // Has to follow the loop, which has just shown the button on the strength of module 36 alone;
    // this call also takes the sale into account.
    RefreshFirstRechargeLock();
}

// Shows the button only while module 36 is open and the offer is on sale; an unset sale hook
// counts as on sale.
void ILHallUI::RefreshFirstRechargeLock()
{
    // Once the offer is bought the button goes for good.
    MonoUtils::SetActive(btn_f_recharge.Get(),
                         Unlocked(kFirstChargeModule) && (!firstTopUpOnSale || firstTopUpOnSale()));
}

void ILHallUI::RefreshBattleVictoryJump()
{
    if (battleVictoryJump)
    {
        battleVictoryJump();
    }
}

// Works in layers, and the order matters: the first loop clears the buttons' dots, the second sets
// those with a red-dot id, and the last lines set the two dots that come from hooks. Clearing
// later would wipe the results.
void ILHallUI::RefreshReddots()
{
    auto* content = root.Get();
    // Buttons without a source of their own show no dot.
    for (const Entry& entry : Entries())
    {
        MonoUtils::SetActive(Child(content, std::string(entry.path) + "/RedPoint"), false);
    }
    for (const Mark& mark : kMarks)
    {
        MonoUtils::SetActive(Child(content, mark.path), ILReddotManager::GetReddotState(mark.reddot));
    }
    SetBattleChestStatus();
    // Unlike the battle chest's dot, this one is shown when its hook is unset.
    MonoUtils::SetActive(Child(content, "right_horizontal_btns/btn_f_recharge/RedPoint"),
                         !firstRechargeDot || firstRechargeDot());
}

void ILHallUI::RefreshBreakthroughInfo()
{
    SetRawText(txt_breakthrough_strength.Get(), std::to_string(ILConstCfg::pveStrengthNum()));
    SetCurBreakthroughChapter();
    BreakthroughChapterRewardTip();
}

// Shows the reward bubble next to the breakthrough battle button, or hides it when there is no
// text, no button or no root to place it in. It runs again after layout, because the bubble is
// placed from the button's rectangle.
void ILHallUI::BreakthroughChapterRewardTip()
{
    const std::string text = chapterRewardTip ? chapterRewardTip() : std::string();
    auto* button = btn_breakthrough_battle
                       ? btn_breakthrough_battle->GetComponent<dm::engine::ui::RectTransform>()
                       : nullptr;
    auto* canvas = root.Get();
    if (text.empty() || button == nullptr || canvas == nullptr)
    {
        tipsview.SetActive(false);
        return;
    }
    tipsview.SetContent(text, *button, *canvas, -80.0F, 0.0F);
}

// Each view is cleaned up before the list lets go of it. The slot objects stay under their parent
// and are filled again by RefreshHeroTrial.
void ILHallUI::RecycleHeroTrialViews()
{
    for (auto it = heroTrialViews.rbegin(); it != heroTrialViews.rend(); ++it)
    {
        (*it)->Cleanup();
    }
    heroTrialViews.clear();
}

// Drops the old views and binds one new view per offer to the child slots. With 3 slots and 5
// offers, two copies of the first slot are added; if 2 offers remain later, those copies are still
// children, so slots 2 to 4 are switched off.
void ILHallUI::RefreshHeroTrial()
{
    RecycleHeroTrialViews();
    auto* slots = transf_hero_trial.Get();
    if (slots == nullptr)
    {
        return;
    }
    auto& transform = slots->GetTransform();
    const auto& offers = ILHeroGiftSystem::Instance()->GetHeroGifts();
    for (std::size_t i = 0; i < offers.size(); ++i)
    {
        // ChildCount is read afresh on each turn because the copies made below become children
        // too.
        dm::engine::scene::Transform* slot = i < transform.ChildCount() ? transform.GetChild(i) : nullptr;
        if (slot == nullptr && transform.ChildCount() > 0)
        {
            // More offers than slots: a copy of the first.
            if (auto* copy = MonoUtils::InstantiateGameObject(transform.GetChild(0)->GetGameObject()))
            {
                copy->GetTransform().SetParent(&transform, false);
                slot = &copy->GetTransform();
            }
        }
        if (slot == nullptr)
        {
            // Reached when there is no slot to copy or the copy failed; the remaining offers are
            // then not shown.
            break;
        }
        auto view = std::make_shared<ILHallHeroGiftView>();
        // The callback captures nothing from the hall and reaches the gift system through its
        // singleton, so it doesn't depend on this object's lifetime.
        view->Init(&slot->GetGameObject(),
                   [](std::int32_t trial)
                   {
                       Quillmere::Core::LogClientEvent::ClickTrack(
                           "ILHallUI", "hero_trual_" + std::to_string(trial), "ILHeroTrialUI");
                       ILHeroGiftSystem::Instance()->OpenCommodityDialog(trial);
                   });
        view->SetContent(*offers[i]);
        heroTrialViews.push_back(std::move(view));
    }
    // Slots beyond the last offer may still show content from an earlier, longer list, so they are
    // hidden.
    for (std::size_t i = offers.size(); i < transform.ChildCount(); ++i)
    {
        MonoUtils::SetActive(&transform.GetChild(i)->GetGameObject(), false);
    }
}

// Hands the finger its target before refreshing it, so that the refresh works with the current
// button; a missing button is passed as null.
void ILHallUI::RefreshFinger()
{
    if (!finger)
    {
        return;
    }
    finger->SetRookiePeriodTarget(btn_breakthrough_battle
                                      ? btn_breakthrough_battle->GetComponent<dm::engine::ui::RectTransform>()
                                      : nullptr);
    finger->Refresh();
}

void ILHallUI::NotYet()
{
    Util::ShowAlert(Util::FormatLocalizationWord("HALL_NOT_YET"));
}

namespace
{

// The hall buttons whose clicks the analytics hear, with the window each leads to.
struct ClickRow
{
    Field field;
    const char* target;
    const char* popup;
};

// Reports a click only for the buttons listed here, found by their member pointer. The target
// strings are analytics names, not child paths: btn_league sits at btn_match_left in the layout.
void TrackClick(Field field)
{
    static const ClickRow rows[] = {
        {&ILHallUI::btn_challenge, "btn_challenge", "ILChallengeUI"},
        {&ILHallUI::btn_zone, "btn_dup", "ILTreasureRaidUI"},
        {&ILHallUI::btn_league, "btn_league", "ILLeagueUI"},
        {&ILHallUI::btn_breakthrough, "btn_start", "ILBreakthroughUI"},
    };
    for (const ClickRow& row : rows)
    {
        if (row.field == field)
        {
            Quillmere::Core::LogClientEvent::ClickTrack("ILHallUI", row.target, row.popup);
        }
    }
}

}  // namespace

// Handles the clicks of all table buttons. It first clears the guide's target and refreshes the
// finger, even if the button turns out to be locked. The lock is tested before the sound and the
// tracking, so a refused click produces neither.
void ILHallUI::OnClickEntry(const Entry& entry)
{
    ILHallSystem::Instance()->ClearLocateTraget();
    if (finger)
    {
        finger->Refresh();
    }
    // Only gate is tested here; a button governed by shownWhen is inactive while its module is
    // locked.
    if (const std::string why = Lock(entry.gate); !why.empty())
    {
        Util::ShowAlert(why);
        return;
    }
    if (entry.field == &ILHallUI::btn_league)
    {
        Quillmere::Core::ILSoundMgr::Play(LEAGUE_SOUND, nullptr, true);
    }
    TrackClick(entry.field);
    switch (entry.act)
    {
        case Act::Match:
            OnClickLeagueBattleStart();
            return;
        case Act::Breakthrough:
            // Tested before the button is touched, so that an unset hook leads only to the alert.
            if (!startBreakthroughBattle)
            {
                NotYet();
                return;
            }
            if (auto* button = btn_breakthrough_battle
                                   ? btn_breakthrough_battle->GetComponent<dm::engine::ui::Selectable>()
                                   : nullptr)
            {
                KernoExt::DelayedEanbleClick(*button, 1.0f);
            }
            startBreakthroughBattle();
            return;
        case Act::NotBuilt:
            NotYet();
            return;
        case Act::Jump:
            // The go-to link is looked up by the shownWhen id, 24 for btn_mainTask and 31 for
            // btn_task. A Jump row therefore needs a real module there, not ALWAYS.
            if (auto jumps = Quillmere::Core::LocationToMgr::Instance();
                jumps && jumps->IsRegistered(entry.shownWhen))
            {
                jumps->LocationTo({entry.shownWhen});
            }
            else
            {
                NotYet();
            }
            return;
        case Act::Window:
        case Act::Dialog:
            // Tested before either open call, so a feature without a window class ends in the
            // alert.
            if (!WindowExists(entry.window))
            {
                NotYet();
            }
            else if (entry.act == Act::Window)
            {
                WindowCallback opened;
                // The shop alone gets an opened callback. It calls the static shopOpened when the
                // window opens rather than a copy taken now, so the hook must stay set until then.
                if (entry.field == &ILHallUI::btn_shop && shopOpened)
                {
                    opened = [](BaseWindow& shop) { shopOpened(shop); };
                }
                WindowManager::OpenWindow(entry.window, std::move(opened), -1, false, false);
            }
            else
            {
                WindowManager::OpenDialog(entry.window, {}, false, false);
            }
            return;
    }
}

// Doesn't test the module lock itself; OnClickEntry has done so before it gets here, and a direct
// caller has to see to it.
void ILHallUI::OnClickLeagueBattleStart()
{
    if (auto* button = btn_match ? btn_match->GetComponent<dm::engine::ui::Selectable>() : nullptr)
    {
        KernoExt::DelayedEanbleClick(*button, 1.0f);
    }
    MonoUtils::StartMonoCoroutine(JoinLater(alive_));
}

// Joins after a 0.05 second wait. The flag is taken by value, so the coroutine's own copy outlives
// the hall and can still be read after Destroy.
dm::engine::loop::Routine ILHallUI::JoinLater(std::shared_ptr<bool> alive)
{
    co_await dm::engine::loop::WaitSeconds(0.05);
    if (!*alive)
    {
        co_return;
    }
    // Chosen after the wait, so it follows the guide's state at that moment: match 9 during the
    // loot-exp tutorial, otherwise match 7.
    const int match =
        ILGuideSystem::Instance()->EnterLootExpTutorial() ? BATTLE_TUTORIAL_MATCH_ID : BATTLE_MATCH_ID;
    BDebug::Log("ILHallUI join match " + std::to_string(match));
    if (joinPvpBattle)
    {
        joinPvpBattle(match);
    }
    else
    {
        NotYet();
    }
}

// Places the finger and the reward bubble a second time at the end of the frame, as both depend on
// the battle button's rectangle, which may not be final when UnFreeze runs.
dm::engine::loop::Routine ILHallUI::FingerAfterLayout(std::shared_ptr<bool> alive)
{
    co_await dm::engine::loop::WaitEndOfFrame();
    if (*alive)
    {
        RefreshFinger();
        BreakthroughChapterRewardTip();
    }
}

// The counterpart of UnFreeze: hides the currency bar, stops the second tick and gives the hero
// picture back while another window covers the hall.
void ILHallUI::Freeze()
{
    ILActivity::Freeze();
    if (propertyview)
    {
        propertyview->Hiding();
    }
    Ticking(false);
    RecycleCharacterModel();
    EventsManager::Publish("ILHallUIFreeze");
    BDebug::Log("ILHallUI Freeze");
}

void ILHallUI::UnFreeze()
{
    ILActivity::UnFreeze();
    if (propertyview)
    {
        propertyview->Enter();
    }
    // After a Freeze the cache is 0, so this loads the picture again; on the way from Enter, SetUI
    // has already shown a known hero and only the name is rewritten.
    RefreshCharacter();
    BreakthroughChapterRewardTip();
    RefreshBattleVictoryJump();
    RefreshFinger();
    // Placed again once the frame has laid the buttons out.
    MonoUtils::StartMonoCoroutine(FingerAfterLayout(alive_));
    Ticking(true);
    BDebug::Log("ILHallUI UnFreeze");
    // Loading ends only after the hall has been filled, and the event goes out last, so listeners
    // find the hall already running.
    LoadingManager::Instance()->EndLoading();
    EventsManager::Publish("ILHallUIUnFreeze");
}

// Publishes the same event as Freeze, so listeners hear of a hidden hall just as they do of a
// frozen one.
void ILHallUI::Hiding()
{
    RecycleCharacterModel();
    EventsManager::Publish("ILHallUIFreeze");
    ILActivity::Hiding();
}

// Takes the hall apart in dependency order. The alive flag falls first, so a waiting coroutine
// does nothing when it resumes; events, tick and clicks are unhooked while their targets still
// exist; the sub-views are cleaned up before release, and the base class comes last.
void ILHallUI::Destroy()
{
    *alive_ = false;
    RecycleCharacterModel();
    RemoveEvent();
    Ticking(false);
    // Must run before the button fields are emptied below, because it finds the objects to unhook
    // through them.
    HookButtons(false);
    RecycleHeroTrialViews();
    if (finger)
    {
        finger->Cleanup();
        finger.reset();
    }
    tipsview.Cleanup();
    if (propertyview)
    {
        propertyview->Cleanup();
        propertyview.reset();
    }
    league_icon.Cleanup();
    if (characterview)
    {
        characterview->Cleanup();
        characterview.reset();
    }
    btn_rotate_Charactor = {};
    for (const Entry& entry : Entries())
    {
        this->*entry.field = {};
    }
    ILActivity::Destroy();
}

}  // namespace Quillmere::UI
