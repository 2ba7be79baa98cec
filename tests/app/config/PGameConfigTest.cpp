/*
 * Tests the enciphered gameconfig file from its bytes up to the global settings it fills. Small
 * helpers build files by hand: a two-byte length, the JSON text, then AES over both, so that
 * malformed files can be made at each layer. The first tests call Encode, Decode and
 * SplitLoginHost directly. The fixture at the end writes real files and checks that a load either
 * applies everything or leaves the shared channel and server settings as they were.
 */
#include "core/crypto/AES.h"

#include "app/config/Configuration.h"
#include "app/config/GameConfigError.h"
#include "app/config/PChannelConfig.h"
#include "app/config/PGameConfig.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Quillmere::Config::GameConfigError;
using Quillmere::Config::PChannelConfig;
using Quillmere::Config::PGameConfig;
using Quillmere::Config::PGameConfigJson;

namespace
{

// The one key a file cannot do without. It has no braces, so tests can join other keys to it.
const std::string kHost = R"("login_host":"127.0.0.1:8609")";

/// A file whose plain bytes are exactly these (length prefix included).
std::vector<std::uint8_t> Enciphered(const std::vector<std::uint8_t>& plain)
{
    // Goes around Encode, which refuses bad content and so could not produce most of the broken
    // files needed here.
    return Common::AES::AesEncrypt(plain, PGameConfig::Key());
}

// Puts the length in front of the text, high byte first: 300 characters give 0x01 0x2C. Passing
// declared writes that number in place of the real size, to make a prefix that disagrees with the
// text.
std::vector<std::uint8_t> Prefixed(const std::string& text, int declared = -1)
{
    const auto n = declared < 0 ? static_cast<int>(text.size()) : declared;
    std::vector<std::uint8_t> plain = {static_cast<std::uint8_t>((n >> 8) & 0xFF),
                                       static_cast<std::uint8_t>(n & 0xFF)};
    plain.insert(plain.end(), text.begin(), text.end());
    return plain;
}

// Returns the message of the expected error type. Another exception type escapes and fails the
// test, and a file that decodes gives a text that none of the expected messages match.
std::string ExpectError(const std::vector<std::uint8_t>& file)
{
    try
    {
        PGameConfig::Decode(file);
    }
    catch (const GameConfigError& e)
    {
        return e.what();
    }
    return "(no error)";
}

/// Everything the read may touch, to show that a rejected file changes nothing.
std::string ChannelState()
{
    std::string s = std::to_string(PChannelConfig::pId) + PChannelConfig::bundleId +
                    std::to_string(PChannelConfig::pchannelId) + std::to_string(PChannelConfig::publanguage) +
                    PChannelConfig::login_host + PChannelConfig::res_r_path +
                    (PChannelConfig::isOpenGuide ? "G" : "g") + Configuration::serverAddress +
                    std::to_string(Configuration::serverPort) +
                    (Configuration::localConfig().skipGudiance ? "S" : "s");
    for (int l : PChannelConfig::languages)
    {
        s += "," + std::to_string(l);
    }
    return s;
}

}  // namespace

TEST(PGameConfig, AbsentKeysKeepTheRecordDefaults)
{
    // The text holds only login_host, so every other value checked below is a default of the
    // record.
    const auto r = PGameConfig::Decode(PGameConfig::Encode("{" + kHost + "}"));
    EXPECT_EQ(r.bundleId, "com.zembaro.tellarovio");
    EXPECT_EQ(r.pchannelId, 1);
    EXPECT_EQ(r.pId, 1);
    EXPECT_EQ(r.publanguage, 0);
    EXPECT_TRUE(r.languages.empty());
    EXPECT_FALSE(r.isOpenHotfix);
    EXPECT_EQ(r.login_host, "127.0.0.1:8609");
}

