/*
 * Builds lobby table blobs for tests by two routes and puts them in force. Folders of JSON sources
 * go through the content compiler, while drafts shaped from the lobby schema go straight to
 * BlobWriter. Either blob can then be passed to LoadLobby, after which tests read records through
 * ILCfgMgr. Problems are reported as gtest failures, so a helper that returns a value still
 * returns one after a failure.
 */
#include "LobbyFixture.h"

#include "tables/content/ContentCompiler.h"
#include "tables/core/SchemaCheck.h"

#include "lobby/base/tables/LobbyBlob.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace dm::lobby::tables::testing
{

std::filesystem::path SampleDir()
{
    return DM_CONTENT_TABLES_DIR;
}

std::vector<std::uint8_t> CompileLobby(const std::filesystem::path& dir)
{
    std::vector<std::uint8_t> blob;
    const dm::tables::TableStatus status =
        dm::tables::ContentCompiler::CompileStore(LobbySchema(), dir, blob);
    // EXPECT, because ASSERT returns without a value and does not compile in a function that has a
    // result.
    EXPECT_TRUE(status.ok()) << (status.ok() ? "" : status.error->Describe());
    return blob;
}

Content Content::Sample(const std::string& name)
{
    Content content(name);
    for (const auto& entry : std::filesystem::directory_iterator(SampleDir()))
    {
        std::filesystem::copy(entry.path(), content.Dir() / entry.path().filename());
    }
    return content;
}

Content Content::Only(const std::string& name, const std::map<std::string, std::string>& tables)
{
    Content content(name);
    // Written before the given tables, so a "Const" entry among them replaces this row.
    content.Set("Const", R"([{"ID": 1}])");
    for (const auto& [table, json] : tables)
    {
        content.Set(table, json);
    }
    return content;
}

void Content::Set(const std::string& table, const std::string& json) const
{
    folder_->Write(table + ".json", json);
}

void LoadLobby(std::vector<std::uint8_t> blob)
{
    const dm::tables::TableStatus status = LoadLobbyBlob(std::move(blob));
    // A refusal leaves this helper at once, before the caches are cleared. Called from SetUp, the
    // fatal failure also keeps the test body from running.
    ASSERT_TRUE(status.ok()) << status.error->Describe();
    // Records cached from the blob of an earlier test would otherwise still be handed out.
    ILCfgMgrTestPeer::Clear();
}

dm::tables::TableDraft Draft(const std::string& table)
{
    const dm::tables::TableSchema* schema = dm::tables::FindTableSchema(LobbySchema(), table);
    EXPECT_NE(schema, nullptr) << table;
    dm::tables::TableDraft draft;
    draft.name = table;
    // An unknown name fails the check above and gives a draft with a name but no columns.
    if (schema != nullptr)
    {
        draft.keyKind = static_cast<std::uint8_t>(schema->keyKind);
        for (const dm::tables::ColumnSchema& column : schema->columns)
        {
            draft.columns.push_back({std::string(column.name), column.type});
        }
    }
    return draft;
}

std::vector<dm::tables::TableDraft> EmptyLobby()
{
    std::vector<dm::tables::TableDraft> drafts;
    for (const dm::tables::TableSchema& table : LobbySchema().tables)
    {
        drafts.push_back(Draft(std::string(table.name)));
        if (table.constants)
        {
            std::vector<dm::tables::TableValue> row(table.columns.size());
            // One cell per column, default-constructed apart from the first, so ID has to be the
            // first column of a constants table.
            row[0] = std::int32_t{1};
            drafts.back().rows.push_back(std::move(row));
        }
    }
    return drafts;
}

std::vector<std::uint8_t> Write(std::vector<dm::tables::TableDraft> drafts)
{
    std::vector<std::uint8_t> blob;
    const dm::tables::TableStatus status = dm::tables::BlobWriter::Write(std::move(drafts), blob);
    EXPECT_TRUE(status.ok()) << (status.ok() ? "" : status.error->Describe());
    return blob;
}

std::vector<nlohmann::json> SourceRows(const std::filesystem::path& dir, const std::string& table)
{
    std::ifstream in(dir / (table + ".json"));
    if (!in)
    {
        // A file that cannot be opened looks the same as a source holding an empty list; malformed
        // JSON throws from parse instead.
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str()).get<std::vector<nlohmann::json>>();
}

}  // namespace dm::lobby::tables::testing
