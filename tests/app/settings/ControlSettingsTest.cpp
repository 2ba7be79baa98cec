#include "core/storage/LocalData.h"
#include "core/storage/LocalStorage.h"

#include "app/settings/ControlSettings.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using dm::engine::platform::Binding;
using dm::engine::platform::Key;

std::vector<std::string> Names(const dm::engine::platform::ActionMap& map, std::string_view action)
{
    std::vector<std::string> names;
    for (const Binding& b : map.BindingsOf(action))
    {
        names.push_back(b.Name());
    }
    return names;
}

TEST(ControlSettings, TheDefaultsBindEveryActionToAKeyAndAControllerInput)
{
    std::vector<std::string> problems;
    const auto map = ControlSettings::Read("", problems);
    EXPECT_TRUE(problems.empty());
    for (const auto& action : ControlSettings::Actions())
    {
        const auto& bindings = map.BindingsOf(action.name);
        ASSERT_EQ(bindings.size(), action.inputs.size()) << action.name;  // every default names an input
        EXPECT_EQ(bindings.front().kind, Binding::Kind::Key) << action.name;
        EXPECT_NE(bindings.back().kind, Binding::Kind::Key) << action.name;
    }
    // The table the defaults write reads back as the defaults.
    const auto again = ControlSettings::Read(ControlSettings::DefaultsText(), problems);
    EXPECT_TRUE(problems.empty());
    for (const auto& action : ControlSettings::Actions())
    {
        EXPECT_EQ(Names(again, action.name), Names(map, action.name));
    }
}

TEST(ControlSettings, ThePlayersChoicesReplaceTheDefaultsOfTheirActionsOnly)
{
    std::vector<std::string> problems;
    const auto map =
        ControlSettings::Read(R"({"Throw": ["J", "PadRB"], "Dash": "K", "Pause": []})", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(Names(map, ControlSettings::Throw), (std::vector<std::string>{"J", "PadRB"}));
    EXPECT_EQ(Names(map, ControlSettings::Dash), (std::vector<std::string>{"K"}));
    EXPECT_TRUE(Names(map, ControlSettings::Pause).empty());  // unbound on purpose
    EXPECT_EQ(Names(map, ControlSettings::MoveUp), (std::vector<std::string>{"W", "PadLeftY+", "PadUp"}));
}

TEST(ControlSettings, UnknownActionsAndInputsKeepTheDefaultsAndAreNamedOnce)
{
    const struct
    {
        const char* text;
        const char* named;
    } cases[] = {
        {R"({"Jump": ["Space"]})", "there is no action \"Jump\""},
        {R"({"Throw": ["Spcae"]})", "\"Spcae\" names no key"},
        {R"({"Throw": ["Space", 7]})", "7 names no key"},
        {R"({"Throw": {"key": "Space"}})", "Throw must be a list"},
        {R"([1, 2])", "the table is not an object"},
        {R"({"Throw": )", "every action keeps its default inputs"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> problems;
        const auto map = ControlSettings::Read(c.text, problems);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
        EXPECT_EQ(Names(map, ControlSettings::Throw), (std::vector<std::string>{"Space", "PadRT"})) << c.text;
    }
    // Read twice into the same list: a problem already named is not named again.
    std::vector<std::string> problems;
    ControlSettings::Read(R"({"Jump": 1})", problems);
    ControlSettings::Read(R"({"Jump": 1})", problems);
    EXPECT_EQ(problems.size(), 1u);
}

class StoredControls : public dm::tests::ScratchFolder
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Quillmere::Core::LocalData::SetPersistentDataPath(root_);
    }
    dm::tests::LogCapture logs;
};

TEST_F(StoredControls, TheDefaultsAreWrittenOnceForThePlayerToEditAndTheirEditsAreRead)
{
    ASSERT_TRUE(ControlSettings::WriteDefaultsIfMissing());
    const std::string written = Quillmere::Tools::LocalStorage::ReadTxtFile(ControlSettings::kTable);
    EXPECT_EQ(written, ControlSettings::DefaultsText());
    ASSERT_TRUE(Quillmere::Tools::LocalStorage::WriteTxtFile(R"({"Strike": ["F"], "Fly": ["G"]})",
                                                             ControlSettings::kTable));
    ASSERT_TRUE(ControlSettings::WriteDefaultsIfMissing());  // the player's table stays
    std::vector<std::string> problems;
    const auto map = ControlSettings::Load(problems);
    EXPECT_EQ(Names(map, ControlSettings::Strike), (std::vector<std::string>{"F"}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Warning, "\"Fly\""));
}

// The stored table is the player's file: one that is no table (a device, a FIFO, 2 GiB, a folder,
// nesting or a key given twice) is named with its path, never read through, and the defaults play; the
// file stays as it is.
TEST_F(StoredControls, AStoredTableThatIsNoTableIsNamedAndTheDefaultsPlay)
{
    using dm::tests::Hostile;
    const std::string path = Quillmere::Tools::LocalStorage::TxtPath(ControlSettings::kTable);
    for (const Hostile kind : dm::tests::kHostileFiles)
    {
        SCOPED_TRACE(std::string(dm::tests::HostileName(kind)));
        dm::tests::Plant(kind, path, "Throw");
        std::vector<std::string> problems;
        const auto map = ControlSettings::Load(problems);
        EXPECT_EQ(Names(map, ControlSettings::Throw), (std::vector<std::string>{"Space", "PadRT"}));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("controls " + path + ": "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("every action keeps its default inputs"), std::string::npos)
            << problems[0];
        EXPECT_TRUE(ControlSettings::WriteDefaultsIfMissing());
        std::error_code ec;
        EXPECT_EQ(std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::symlink,
                  kind == Hostile::Zero);
    }
}

TEST(ControlSettings, HelpListsEveryActionWithItsInputs)
{
    std::vector<std::string> problems;
    const auto lines = ControlSettings::Describe(ControlSettings::Read(R"({"Pause": []})", problems));
    ASSERT_EQ(lines.size(), ControlSettings::Actions().size());
    EXPECT_NE(lines.front().find("W, PadLeftY+, PadUp"), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("(none)"), std::string::npos) << lines.back();
}

}  // namespace
