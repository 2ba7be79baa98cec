#include "tests/support/TempFolder.h"
#include "tools/soundgen/SoundSynth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

class Soundgen : public dm::tests::ScratchFolder
{
protected:
    int Run(const std::string& table)
    {
        Put(root_ / "Audio.json", table);
        const std::string command = std::string(DM_SOUNDGEN) + " " + (root_ / "Audio.json").string() + " " +
                                    (root_ / "out").string() + " > " + (root_ / "log").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(Soundgen, WritesOneWaveFilePerResourceAndTheSameBytesEachTime)
{
    ASSERT_EQ(Run(R"([{"ID": 1, "AudioKey": "BGM", "Resource": "Audio/tune", "AudioType": 1},
                      {"ID": 29, "AudioKey": "BATTLE_HIT", "Resource": "Audio/hit", "AudioType": 2},
                      {"ID": 30, "AudioKey": "BATTLE_HIT", "Resource": "Audio/hit", "AudioType": 2}])"),
              0)
        << Get(root_ / "log");
    const std::string hit = Get(root_ / "out/Audio/hit.wav");
    ASSERT_GT(hit.size(), 44u);
    EXPECT_EQ(hit.substr(0, 4), "RIFF");
    EXPECT_EQ(hit.substr(8, 8), "WAVEfmt ");
    EXPECT_TRUE(std::filesystem::exists(root_ / "out/Audio/tune.wav"));
    const auto again =
        dm::tools::EncodeWav(dm::tools::SynthesiseSound("BATTLE_HIT", 29, 2), dm::tools::kSampleRate);
    EXPECT_EQ(hit, std::string(again.begin(), again.end()));
}

TEST_F(Soundgen, RefusesRowsWithoutTheirFieldsAndNamesThatLeaveTheFolder)
{
    for (const char* table : {R"([{"ID": 1, "AudioKey": "A", "Resource": "../evil", "AudioType": 2}])",
                              R"([{"ID": 1, "AudioKey": "A", "Resource": "/tmp/evil", "AudioType": 2}])",
                              R"([{"ID": 1, "AudioKey": "A", "Resource": "Audio/a b", "AudioType": 2}])",
                              R"([{"ID": 1, "AudioKey": "A", "AudioType": 2}])", R"({"ID": 1})", "[", ""})
    {
        EXPECT_EQ(Run(table), 2) << table;
        EXPECT_FALSE(std::filesystem::exists(root_ / "evil.wav"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/evil.wav"));
    }
}

}  // namespace
