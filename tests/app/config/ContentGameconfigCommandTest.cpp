/*
 * Runs the content gameconfig command end to end on JSON files and checks its exit code, its error
 * text and the file it writes. The good run is decoded again and compared with the JSON it came
 * from. The failing runs share one output path, which must still not exist afterwards. Files are
 * written under the fixture's scratch folder.
 */
#include "core/storage/UtilJson.h"

#include "app/config/PGameConfig.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Quillmere::Config::PGameConfig;

namespace
{

// Passing err replaces the caller's string on each run, so one variable can serve several runs in
// a row. Without it the error text is dropped and only the exit code is returned.
int RunDrakmoor(std::vector<std::string> args, std::string* err = nullptr)
{
    const dm::tests::CommandRun run = dm::tests::RunDrakmoor(std::move(args));
    if (err)
    {
        *err = run.err;
    }
    return run.code;
}

// Reads raw bytes in binary mode, for the enciphered file as well as the JSON. A file that cannot
// be opened gives an empty vector, not an error.
std::vector<std::uint8_t> Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ContentGameconfigCommand : public dm::tests::ScratchFolder
{
};

}  // namespace

TEST_F(ContentGameconfigCommand, TheSampleReadsBackWithTheSameValues)
{
    const std::string sample = std::string(DM_SOURCE_DIR) + "/content/config/gameconfig.json";
    const auto out = (root_ / "gameconfig").string();
    ASSERT_EQ(RunDrakmoor({"content", "gameconfig", sample, out}), 0);

    const auto record = PGameConfig::Decode(Read(out));
    // Parsed straight from the sample, without Encode or Decode, so the comparison covers both the
    // command's writing and the decoder's reading.
    const auto expected =
        nlohmann::ordered_json::parse(Read(sample)).get<Quillmere::Config::PGameConfigJson>();
    EXPECT_EQ(Util::ToJson(record), Util::ToJson(expected));
    EXPECT_EQ(PGameConfig::SplitLoginHost(record.login_host).host, "127.0.0.1");
    EXPECT_EQ(record.res_r_path.rfind("http://127.0.0.1", 0), 0u);
}

TEST_F(ContentGameconfigCommand, BadInputFailsWithoutWritingAFile)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command opens it.
    std::ofstream(root_ / "bad.json") << R"({"login_host":"no-port"})";
    const auto out = (root_ / "gameconfig").string();
    std::string err;
    // Exit code 1 means the input was read but its content was refused. Code 2 is used below for
    // an input file that does not exist and for a missing output argument.
    EXPECT_EQ(RunDrakmoor({"content", "gameconfig", (root_ / "bad.json").string(), out}, &err), 1);
    EXPECT_NE(err.find("login_host"), std::string::npos) << err;
    EXPECT_EQ(RunDrakmoor({"content", "gameconfig", (root_ / "missing.json").string(), out}, &err), 2);
    EXPECT_NE(err.find("missing.json: no such file"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(RunDrakmoor({"content", "gameconfig", (root_ / "bad.json").string()}, &err), 2);
}
