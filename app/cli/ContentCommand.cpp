#include "app/cli/ContentCommand.h"

#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"

#include "tables/blob/BlobStore.h"
#include "tables/content/BlobDumper.h"
#include "tables/content/BlobValidator.h"
#include "tables/content/ContentCompiler.h"
#include "tables/core/CoreBlob.h"

#include "battle/monsterabilities/MonsterAbilities.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

namespace dm::app
{

namespace
{

struct Options
{
    std::string source = "content/tables";
    std::string out = "build/content";
    std::string blob;
    std::string table;
    std::optional<std::int32_t> id;
    std::vector<std::int32_t> unionKey;
    bool list = false;
    std::string store;
    std::string texts = DM_SOURCE_TEXT_DIR;
};

// Blobs are read whole: the content's are some kilobytes, and a blob this large is no blob of ours.
constexpr std::size_t kMaxBlobBytes = std::size_t{64} << 20;

// Loads a blob file with every row walked, so nothing is read from a place its offsets do not lead to;
// the exit code, with the reason on `err`.
int LoadBlob(const std::string& path, tables::BlobStore& store, std::ostream& err)
{
    engine::text::FileRead read = engine::text::ReadFile(path, kMaxBlobBytes);
    if (!read)
    {
        err << "drakmoor content: " << read.error << '\n';
        return kExitUsage;
    }
    if (const tables::TableStatus status = store.Load(read.Take(), tables::BlobStore::Check::Rows); !status)
    {
        err << "drakmoor content: " << engine::text::Printable(path) << ": "
            << engine::text::Printable(status.error->Describe()) << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

int Tables(const Options& o, std::ostream& out, std::ostream& err)
{
    std::vector<std::filesystem::path> written;
    if (const tables::TableStatus status = tables::ContentCompiler::CompileAll(o.source, o.out, &written);
        !status)
    {
        err << "drakmoor content tables: " << engine::text::Printable(status.error->Describe()) << '\n';
        return 1;
    }
    for (const auto& path : written)
    {
        out << path.string() << '\n';
    }
    return 0;
}

int Dump(const Options& o, std::ostream& out, std::ostream& err)
{
    tables::BlobStore store;
    if (const int code = LoadBlob(o.blob, store, err); code != kExitOk)
    {
        return code;
    }
    try
    {
        nlohmann::ordered_json result;
        if (o.id)
        {
            result = tables::BlobDumper::Row(store, o.table, *o.id);
        }
        else if (!o.unionKey.empty())
        {
            if (o.unionKey.size() != 2)
            {
                err << "drakmoor content dump: --union takes two ints, A,B\n";
                return 2;
            }
            result = tables::BlobDumper::RowByUnionKey(store, o.table, o.unionKey[0], o.unionKey[1]);
        }
        else
        {
            result = tables::BlobDumper::List(store, o.table);
        }
        if (result.is_null())
        {
            err << "drakmoor content dump: table \"" << engine::text::Printable(o.table)
                << "\" has no such row\n";
            return 1;
        }
        out << result.dump(2) << '\n';
        return 0;
    }
    catch (const tables::TableException& e)
    {
        err << "drakmoor content dump: " << engine::text::Printable(e.what()) << '\n';
        return 1;
    }
}

int Validate(const Options& o, std::ostream& out, std::ostream& err)
{
    tables::BlobStore store;
    if (const int code = LoadBlob(o.blob, store, err); code != kExitOk)
    {
        return code;
    }
    std::string storeName = o.store;
    if (storeName.empty())
    {
        storeName = std::filesystem::path(o.blob).filename() == "total" ? "lobby" : "core";
    }
    const tables::StoreSchema* schema = tables::ContentCompiler::FindStore(storeName);
    if (!schema)
    {
        err << "drakmoor content validate: no store \"" << storeName << "\" in the schema\n";
        return 2;
    }
    std::vector<std::string> violations;
    for (const auto& v : tables::BlobValidator::Validate(store, *schema))
    {
        violations.push_back(v.Describe());
    }
    // The monster rows name abilities and trees that live beside the tables, not in them.
    if (storeName == "core" && !o.texts.empty())
    {
        engine::text::FileRead read = engine::text::ReadFile(o.blob, kMaxBlobBytes);
        if (read && tables::LoadCoreBlob(read.Take()).ok())
        {
            for (std::string& fault : GamePlay::CheckMonsterContent(o.texts))
            {
                violations.push_back(std::move(fault));
            }
        }
    }
    for (const auto& v : violations)
    {
        out << engine::text::Printable(v) << '\n';
    }
    out << violations.size() << " violation(s)\n";
    return violations.empty() ? 0 : 1;
}

}  // namespace

std::vector<Subcommand> ContentTableCommands()
{
    Subcommand tables{
        "content tables", "Compile content/tables/*.json into Cfgs/totalm (and Cfgs/total)",
        [](CLI::App& command)
        {
            auto options = std::make_shared<Options>();
            command.add_option("--source", options->source, "Folder of the JSON table sources")
                ->check(InputFolder())
                ->capture_default_str();
            command.add_option("--out", options->out, "Folder the Cfgs/ blobs are written under")
                ->capture_default_str();
            return [options](std::ostream& o, std::ostream& e) { return Tables(*options, o, e); };
        }};
    Subcommand dump{
        "content dump", "Print rows of a table blob as JSON",
        [](CLI::App& command)
        {
            auto options = std::make_shared<Options>();
            command.add_option("blob", options->blob, "The blob file")->required()->check(InputFile());
            command.add_option("--table", options->table, "Table name, exactly as stored")->required();
            auto* id = command.add_option("--id", options->id, "One row by id");
            auto* un =
                command.add_option("--union", options->unionKey, "One row by its two-int union key: A,B")
                    ->delimiter(',')
                    ->expected(2);
            auto* list = command.add_flag("--list", options->list, "Every row in stored order (the default)");
            id->excludes(un)->excludes(list);
            un->excludes(list);
            return [options](std::ostream& o, std::ostream& e) { return Dump(*options, o, e); };
        }};
    Subcommand validate{
        "content validate", "Check a table blob against the schema and its references",
        [](CLI::App& command)
        {
            auto options = std::make_shared<Options>();
            command.add_option("blob", options->blob, "The blob file")->required()->check(InputFile());
            command.add_option("--store", options->store,
                               "Schema store: core or lobby (default: by file name)");
            command
                .add_option(
                    "--texts", options->texts,
                    "Core store: the folder of the monsters' behaviour trees and abilities (Designer/, "
                    "AbilitySystem/) their rows name; empty to leave them unchecked")
                ->capture_default_str();
            return [options](std::ostream& o, std::ostream& e) { return Validate(*options, o, e); };
        }};
    return {std::move(tables), std::move(dump), std::move(validate)};
}

}  // namespace dm::app
