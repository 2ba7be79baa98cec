/*
 * Brings up and takes down the in-process lobby the lotto tests run in, and gives them shorthands
 * for the clock, ticket counts, server answers and event counting. SetUp fixes the storage folder
 * and the clock before the harness, the gateway and the systems; TearDown undoes the static state
 * they share, so that nothing set by one test reaches the next. Answers are matched to the last
 * request of an id, so a test sends and pumps that request first.
 */
#include "tests/lobby/drawlotto/LottoFixture.h"

#include "core/storage/LocalData.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "ui/windows/WindowManager.h"

#include "lobby/drawlotto/ILDrawLottoSystem.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/start/ILTierHooks.h"
#include "tests/support/LobbyReset.h"

namespace dm::tests::lotto
{

Msg::SubRoleDrawLottoInfo Info(const Lotto& lotto)
{
    Msg::SubRoleDrawLottoInfo info;
    info.SetLottoId(lotto.id);
    info.SetLottoEndTime(lotto.end);
    info.SetStageLoopEndTime(lotto.stageEnd);
    info.SetNextFreeTime(lotto.nextFree);
    info.SetStageLottoTimes(lotto.stageTimes);
    info.SetMissGuaranteeTimes(lotto.missGuarantee);
    info.SetUsedFreeTimes(lotto.usedFree);
    info.ReceivedStageAwardIds() = lotto.claimed;
    return info;
}

void LottoTest::SetUp()
{
    logs.SilenceAll();
    Quillmere::Core::LocalData::SetPersistentDataPath(folder.Root());
    SetNow(kNow);
    h = std::make_unique<LobbyHarness>();
    gateway = std::make_unique<lobby::InProcessGateway>();
    Quillmere::UI::ILPowerupSystem::Instance()->Init();
    Quillmere::UI::ILCharacterSystem::Instance()->Init();
    Quillmere::UI::ILCurrencySystem::Instance()->Init();
    Quillmere::UI::ILItemSystem::Instance()->Init();
    Quillmere::UI::ILDrawLottoSystem::Instance()->Init();
    // The shop's lotto windows read the draw and buy tickets as the start wires them.
    Quillmere::UI::ILTierHooks::Bind();
}

void LottoTest::TearDown()
{
    // The handlers write through raw pointers into heard_, so they are unsubscribed while the
    // entries still exist; a later event would otherwise write to freed memory.
    for (auto& heard : heard_)
    {
        Quillmere::Core::EventsManager::UnSubscrib(heard->name, heard->handler);
    }
    Quillmere::UI::WindowManager::Shutdown();
    dm::tests::ResetLobbySingletons();
    // These hooks are static and would outlive the test that set them.
    Quillmere::UI::ILDrawLottoSystem::openChooser = {};
    Quillmere::UI::ILDrawLottoSystem::openDrawWindow = {};
    SecondTicker::Destroy();
    Quillmere::UI::ILInventoryNeighbours::Bind(nullptr);
    gateway.reset();
    h.reset();
    Quillmere::Core::LocalData::SetPersistentDataPath({});
    Drakmoor2::Tools::TimeTool::setServerMillisec(0);
}

void LottoTest::SetNow(std::int64_t ms)
{
    Drakmoor2::Tools::TimeTool::setServerMillisec(ms);
}

void LottoTest::Tick()
{
    SecondTicker::SecondTick();
}

void LottoTest::AnswerState(const std::vector<Lotto>& lottos)
{
    Msg::GCxGetRoleDrawLottoReponse answer;
    for (const Lotto& lotto : lottos)
    {
        answer.RoleDrawLottos().push_back(Info(lotto));
    }
    // Answers the latest message 285 with a message 284.
    gateway->Answer(gateway->Last(285), 284, answer);
}

void LottoTest::Items(std::int32_t itemId, std::int32_t count)
{
    auto& items = *Quillmere::UI::ILItemSystem::Instance();
    // AddItemData is given a change, not a total: holding 25 with 15 wanted passes -10.
    items.AddItemData(itemId, count - items.GetItemCountByItemID(itemId), false);
}

int& LottoTest::Count(std::string_view name)
{
    auto heard = std::make_unique<Heard>();
    heard->name = std::string(name);
    Heard* raw = heard.get();
    // Each Heard lives behind its own unique_ptr, so the captured pointer and the returned
    // reference stay valid when heard_ grows, until the fixture is destroyed.
    heard->handler = Quillmere::Core::EventsManager::EventHandler::From(
        raw, [raw](Quillmere::Core::EventData&) { ++raw->count; });
    Quillmere::Core::EventsManager::Subscrib(heard->name, heard->handler);
    heard_.push_back(std::move(heard));
    return raw->count;
}

}  // namespace dm::tests::lotto
