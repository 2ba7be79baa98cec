#include "assets/loader/AssetObjects.h"
#include "assets/loader/Assets.h"
#include "assets/lookup/ILLookupTable.h"
#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResUtil.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

using dm::engine::platform::LogType;
using Quillmere::Define::PathDefine;

// A field of the first row of a sample table in its editable form.
std::string FirstRow(const std::string& table, const std::string& field)
{
    std::ifstream in(std::string(DM_CONTENT_TABLES_DIR) + "/" + table + ".json");
    const auto rows = nlohmann::json::parse(in, nullptr, false);
    return rows.is_array() && !rows.empty() ? rows[0].value(field, std::string()) : std::string();
}

// The packaged content as the lobby reads it: the build's bundles, the name tables generated into them
// and their atlas index.
class SampleLookup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log.SilenceAll();
        Resvault::Assets::Reset();
        Resvault::Assets::basePath = DM_BUILD_CONTENT_DIR "/Bundles";
        auto versions = Resvault::Assets::LoadVersions(
            Resvault::Assets::basePath / Resvault::Assets::VersionsName, false);
        ASSERT_NE(versions, nullptr);
        Resvault::Assets::buildinVersions = versions;
        Resvault::Assets::currentVersions = versions;
        Resvault::Assets::ReloadVersions(*versions);
        ResUtil::Reset();
        ResUtil::Init();
        ILLookupTable::Clear();
        ASSERT_TRUE(ILLookupTable::Init());
    }
    void TearDown() override
    {
        ILLookupTable::Clear();
        ResUtil::Reset();
        Resvault::Assets::Reset();
    }
    // The error lines naming `name` logged so far.
    std::size_t LinesNaming(const std::string& name) const
    {
        std::size_t lines = 0;
        for (const auto& entry : log.Entries())
        {
            lines += entry.type == LogType::Error && entry.text.find(name) != std::string::npos ? 1 : 0;
        }
        return lines;
    }

    dm::tests::LogCapture log;
};

// One name of each kind a window or a battle asks for, as the sample tables give it: the lookup finds
// it in the packaged content, and a name the content lacks is told in exactly one line naming it.
TEST_F(SampleLookup, EachKindOfNameIsFoundAndAMissingOneIsToldOnceByName)
{
    struct Case
    {
        const char* kind;
        std::string name;
        std::function<bool(const std::string&)> found;
    };
    const auto sound = [](const std::string& name)
    {
        const std::string path = ILLookupTable::GetSoundPath(name);
        return !path.empty() && ResUtil::Load<Resvault::AudioClipAsset>(path, true) != nullptr;
    };
    const auto model = [](const std::string& resource)
    {
        const std::string path = ILLookupTable::GetPrefabPath(PathDefine::FileKey(resource));
        return !path.empty() && ResUtil::Load<Resvault::TemplateAsset>(path, true) != nullptr;
    };
    const auto sprite = [](const std::string& name)
    { return ResUtil::Load<Resvault::SpriteAsset>(name) != nullptr; };
    const Case cases[] = {
        {"a sound row", FirstRow("Audio", "Resource"), sound},
        {"a model row", FirstRow("Monster", "resource"), model},
        {"a chapter icon", FirstRow("Chapter", "icon"), sprite},
        {"a league badge", FirstRow("LeagueLevel", "icon"), sprite},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        ASSERT_FALSE(c.name.empty()) << "the sample table names one";
        EXPECT_TRUE(c.found(c.name)) << c.name;
        EXPECT_EQ(LinesNaming(c.name), 0u) << c.name;
        const std::string missing = c.name + "_not_in_the_content";
        EXPECT_FALSE(c.found(missing));
        // The line names the key the lookup was asked (a model's bare file name).
        EXPECT_EQ(LinesNaming(std::string(PathDefine::FileKey(missing))), 1u) << missing;
    }
}

// Every row of the audio table, and the buttons' click, has its clip in the packaged content.
TEST_F(SampleLookup, EverySoundTheAudioTableAndTheButtonsNameIsPackaged)
{
    std::ifstream in(std::string(DM_CONTENT_TABLES_DIR) + "/Audio.json");
    const auto rows = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(rows.is_array());
    std::vector<std::string> names{"effect_click"};
    for (const auto& row : rows)
    {
        names.push_back(row.value("Resource", std::string()));
    }
    for (const std::string& name : names)
    {
        const std::string path = ILLookupTable::GetSoundPath(name);
        EXPECT_TRUE(path.ends_with(".ogg")) << name << ": " << path;
        EXPECT_NE(ResUtil::Load<Resvault::AudioClipAsset>(path, true), nullptr) << name;
    }
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

}  // namespace
