/*
 * Pins the text of selected event and trigger constants by comparing each with a literal copy, so
 * changing the value of one listed here fails the test.
 */
#include "core/events/EventDefine.h"
#include "core/events/GuideDefine.h"
#include "core/events/GuideTrigger.h"
#include "core/events/ModuleEventDefine.h"

#include <gtest/gtest.h>

#include <string_view>

namespace
{

using namespace Quillmere::Define;

// These names travel between the core, the lobby module and the guide's step data, so they must stay
// letter for letter, odd spellings included.
TEST(EventNames, KeepTheSpellingsOtherComponentsMatchOn)
{
    // Both sides are string views, so the comparison goes by characters and not by pointer, and a
    // failure prints both texts.
    struct Case
    {
        std::string_view constant;
        std::string_view expected;
    };
    // One row per constant. Several values differ from their constant's name in more than case,
    // such as SEND_GATEWAY_VERIFY_SUCCESS, whose text has an extra "Get", so the expected text
    // can't be derived from the name.
    for (const Case c : {
             Case{EventDefine::ENTER_GAME_MODULE_EVENT, "EnterGameModuleEvent"},
             Case{EventDefine::SCENEDISAPPEARCOMPLETE, "SceneDisAppearComplete"},
             Case{EventDefine::SEND_GATEWAY_VERIFY_SUCCESS, "SendGetGatewayVerifySuccess"},
             Case{EventDefine::RECIVECHANNELINITRESULT, "ReciveChannelInitResult"},
             Case{EventDefine::CHALLENGE_MATCH_TRY_AGAIN_EVENT, "CHALLENGE_MATCH_TRY_AGAIN_EVENT"},
             Case{ModuleEventDefine::APP_PRELOAD, "AppPreLoad"},
             Case{GuideDefine::SHOW_MELEE_BTN_EVENT, "ShowMelleeButtonEvent"},
             Case{GuideDefine::OPEN_DIALOG_UI_EVENT, "OpenDialog"},
             Case{GuideDefine::NozzleRobotShootEvent, "NozzleRobotShootEvent"},
             Case{GuideTrigger::BT_ROUND_START_TRIGGER, "BreakthrounghRoundStartTrigger"},
             Case{GuideTrigger::HALL_UI_FREEZE, "ILHallUIFreeze"},
         })
    {
        EXPECT_EQ(c.constant, c.expected);
    }
}

}  // namespace
