#include "engine/scene/GameObject.h"

#include "app/settings/AudioMgr.h"
#include "lobby/base/define/ILGlobleDefine.h"
#include "lobby/base/sound/ILSoundMgr.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::Core::ILSoundMgr;

// The sample "Audio" rows: 1 cave music, 3 the hero window's sound (module 1), 4 the shop's (module
// 26), 5 the battle's music, 6 a click, 7 the hall's music.
class Sounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Quillmere::Define::ILGlobleDefine::Init();
        ILSoundMgr::Init();
    }
    LogCapture logs;
    LobbyHarness h;
};

TEST_F(Sounds, ARowPlaysAsItsTypeSaysAndTheDirectFormsIgnoreIt)
{
    auto& source = h.World().CreateGameObject({.name = "source"});
    ILSoundMgr::Play(1, &source, false);  // music even with a source
    ILSoundMgr::Play(6, nullptr, false);
    ILSoundMgr::PlaySound(1);  // a music row as a one-shot
    ILSoundMgr::Play(404, nullptr, false);
    ILSoundMgr::PlaySound(404);
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"music bgm_cave.ogg", "sound effect_click.ogg",
                                                    "sound bgm_cave.ogg"}));
}

// The game states play their rows with the restart flag: each must be music, or the battle would start
// with a click and the hall come back silent.
TEST_F(Sounds, TheStatesMusicRowsAreMusic)
{
    ILSoundMgr::Play(5, nullptr, true);
    ILSoundMgr::Play(7, nullptr, true);
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"music bgm_battle.ogg", "music bgm_hall.ogg"}));
}

TEST_F(Sounds, AWindowSoundsByItsModulesOpenRowOnly)
{
    ILSoundMgr::PlayUISound("ILShopUI");
    ILSoundMgr::PlayUISound("ILCharacterUI");
    ILSoundMgr::PlayUISound("ILNoSuchUI");
    ILSoundMgr::PlayUISound("null");
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"sound ui_open_shop.ogg", "sound ui_open_hero.ogg"}));
}

TEST_F(Sounds, TheCoresHooksPlayLobbyRowsById)
{
    ASSERT_TRUE(AudioMgr::Play2DAction);
    AudioMgr::Play2DAction(6);
    AudioMgr::PlayBGMAction(1, true);
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"sound effect_click.ogg", "music bgm_cave.ogg"}));
}

}  // namespace
}  // namespace dm::tests
