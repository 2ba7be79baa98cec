#include "app/cli/ContentCommand.h"

#include "engine/text/Printable.h"

#include "tables/blob/BlobStore.h"
#include "tables/content/BlobDumper.h"
#include "tables/content/BlobValidator.h"
#include "tables/content/ContentCompiler.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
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
};

// Loads a blob file; false with the reason on `err`.
bool LoadBlob(const std::string& path, tables::BlobStore& store, std::ostream& err)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max()))
    {
        err << "drakmoor content: cannot read " << path << (ec ? ": " + ec.message() : ": too large") << '\n';
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in)
    {
        err << "drakmoor content: cannot read " << path << '\n';
        return false;
    }
    if (const tables::TableStatus status = store.Load(std::move(bytes)); !status)
    {
        err << "drakmoor content: " << path << ": " << engine::text::Printable(status.error->Describe())
            << '\n';
        return false;
    }
    return true;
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
    if (!LoadBlob(o.blob, store, err))
    {
        return 1;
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
    if (!LoadBlob(o.blob, store, err))
    {
        return 1;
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
    const std::vector<tables::Violation> violations = tables::BlobValidator::Validate(store, *schema);
    for (const auto& v : violations)
    {
        out << engine::text::Printable(v.Describe()) << '\n';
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
            command.add_option("blob", options->blob, "The blob file")->required()->check(CLI::ExistingFile);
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
            command.add_option("blob", options->blob, "The blob file")->required()->check(CLI::ExistingFile);
            command.add_option("--store", options->store,
                               "Schema store: core or lobby (default: by file name)");
            return [options](std::ostream& o, std::ostream& e) { return Validate(*options, o, e); };
        }};
    return {std::move(tables), std::move(dump), std::move(validate)};
}

}  // namespace dm::app
