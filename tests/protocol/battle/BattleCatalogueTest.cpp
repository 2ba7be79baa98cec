#include "tests/protocol/battle/WireOracle.h"
#include "tests/protocol/support/CoreIdTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace dm::protocol::test;

// The core's ids of the battle messages and records: all of the core factory's but the envelope
// records (1 to 6) and the HTTP payment posts (411, 412), which have files of their own.
std::multimap<std::int32_t, std::string> CoreBattleIds()
{
    std::multimap<std::int32_t, std::string> ids;
    for (const auto& [id, name] : dm::tests::protocol::CoreIdTable())
    {
        if (id > 6 && id < 411)
        {
            ids.emplace(id, name);
        }
    }
    return ids;
}

TEST(BattleCatalogue, DeclaresEveryCoreBattleIdOnItsClassAndNoOther)
{
    const auto declared = SplitMessageIds(FindFile("battle.proto"));
    EXPECT_EQ(declared.ids, CoreBattleIds());
    EXPECT_EQ(declared.withoutId, std::vector<std::string>{"BCxJoinMatchRoomEvent.MatchRoleInfo"});
}

TEST(BattleCatalogue, EveryClassStartsEmptyAndRoundTripsWithEveryFieldSet)
{
    ExpectEveryMessageStartsEmptyAndRoundTrips(FindFile("battle.proto"));
}

TEST(BattleCatalogue, HasNoFieldNamesThatFoldTogetherAndMarksEverySecret)
{
    EXPECT_EQ(FoldedNameClashes(FindFile("battle.proto")), std::vector<std::string>{});
    EXPECT_EQ(UnmarkedSecrets(FindFile("battle.proto")), std::vector<std::string>{});
}

// The log rendering follows declaration order, which differs from the wire order in two classes.
TEST(BattleCatalogue, DeclaresTheLogKeyOrderWhereItDiffersFromFieldNumbers)
{
    const auto order = [](const char* name)
    {
        std::vector<std::string> names;
        const auto& d = FindMessage(name);
        for (int i = 0; i < d.field_count(); ++i)
        {
            names.push_back(d.field(i)->name());
        }
        return names;
    };
    EXPECT_EQ(order("BCxMatchSuccessEvent"), (std::vector<std::string>{"modeId", "isHost", "sceneId"}));
    EXPECT_EQ(order("BCxJoinMatchRoomEvent"), (std::vector<std::string>{"eventType", "roleInfo"}));
}

}  // namespace
