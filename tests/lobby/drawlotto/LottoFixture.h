#pragma once

#include "core/events/EventsManager.h"

#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tests::lotto
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

inline constexpr std::int64_t kNow = 1'800'000'000'000;
inline constexpr std::int32_t kCommonTicket = 437;
inline constexpr std::int32_t kAdvancedTicket = 438;

/// One lotto record as the server sends it.
struct Lotto
{
    std::int32_t id = 1;
    std::int64_t end = 0;
    std::int64_t stageEnd = 0;
    std::int64_t nextFree = 0;
    std::int32_t stageTimes = 0;
    std::int32_t missGuarantee = 0;
    std::int32_t usedFree = 0;
    std::vector<std::int32_t> claimed;
};
Msg::SubRoleDrawLottoInfo Info(const Lotto& lotto);

/// The lobby's window layer with the sample tables, the inventory, the lotto system and a gateway on
/// the test's thread; the device storage in a scratch folder.
class LottoTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void SetNow(std::int64_t ms);
    static void Tick();
    /// Answers the pending state request with these lottos.
    void AnswerState(const std::vector<Lotto>& lottos);
    static void Items(std::int32_t itemId, std::int32_t count);
    int& Count(std::string_view name);

    LogCapture logs;
    TempFolder folder{"dm-lobby-lotto"};
    std::unique_ptr<LobbyHarness> h;
    std::unique_ptr<lobby::InProcessGateway> gateway;

private:
    struct Heard
    {
        std::string name;
        int count = 0;
        Quillmere::Core::EventsManager::EventHandler handler;
    };
    std::vector<std::unique_ptr<Heard>> heard_;
};

}  // namespace dm::tests::lotto
