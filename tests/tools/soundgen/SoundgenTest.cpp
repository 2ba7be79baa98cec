/*
 * Runs the sound generator as a separate process on small JSON tables, then checks its exit status
 * and the files it leaves. Run() writes the table into the scratch folder, starts the tool with
 * `out` as its target and keeps what it prints in a log. One test feeds a good table and compares
 * the written bytes with a sound encoded in this process; the other feeds tables that must be
 * refused.
 */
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
        // std::system gives a wait status, not the exit code, so it is unpacked here. A tool ended
        // by a signal yields -1, which matches neither the 0 nor the 2 the tests expect.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(Soundgen, WritesOneOggFilePerResourceInItsKindsFolderTheSameBytesEachTimeAndDropsStaleSounds)
{
    // old.wav is alone in its folder, so removing it leaves that folder empty.
    Put(root_ / "out/Audio/old.wav", "RIFF");
    Put(root_ / "out/effect/gone.ogg", "OggS");
    ASSERT_EQ(Run(R"([{"ID": 1, "AudioKey": "BGM", "Resource": "tune", "AudioType": 1},
                      {"ID": 29, "AudioKey": "BATTLE_HIT", "Resource": "hit", "AudioType": 2},
                      {"ID": 30, "AudioKey": "BATTLE_HIT", "Resource": "hit", "AudioType": 2}])"),
              0)
        << Get(root_ / "log");
    const std::string hit = Get(root_ / "out/effect/hit.ogg");
    ASSERT_GT(hit.size(), 100u);
    EXPECT_EQ(hit.substr(0, 4), "OggS");
    EXPECT_NE(hit.find("vorbis"), std::string::npos);
    EXPECT_EQ(Get(root_ / "out/bgm/tune.ogg").substr(0, 4), "OggS") << "music goes to bgm/";
    // Rows 29 and 30 share one resource, and the file must hold the sound of row 29, the first:
    // the same key, id and type encoded here must give equal bytes.
    const auto again =
        dm::tools::EncodeOgg(dm::tools::SynthesiseSound("BATTLE_HIT", 29, 2), dm::tools::kSampleRate, 29);
    EXPECT_EQ(hit, std::string(again.begin(), again.end()));
    EXPECT_FALSE(std::filesystem::exists(root_ / "out/Audio")) << "a stale sound and its emptied folder go";
    EXPECT_FALSE(std::filesystem::exists(root_ / "out/effect/gone.ogg"));
}

TEST_F(Soundgen, RefusesRowsWithoutTheirFieldsAndNamesThatLeaveTheFolder)
{
    for (const char* table : {R"([{"ID": 1, "AudioKey": "A", "Resource": "../evil", "AudioType": 2}])",
                              R"([{"ID": 1, "AudioKey": "A", "Resource": "/tmp/evil", "AudioType": 2}])",
                              R"([{"ID": 1, "AudioKey": "A", "Resource": "Audio/a b", "AudioType": 2}])",
                              // The lookup finds a sound by its bare file name: a folder never matches.
                              R"([{"ID": 1, "AudioKey": "A", "Resource": "Audio/a", "AudioType": 2}])",
                              R"([{"ID": 1, "AudioKey": "A", "AudioType": 2}])", R"({"ID": 1})", "[", ""})
    {
        EXPECT_EQ(Run(table), 2) << table;
        EXPECT_FALSE(std::filesystem::exists(root_ / "evil.ogg"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/evil.ogg"));
    }
}

}  // namespace