TEST(PGameConfig, SplitsTheGatewayAddressAndRefusesOnesWithoutANumericPort)
{
    const auto a = PGameConfig::SplitLoginHost("gate.example:7000");
    EXPECT_EQ(a.host, "gate.example");
    EXPECT_EQ(a.port, 7000);
    // Text after a second colon is ignored, not treated as part of the port.
    const auto b = PGameConfig::SplitLoginHost("gate.example:7000:extra");
    EXPECT_EQ(b.host, "gate.example");
    EXPECT_EQ(b.port, 7000);
    // The port must be digits only and lie between 1 and 65535, and the host must not be empty.
    // The values 0 and 65536 sit just outside the range, the space checks that blanks are not
    // skipped, and the last entry is too large for a 32-bit integer.
    for (const char* bad : {"", "gate.example", "gate.example:", ":7000", "gate:70a0", "gate: 7000", "gate:0",
                            "gate:65536", "gate:-1", "gate:99999999999"})
    {
        EXPECT_THROW(PGameConfig::SplitLoginHost(bad), GameConfigError) << bad;
    }
}

TEST(PGameConfig, EveryBadFileGetsItsOwnError)
{
    const std::string ok = "{" + kHost + "}";
    // AES ciphertext comes in blocks of 16 bytes, so dropping one byte leaves an incomplete last
    // block.
    auto truncated = Enciphered(Prefixed(ok));
    truncated.resize(truncated.size() - 1);
    auto damaged = Enciphered(Prefixed(ok));
    damaged.back() ^= 0x01;
    // The cases go through the layers in reading order: cipher, length prefix, JSON, field types,
    // login_host. A prefix of 0xFFFF gets the same error as 0, while 0x7FFF counts as a real
    // length that runs past the data; this matches a signed 16-bit reading, where 0xFFFF is -1.
    // The bytes C3 28 are invalid UTF-8, since C3 needs a continuation byte after it, and are
    // reported as not JSON.
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases = {
        {{}, "the file is empty"},
        {truncated, "does not decipher"},
        {damaged, "does not decipher"},
        {Common::AES::AesEncrypt(Prefixed(ok), std::string(32, 'x')), "does not decipher"},
        {Enciphered({0x00}), "too short for its length prefix"},
        {Enciphered(Prefixed("")), "length prefix is 0"},
        {Enciphered(Prefixed(ok, 0xFFFF)), "length prefix is 0"},
        {Enciphered(Prefixed(ok, static_cast<int>(ok.size()) + 1)), "runs past"},
        {Enciphered(Prefixed(ok, 0x7FFF)), "runs past"},
        {Enciphered(Prefixed("{\"bundleId\":\"\xC3\x28\"," + kHost + "}")), "not JSON"},
        {Enciphered(Prefixed("{\"pId\":")), "not JSON"},
        {Enciphered(Prefixed("[1,2]")), "not an object"},
        {Enciphered(Prefixed("{\"pId\":\"one\"," + kHost + "}")), "\"pId\""},
        {Enciphered(Prefixed("{\"languages\":[\"en\"]," + kHost + "}")), "\"languages\""},
        {Enciphered(Prefixed("{}")), "login_host"},
        {Enciphered(Prefixed(R"({"login_host":"127.0.0.1"})")), "has no ':'"},
        {Enciphered(Prefixed(R"({"login_host":"127.0.0.1:port"})")), "decimal port"},
    };
    for (const auto& [file, expected] : cases)
    {
        // Only a fragment of the message is compared, enough to tell which check refused the file.
        // The common prefix is checked separately.
        const auto error = ExpectError(file);
        EXPECT_NE(error.find(expected), std::string::npos)
            << "expected \"" << expected << "\", got: " << error;
        EXPECT_TRUE(error.starts_with("gameconfig: ")) << error;
    }
}

TEST(PGameConfig, BytesAfterTheTextAreIgnored)
{
    const std::string text = "{\"pId\":7," + kHost + "}";
    auto plain = Prefixed(text);
    // The prefix was computed before these bytes were added, so it still covers the text alone. If
    // the decoder parsed everything it deciphered, the 0xFF would make the JSON invalid.
    plain.insert(plain.end(), {0xFF, 0x00, 'j', 'u', 'n', 'k'});
    EXPECT_EQ(PGameConfig::Decode(Enciphered(plain)).pId, 7);
}

