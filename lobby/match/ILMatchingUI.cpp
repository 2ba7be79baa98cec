#include "lobby/match/ILMatchingUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/GameObject.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeUtility.h"
#include "core/util/ExtensionUtil.h"

#include "ui/text/UiTerms.h"

#include "lobby/match/ILMatchingSystem.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <random>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

void ILMatchingUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    if (auto* body = root.Get())
    {
        auto& t = body->GetTransform();
        for (std::size_t i = 0; i < kSlots; ++i)
        {
            slots[i] = ExtensionUtil::GetComponent<TextRe>(t, "slots/slot" + std::to_string(i + 1));
        }
        txt_matchTips = ExtensionUtil::GetComponent<TextRe>(t, "MathTipsButton/Title");
    }
}

int ILMatchingUI::SlotOf(const ILMatcherInfo& info, bool teams, std::size_t count)
{
    const int serial = info.Serial - 1;
    if (serial < 0)
    {
        return -1;
    }
    const int half = static_cast<int>(count / 2);
    const int slot = !teams ? serial : (info.Team == 1 ? serial : half + serial);
    const int limit = teams ? (info.Team == 1 ? half : static_cast<int>(count)) : static_cast<int>(count);
    return slot < limit ? slot : -1;
}

void ILMatchingUI::Enter()
{
    ILActivity::Enter();
    if (!subscribed_)
    {
        subscribed_ = true;
        EventsManager::Subscrib(ILMatchingSystem::ROOM_ENTER_PLAYER,
                                EventsManager::EventHandler::Bind<&ILMatchingUI::AddMatchPlayer>(this));
    }
    const ILMatchCfg* cfg = ILMatchingSystem::Instance()->matchCfg;
    teams_ = cfg != nullptr && cfg->teamCount >= 1;
    const std::size_t places =
        cfg != nullptr ? static_cast<std::size_t>(std::max(0, cfg->matchLimitPlayer)) : 0;
    // A team room shows as many places per side as whole pairs fit; the room's odd place has no slot.
    shown_ = std::min(kSlots, teams_ ? places / 2 * 2 : places);
    for (std::size_t i = 0; i < kSlots; ++i)
    {
        if (auto* slot = slots[i].Get())
        {
            slot->SetTextNoLocalization("...");
            slot->GetGameObject().SetActive(i < shown_);
        }
    }
    // Members announced before the window opened.
    for (const auto& [id, info] : ILMatchingSystem::Instance()->matchingRoles)
    {
        Quillmere::Core::EventData ev;
        ev.data = info;
        AddMatchPlayer(ev);
    }
    OnClickTipsBtn();
}

void ILMatchingUI::AddMatchPlayer(Quillmere::Core::EventData& ev)
{
    const auto* info = std::any_cast<std::shared_ptr<ILMatcherInfo>>(&ev.data);
    if (info == nullptr || *info == nullptr)
    {
        return;
    }
    const int slot = SlotOf(**info, teams_, shown_);
    if (slot < 0)
    {
        return;
    }
    if (auto* text = slots[static_cast<std::size_t>(slot)].Get())
    {
        const bool me = (*info)->RoleID == ILPlayerSystem::RoleID();
        const std::string name = ShownPlayerName((*info)->PlayerName, (*info)->RoleID < 0);
        text->SetTextNoLocalization(name + (me ? " " + UiTerms::Translate("RESULT_ME") : std::string()) +
                                    "   " + std::to_string((*info)->Session));
    }
}

void ILMatchingUI::OnClickTipsBtn()
{
    matchTipsTimer = 0.0F;
    const auto& rows = ILCfgMgr::GetILMatchTipsCfgList();
    if (rows.empty())
    {
        return;
    }
    static std::mt19937 rng{std::random_device{}()};
    const auto* row = rows[std::uniform_int_distribution<std::size_t>(0, rows.size() - 1)(rng)];
    if (auto* tip = txt_matchTips.Get(); tip != nullptr && row != nullptr)
    {
        tip->SetText(row->describeKey);
    }
}

void ILMatchingUI::Tick()
{
    ILActivity::Tick();
    if (matchTipsTimer > matchTipsLoopInterval)
    {
        OnClickTipsBtn();
    }
    matchTipsTimer += TimeUtility::deltaTime();
}

void ILMatchingUI::Hiding()
{
    if (subscribed_)
    {
        subscribed_ = false;
        EventsManager::UnSubscrib(ILMatchingSystem::ROOM_ENTER_PLAYER,
                                  EventsManager::EventHandler::Bind<&ILMatchingUI::AddMatchPlayer>(this));
    }
    ILActivity::Hiding();
}

void ILMatchingUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILMatchingUI>(std::string(kClassName), domain.FindClass(ILActivity::kClassName));
}

}  // namespace Quillmere::UI
