/*
 * Compiles JSON table sources into store blobs on disk. For each store, the sources are read into
 * drafts in schema order, encoded by BlobWriter, loaded back as a check and then written through a
 * temporary file. Problems travel up as a TableStatus, where a default one means success, and the
 * first failure ends the run.
 */
#include "tables/content/ContentCompiler.h"

#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"

#include "tables/blob/BlobStore.h"
#include "tables/content/BlobWriter.h"
#include "tables/content/JsonCells.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace dm::tables
{

namespace
{

// A table's source is a hand-edited text; one past this is not one.
constexpr std::size_t kMaxSourceBytes = std::size_t{64} << 20;

// Gives all source problems the same kind; the file, row and reason are in the detail text.
TableError SourceError(const TableSchema& table, std::string column, std::optional<std::int32_t> row,
                       std::string detail)
{
    TableError error;
    error.kind = TableErrorKind::BadCount;
    error.table = std::string(table.name);
    error.column = std::move(column);
    error.rowId = row;
    error.detail = std::move(detail);
    return error;
}

// Name, key kind and columns are set before the file is looked for, so a table without a source
// still yields a complete draft with no rows. After an error the draft may hold the rows read so
// far and is not meant for use.
TableStatus Draft(const TableSchema& table, const std::filesystem::path& file, TableDraft& draft)
{
    draft.name = std::string(table.name);
    draft.keyKind = static_cast<std::uint8_t>(table.keyKind);
    for (const ColumnSchema& column : table.columns)
    {
        draft.columns.push_back({std::string(column.name), column.type});
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
    {
        return {};
    }
    const engine::text::FileRead text = engine::text::ReadFile(file, kMaxSourceBytes);
    if (!text)
    {
        return {SourceError(table, "", std::nullopt, text.error)};
    }
    engine::text::JsonError jsonError;
    const auto parsed = engine::text::ParseJson(text.bytes, jsonError);
    if (!parsed)
    {
        return {SourceError(table, "", std::nullopt, file.string() + ": " + jsonError.message)};
    }
    const nlohmann::json& rows = *parsed;
    // A file that holds just null or a single object fails here, while an empty array passes and
    // gives a table without rows.
    if (!rows.is_array())
    {
        return {SourceError(table, "", std::nullopt, file.string() + ": not a JSON array of rows")};
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const nlohmann::json& row = rows[r];
        const std::string where = file.string() + " row " + std::to_string(r);
        if (!row.is_object())
        {
            return {SourceError(table, "", std::nullopt, where + ": not an object")};
        }
        // Labels the errors of this row. A missing or non-integer ID does not stop the row here;
        // the value itself is judged with the other columns below.
        std::optional<std::int32_t> id;
        if (row.contains("ID") && row["ID"].is_number_integer())
        {
            id = row["ID"].get<std::int32_t>();
        }
        // Looks at the names in the row before its values. Without this a misspelt "Nmae" would go
        // unnoticed, and the column Name would be written empty.
        for (const auto& [name, _] : row.items())
        {
            bool known = false;
            for (const ColumnSchema& column : table.columns)
            {
                known = known || column.name == name;
            }
            if (!known)
            {
                return {SourceError(table, name, id, where + ": the schema has no such column")};
            }
        }
        std::vector<TableValue> values;
        for (const ColumnSchema& column : table.columns)
        {
            const std::string name(column.name);
            try
            {
                // A column the row leaves out becomes an empty value and keeps its place, so each
                // row ends up with one value per schema column, as BlobWriter::Write demands. An
                // explicit null goes through FromJson instead, which decides by type.
                values.push_back(row.contains(name) ? JsonCells::FromJson(row[name], column.type)
                                                    : TableValue{});
            }
            catch (const std::invalid_argument& e)
            {
                return {SourceError(table, name, id, where + ": " + e.what())};
            }
        }
        draft.rows.push_back(std::move(values));
    }
    return {};
}

// The bytes go to "<path>.tmp" in the same folder and replace the target by a rename, so a failed
// write leaves the old file as it was.
TableStatus WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::error_code ec;
    // The result is not tested here: if the folder could not be made, opening the file in it fails
    // and is reported below.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out before the stream is tested, so that a write error shows up
        // now and not in the destructor, which would swallow it. The enclosing block then closes
        // the file before the rename; Windows may refuse to rename an open file.
        out.flush();
        if (!out)
        {
            TableError error;
            error.kind = TableErrorKind::OutOfRange;
            error.detail = "cannot write " + temp.string();
            return {std::move(error)};
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        TableError error;
        error.kind = TableErrorKind::OutOfRange;
        error.detail = "cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message();
        return {std::move(error)};
    }
    return {};
}

}  // namespace

// Stores are compiled and written one after another, so when a later one fails, the files of the
// earlier ones are already replaced. Those are the paths that written holds by then; it may be
// null.
TableStatus ContentCompiler::CompileAll(const std::filesystem::path& sourceDir,
                                        const std::filesystem::path& outDir,
                                        std::vector<std::filesystem::path>* written)
{
    // A missing or wrong folder would otherwise give blobs without a single row.
    std::error_code ec;
    if (!std::filesystem::is_directory(sourceDir, ec))
    {
        TableError error;
        error.kind = TableErrorKind::NotFound;
        error.detail = sourceDir.string() + ": no such folder of table sources";
        return {std::move(error)};
    }
    // One source file found anywhere in the schema is enough. Tables that lack theirs are then
    // written without rows, which is why a folder with none at all is refused.
    bool anySource = false;
    for (const StoreSchema& store : Schema())
    {
        for (const TableSchema& table : store.tables)
        {
            anySource = anySource ||
                        std::filesystem::is_regular_file(sourceDir / (std::string(table.name) + ".json"), ec);
        }
    }
    if (!anySource)
    {
        TableError error;
        error.kind = TableErrorKind::NotFound;
        error.detail = sourceDir.string() + ": holds no table source (<Table>.json) of the schema";
        return {std::move(error)};
    }
    for (const StoreSchema& store : Schema())
    {
        if (store.tables.empty())
        {
            continue;
        }
        std::vector<std::uint8_t> blob;
        if (TableStatus status = CompileStore(store, sourceDir, blob); !status)
        {
            return status;
        }
        // The blob name may contain a folder, as in "Cfgs/totalm", which WriteFile creates under
        // outDir.
        const std::filesystem::path path = outDir / std::string(store.blob);
        if (TableStatus status = WriteFile(path, blob); !status)
        {
            return status;
        }
        if (written)
        {
            written->push_back(path);
        }
    }
    return {};
}

const StoreSchema* ContentCompiler::FindStore(std::string_view name)
{
    return FindStoreSchema(name);
}

TableStatus ContentCompiler::CompileStore(const StoreSchema& store, const std::filesystem::path& dir,
                                          std::vector<std::uint8_t>& out)
{
    // Tables are added in schema order, and the writer keeps that order in the blob.
    BlobWriter writer;
    for (const TableSchema& table : store.tables)
    {
        TableDraft draft;
        if (TableStatus status = Draft(table, dir / (std::string(table.name) + ".json"), draft); !status)
        {
            return status;
        }
        writer.AddTable(std::move(draft));
    }
    std::vector<std::uint8_t> blob;
    if (TableStatus status = writer.Write(blob); !status)
    {
        return status;
    }
    BlobStore check;
    if (TableStatus status = check.Load(blob, BlobStore::Check::Rows); !status)
    {
        return status;
    }
    // Reached once the blob has loaded back without an error; on any earlier return out is
    // untouched.
    out = std::move(blob);
    return {};
}

}  // namespace dm::tables
