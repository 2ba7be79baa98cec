#pragma once

#include "tables/content/BlobWriter.h"

#include "tests/support/TempFolder.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ILCfgMgrTestPeer
{
public:
    static void Clear() { ILCfgMgr::ClearCaches(); }
};

namespace dm::lobby::tables::testing
{

/// The editable sample content, content/tables.
std::filesystem::path SampleDir();

/// The lobby blob of a folder of JSON sources; a source that does not compile fails the test.
std::vector<std::uint8_t> CompileLobby(const std::filesystem::path& dir);

/// A scratch folder of table sources, removed when it goes: either a copy of the sample content, or only
/// the tables given (every other table compiles empty; the constants row holds only its ID).
class Content
{
public:
    static Content Sample(const std::string& name);
    static Content Only(const std::string& name, const std::map<std::string, std::string>& tables);

    /// Replaces (or adds) the source of one table.
    void Set(const std::string& table, const std::string& json) const;
    std::vector<std::uint8_t> Compile() const { return CompileLobby(Dir()); }
    const std::filesystem::path& Dir() const { return folder_->Root(); }

private:
    explicit Content(const std::string& name)
        : folder_(std::make_unique<dm::tests::TempFolder>("dm_lobby_" + name))
    {
    }

    std::unique_ptr<dm::tests::TempFolder> folder_;
};

/// Loads a blob into TableMgr through the lobby's checked load (failing the test when refused) and drops
/// every record ILCfgMgr holds.
void LoadLobby(std::vector<std::uint8_t> blob);

/// A table of the lobby schema with its columns and key kind and no rows, for hand-made blobs.
dm::tables::TableDraft Draft(const std::string& table);
/// Every lobby table empty, and the constants row with only its ID: the least blob the check accepts.
std::vector<dm::tables::TableDraft> EmptyLobby();
/// The blob of these drafts, in this order.
std::vector<std::uint8_t> Write(std::vector<dm::tables::TableDraft> drafts);

/// The source rows of a table in its folder, JSON null when it has no file.
std::vector<nlohmann::json> SourceRows(const std::filesystem::path& dir, const std::string& table);

}  // namespace dm::lobby::tables::testing
