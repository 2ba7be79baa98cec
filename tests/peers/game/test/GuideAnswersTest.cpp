/*
 * Logs a client in to a game peer and checks how reported guide steps move each group of the guide
 * on. Done reports one step and gives back the steps now in progress, while Login reads what the
 * latest login said of the same progress. Calling Start again between reports shows that the
 * progress comes from the store and not from memory.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AnswersFixture.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::AnswersFixture;
using dm::tests::peers::game::GameClient;
namespace ResultCode = dm::tests::peers::game::ResultCode;

// The sample guide: group 1 is 101..104, group 2 is 201, group 3 is 301.
class GuideAnswers : public AnswersFixture
{
protected:
    GuideAnswers() : AnswersFixture("dm-guide-peer", "guide-device") {}
    const Msg::GCxLoginRespond& Login() const
    {
        // Static, so the reference handed back stays valid when the login gave no answer of this
        // type.
        static const Msg::GCxLoginRespond none;
        const auto* answer = dynamic_cast<const Msg::GCxLoginRespond*>(client->LoginAnswer().get());
        return answer != nullptr ? *answer : none;
    }
    // A refusal comes back as one element, the negated code, so step 999 gives {-BadValue} and no
    // step ids. The groups then keep what an earlier call put there.
    std::vector<std::int32_t> Done(std::int32_t step, std::vector<std::int32_t>* groups = nullptr)
    {
        Msg::GCxNoviceGuideRequest request;
        request.SetGuideId(step);
        const auto reply = client->Request(399, request);
        const auto* answer = reply.As<Msg::GCxNoviceGuideResponse>();
        if (answer == nullptr || reply.code != 0)
        {
            return {-reply.code};
        }
        if (groups != nullptr)
        {
            *groups = answer->CompleteGroupIds();
        }
        return answer->NextGuideIds();
    }
};

TEST_F(GuideAnswers, ANewRoleStartsEveryGroupAndEachReportMovesItsGroupOnAcrossRestarts)
{
    EXPECT_EQ(Login().InProgressGuideIdList(), (std::vector<std::int32_t>{101, 201, 301}));
    EXPECT_TRUE(Login().CompleteGuideGroupIds().empty());
    EXPECT_FALSE(Login().CompleteNoviceGuide());

    EXPECT_EQ(Done(101), (std::vector<std::int32_t>{102, 201, 301}));
    EXPECT_EQ(Done(101), (std::vector<std::int32_t>{102, 201, 301})) << "a repeated report changes nothing";
    EXPECT_EQ(Done(999), (std::vector<std::int32_t>{-ResultCode::BadValue})) << "a step the guide lacks";

    // The client and the peer start again on the same store: the role goes on from 102.
    Start();
    EXPECT_EQ(Login().InProgressGuideIdList(), (std::vector<std::int32_t>{102, 201, 301}));

    std::vector<std::int32_t> groups;
    // Each answer overwrites the groups, so what is compared is the state after 104, the last step
    // of group 1.
    for (std::int32_t step : {102, 103, 104})
    {
        Done(step, &groups);
    }
    EXPECT_EQ(groups, (std::vector<std::int32_t>{1}));
    Done(201);
    // Empty means success here, since a refusal would hold one element.
    EXPECT_TRUE(Done(301, &groups).empty());
    EXPECT_EQ(groups, (std::vector<std::int32_t>{1, 2, 3}));
    Start();
    EXPECT_TRUE(Login().CompleteNoviceGuide()) << "every group complete";
}

}  // namespace