TEST(PGameConfig, EncodeRefusesWhatTheReaderWouldRefuse)
{
    EXPECT_THROW(PGameConfig::Encode("{}"), GameConfigError);
    EXPECT_THROW(PGameConfig::Encode("not json"), GameConfigError);
    // The value alone has 32767 characters, the largest signed 16-bit number, so the whole text is
    // longer than the prefix can state.
    const std::string huge = "{" + kHost + ",\"noticePath\":\"" + std::string(32767, 'n') + "\"}";
    EXPECT_THROW(PGameConfig::Encode(huge), GameConfigError);
    // AES keys are 16, 24 or 32 bytes long; this one has nine.
    EXPECT_THROW(PGameConfig::Encode("{" + kHost + "}", "short key"), GameConfigError);
}

class PGameConfigLoad : public dm::tests::ScratchFolder
{
protected:
    // Writes under the name the loader looks for in the folder it is given. The view carries its
    // own length, so zero bytes inside the ciphertext are kept, and an empty vector gives an empty
    // file.
    void Put(const std::vector<std::uint8_t>& bytes)
    {
        ScratchFolder::Put(root_ / "gameconfig",
                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
};

TEST_F(PGameConfigLoad, AppliesTheFileAndCallsBackOnce)
{
    // Both values are tried because the settings are static: a load that ignored isOpenGuide would
    // fail one of the two rounds. The local skipGudiance flag must come out as its opposite.
    for (const bool guide : {true, false})
    {
        Put(PGameConfig::Encode(std::string(R"({"pId":3,"bundleId":"b.c","pchannelId":4,"languages":[10],)") +
                                R"("isOpenGuide":)" + (guide ? "true" : "false") +
                                R"(,"login_host":"10.0.0.2:7000:x","res_r_path":"http://127.0.0.1/r/"})"));
        int calls = 0;
        PGameConfig::LoadLocalGameConfigTable(root_, [&] { ++calls; });
        // The count is read right after the call, so the callback has to run before the load
        // returns.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(PChannelConfig::pId, 3);
        EXPECT_EQ(PChannelConfig::bundleId, "b.c");
        EXPECT_EQ(PChannelConfig::pchannelId, 4);
        EXPECT_EQ(PChannelConfig::languages, std::vector<int>{10});
        EXPECT_EQ(PChannelConfig::res_r_path, "http://127.0.0.1/r/");
        // This value has no key in the file above.
        EXPECT_EQ(PChannelConfig::platformSystem, "Android");
        EXPECT_EQ(PChannelConfig::isOpenGuide, guide);
        EXPECT_EQ(Configuration::localConfig().skipGudiance, !guide);
        EXPECT_EQ(Configuration::serverAddress, "10.0.0.2");
        EXPECT_EQ(Configuration::serverPort, 7000);
    }
}

TEST_F(PGameConfigLoad, AFailedReadChangesNothingAndDoesNotCallBack)
{
    // A good load comes first, so the snapshot holds known values from a file, such as pId 5. An
    // empty callback is accepted.
    Put(PGameConfig::Encode("{\"pId\":5," + kHost + "}"));
    PGameConfig::LoadLocalGameConfigTable(root_, {});
    const auto before = ChannelState();
    int calls = 0;

    std::filesystem::remove(root_ / "gameconfig");
    try
    {
        PGameConfig::LoadLocalGameConfigTable(root_, [&] { ++calls; });
        ADD_FAILURE() << "no error for a missing file";
    }
    catch (const GameConfigError& e)
    {
        EXPECT_TRUE(std::string(e.what()).starts_with("gameconfig: missing (")) << e.what();
    }
    Put({});
    EXPECT_THROW(PGameConfig::LoadLocalGameConfigTable(root_, [&] { ++calls; }), GameConfigError);
    // This file deciphers and parses, and fails only because its login_host has no port. If fields
    // were stored before that check, pId 9 and the other bundleId would show up in the state
    // compared below.
    Put(Enciphered(Prefixed(R"({"pId":9,"bundleId":"evil","login_host":"evil.example"})")));
    EXPECT_THROW(PGameConfig::LoadLocalGameConfigTable(root_, [&] { ++calls; }), GameConfigError);

    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ChannelState(), before);
}
