#include "tests/protocol/battle/WireOracle.h"
#include "tests/protocol/support/LobbyIdTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace dm::protocol::test;
using dm::tests::protocol::LobbyIds;

// The ids the lobby's factory makes for the session and lobby core messages and records.
const std::multimap<std::int32_t, std::string> kLobbyCoreIds =
    LobbyIds({144, 145, 146, 147, 148, 149, 150, 151, 154, 157, 158, 159, 160, 161, 162, 163, 164,
              165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 177, 178, 180, 182, 193, 194, 195,
              196, 197, 207, 208, 210, 211, 213, 214, 218, 219, 220, 221, 224, 225, 226, 227, 230,
              231, 232, 234, 236, 240, 241, 242, 243, 244, 245, 246, 248, 252, 291, 292, 403, 404,
              405, 406, 427, 446, 447, 461, 476, 477, 478, 598, 603, 605, 606, 608, 609, 611});

// Hero, equipment and notice records that these messages carry, declared with them so that the
// other lobby catalogue files can import this one without a cycle.
const std::multimap<std::int32_t, std::string> kCarriedRecordIds =
    LobbyIds({257, 259, 270, 271, 276, 277, 567, 624});

// In name order.
const std::vector<std::string> kNestedWithoutId = {
    "BMCxSyncMatchStateEvent.MatchRoleInfo",
    "SubBattleRecord.RoleInfo",
    "SubBattleRoomInfo.BattleRoleInfo",
};

TEST(SessionCatalogue, DeclaresEveryLobbyCoreIdOnItsClassAndNoOther)
{
    const auto declared = SplitMessageIds(FindFile("session.proto"));
    auto expected = kLobbyCoreIds;
    expected.insert(kCarriedRecordIds.begin(), kCarriedRecordIds.end());
    EXPECT_EQ(declared.ids, expected);
    EXPECT_EQ(declared.withoutId, kNestedWithoutId);
}

TEST(SessionCatalogue, EveryClassStartsEmptyAndRoundTripsWithEveryFieldSet)
{
    ExpectEveryMessageStartsEmptyAndRoundTrips(FindFile("session.proto"));
}

TEST(SessionCatalogue, HasNoFieldNamesThatFoldTogetherAndMarksEverySecret)
{
    EXPECT_EQ(FoldedNameClashes(FindFile("session.proto")), std::vector<std::string>{});
    EXPECT_EQ(UnmarkedSecrets(FindFile("session.proto")), std::vector<std::string>{});
}

}  // namespace
