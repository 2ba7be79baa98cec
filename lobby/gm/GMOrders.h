#pragma once

#include "generated/protocol/operator.dm.fwd.h"
#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmere::Tool
{

/// The operator orders both consoles send to the game server, always for the player's own role. Each
/// answer's callback runs only for an answer of its own class; no failure callback is given, so a
/// failed request takes the network's general road. The server decides whether an order is allowed:
/// the console is no proof of operator rights. Main thread.
class GMOrders
{
public:
    using Items = std::vector<std::pair<std::int32_t, std::int32_t>>;
    using Chapters = std::vector<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubChallengeCapter*>;

    /// 253 with the item and count.
    static void AddItem(
        std::int32_t itemId, std::int32_t num,
        std::function<void(const Com::Quillmere::Drakmoor2::Protocol::Msg::GMxOrderAddItemRespond&)> done);
    /// 423 with the items and counts; `done` gets the answer's result.
    static void AddItemList(const Items& items, std::function<void(std::int32_t resultType)> done);
    /// 425: the breakthrough progress of a chapter type.
    static void ChangeCheckPoint(std::int32_t chapterType, std::int32_t maxChapter, std::int32_t maxLevel,
                                 std::function<void(std::int32_t resultType)> done);
    /// 425 for the normal chapters and, when that succeeds, the hard ones; `done` gets the alert text.
    static void OpenAllLevel(std::function<void(const std::string& alert)> done);
    /// 462; the answer's chapters go to the challenge service, then `done`.
    static void ResetChallenge(std::int32_t levelId, std::function<void()> done);
    /// Every item row with an `addAllNum` above 0: its id and that number.
    static Items QuickGetList();
    /// 423 with the quick-get list; `done` hears whether the server refused it.
    static void QuickGet(std::function<void(bool refused)> done);
    static std::int64_t RoleId();

    /// Where the challenge chapters of a reset go; the challenge service fills it.
    static inline std::function<void(const Chapters&)> refreshChallengeChapters;

    static constexpr std::int32_t kLevelsPerChapter = 10;

private:
    static void OpenAllLevelResponse(std::int32_t chapterType, std::int32_t maxChapter, std::int32_t maxLevel,
                                     bool followUp, std::function<void(const std::string& alert)> done);
};

}  // namespace Quillmere::Tool
