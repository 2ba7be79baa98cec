/*
 * Turns table drafts into the bytes of one blob, or a single value into its cell encoding. Encoder
 * appends primitives to a byte vector and picks the layout of a cell from its type code; Write
 * puts the header, directory and table blocks around those cells. Offsets that are not known yet
 * get reserved slots, which PutInt32 fills once the position is reached. Inside, a value that
 * cannot be encoded throws EncodeFailure, and the public functions turn that into a TableStatus.
 */
#include "tables/content/BlobWriter.h"

#include "core/util/TypeConvert.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace dm::tables
{

namespace
{

// The largest signed 16-bit number. It bounds both the bytes of a text and the elements of an
// array, as both are written behind a 16-bit count.
constexpr std::size_t kMaxCount = 32767;

// Thrown inside one Encode call and turned into its status.
struct EncodeFailure
{
    std::string detail;
};

// Appends to a vector owned by the caller, which must outlive the encoder. It holds the vector
// itself and no position in it, so the caller may resize the vector between calls and several
// encoders can share one.
class Encoder
{
public:
    explicit Encoder(std::vector<std::uint8_t>& out) : out_(out) {}

    // Takes the full size and checks it before narrowing; 40000 cast straight to 16 bits would
    // come out as a negative count.
    void Int16(std::size_t v)
    {
        if (v > kMaxCount)
        {
            throw EncodeFailure{"count " + std::to_string(v) + " exceeds 32767"};
        }
        Put(Ostrel::Tool::TypeConvert::getBytes(static_cast<std::int16_t>(v), true));
    }
    void Int32(std::int32_t v) { Put(Ostrel::Tool::TypeConvert::getBytes(v, true)); }
    void Int64(std::int64_t v) { Put(Ostrel::Tool::TypeConvert::getBytes(v, true)); }
    void Float(float v) { Little(std::bit_cast<std::uint32_t>(v), 4); }
    void Double(double v) { Little(std::bit_cast<std::uint64_t>(v), 8); }
    void Byte(std::uint8_t v) { out_.push_back(v); }
    void Text(const std::string& v)
    {
        // Int16 would refuse this size too; testing here gives a message that speaks of a text.
        // The limit counts bytes, so non-ASCII UTF-8 text reaches it with fewer characters.
        if (v.size() > kMaxCount)
        {
            throw EncodeFailure{"text of " + std::to_string(v.size()) + " bytes exceeds 32767"};
        }
        Int16(v.size());
        out_.insert(out_.end(), v.begin(), v.end());
    }

    // A null array and an empty one both become count 0, so the difference between them is lost in
    // the blob.
    template <class T, class Each>
    void Nullable(const Array<T>& a, Each each)
    {
        if (!a)
        {
            Int16(0);
            return;
        }
        Plain(*a, each);
    }
    template <class T, class Each>
    void Plain(const std::vector<T>& a, Each each)
    {
        Int16(a.size());
        for (const T& v : a)
        {
            each(v);
        }
    }

    void Value(const TableValue& value, int code);

private:
    void Put(const std::vector<std::uint8_t>& bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    // Shifts out the lowest byte first, so the result does not depend on the byte order of the
    // machine. The float 1.0 has the bits 0x3F800000 and is written as 00 00 80 3F.
    void Little(std::uint64_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
        {
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }

    std::vector<std::uint8_t>& out_;
};

template <class T>
const T& As(const TableValue& value)
{
    // A static per type, so the returned reference stays valid after the call. It is what gives an
    // empty value its form: 0, false, an empty text or a null array.
    static const T empty{};
    if (std::holds_alternative<std::monostate>(value))
    {
        return empty;
    }
    if (const T* held = std::get_if<T>(&value))
    {
        return *held;
    }
    // The value holds another type than the column asks for; nothing is converted, so an int in a
    // float column fails. The number in the message is the index of the held type within the
    // variant.
    throw EncodeFailure{"a value of type code " + std::to_string(value.index())};
}

// The column's code decides the layout, and As checks that the value fits it. Nested arrays put a
// count before each level: the Int2Array [[1, 2], null] is written as count 2, count 2, 1, 2,
// count 0. Int3Array and its text and float kin use Plain for the inner levels, because those are
// plain vectors that cannot be null.
void Encoder::Value(const TableValue& value, int code)
{
    auto ints = [this](std::int32_t v) { Int32(v); };
    auto floats = [this](float v) { Float(v); };
    auto texts = [this](const std::string& v) { Text(v); };
    auto pair = [this](const Vector2f& v)
    {
        Float(v.x);
        Float(v.y);
    };
    auto triple = [this](const Vector3f& v)
    {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    };
    switch (static_cast<TypeCode>(code))
    {
        case TypeCode::Int:
            return Int32(As<std::int32_t>(value));
        case TypeCode::Byte:
            return Byte(As<std::uint8_t>(value));
        case TypeCode::String:
            return Text(As<std::string>(value));
        case TypeCode::Bool:
            return Byte(As<bool>(value) ? 1 : 0);
        case TypeCode::Float:
            return Float(As<float>(value));
        case TypeCode::Long:
            return Int64(As<std::int64_t>(value));
        case TypeCode::IntArray:
            return Nullable(As<IntArray>(value), ints);
        case TypeCode::Int2Array:
            return Nullable(As<Int2Array>(value), [&](const IntArray& a) { Nullable(a, ints); });
        case TypeCode::Int3Array:
            return Nullable(As<Int3Array>(value), [&](const std::vector<std::vector<std::int32_t>>& m)
                            { Plain(m, [&](const std::vector<std::int32_t>& a) { Plain(a, ints); }); });
        case TypeCode::StringArray:
            return Nullable(As<StringArray>(value), texts);
        case TypeCode::String2Array:
            return Nullable(As<String2Array>(value),
                            [&](const std::vector<std::string>& a) { Plain(a, texts); });
        case TypeCode::String3Array:
            return Nullable(As<String3Array>(value), [&](const std::vector<std::vector<std::string>>& m)
                            { Plain(m, [&](const std::vector<std::string>& a) { Plain(a, texts); }); });
        case TypeCode::FloatArray:
            return Nullable(As<FloatArray>(value), floats);
        case TypeCode::Float2Array:
            return Nullable(As<Float2Array>(value), [&](const FloatArray& a) { Nullable(a, floats); });
        case TypeCode::Float3Array:
            return Nullable(As<Float3Array>(value), [&](const std::vector<std::vector<float>>& m)
                            { Plain(m, [&](const std::vector<float>& a) { Plain(a, floats); }); });
        case TypeCode::Timestamp:
            // Writes the text the timestamp came with, not its parsed dateTime; without a text the
            // cell is an empty one.
            return Text(As<Table::Timestamp>(value).stamp.value_or(std::string()));
        case TypeCode::Double:
            return Double(As<double>(value));
        case TypeCode::Vector2:
        {
            const auto& v = As<Vector2f>(value);
            // A count of 0 or 1 tells whether components follow. A zero vector is the count alone,
            // while (1, 2) is count 1 and then two floats. Vector3 and Vector4 work the same way.
            Int16(v == Vector2f{} ? 0 : 1);
            if (v != Vector2f{})
            {
                pair(v);
            }
            return;
        }
        case TypeCode::Vector3:
        {
            const auto& v = As<Vector3f>(value);
            Int16(v == Vector3f{} ? 0 : 1);
            if (v != Vector3f{})
            {
                triple(v);
            }
            return;
        }
        case TypeCode::Vector4:
        {
            const auto& v = As<Vector4f>(value);
            Int16(v == Vector4f{} ? 0 : 1);
            if (v != Vector4f{})
            {
                Float(v.x);
                Float(v.y);
                Float(v.z);
                Float(v.w);
            }
            return;
        }
        case TypeCode::Vector2Array:
            return Nullable(As<Vector2Array>(value), pair);
        case TypeCode::Vector3Array:
            return Nullable(As<Vector3Array>(value), triple);
    }
    // Each case above returns, so this is reached just for a code that none of them matches.
    throw EncodeFailure{"type code " + std::to_string(code)};
}

// All failures of the writer share the kind BadCount; the detail text tells them apart.
TableError WriteError(std::string table, std::string column, std::optional<std::int32_t> row,
                      std::string detail)
{
    TableError error;
    error.kind = TableErrorKind::BadCount;
    error.table = std::move(table);
    error.column = std::move(column);
    error.rowId = row;
    error.detail = std::move(detail);
    return error;
}

// Overwrites a slot reserved earlier, so the four bytes from at must already exist. The slot is
// given as an index because the vector may have moved its storage since the slot was reserved. A
// position past 32 bits would be cut here, but the size check in Write then fails and the blob is
// dropped.
void PutInt32(std::vector<std::uint8_t>& out, std::size_t at, std::int64_t v)
{
    const auto bytes = Ostrel::Tool::TypeConvert::getBytes(static_cast<std::int32_t>(v), true);
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

TableStatus BlobWriter::Encode(std::vector<std::uint8_t>& out, const TableValue& value, int code)
{
    const std::size_t mark = out.size();
    try
    {
        Encoder(out).Value(value, code);
        return {};
    }
    catch (const EncodeFailure& f)
    {
        // Takes back what was appended before the failure, for instance the first elements of an
        // array whose later text is too long, so out is as it was before the call.
        out.resize(mark);
        return {WriteError("", "", std::nullopt, f.detail)};
    }
}

TableStatus BlobWriter::Write(std::vector<TableDraft> tables, std::vector<std::uint8_t>& out)
{
    BlobWriter writer;
    writer.tables_ = std::move(tables);
    return writer.Write(out);
}

// Builds into a local vector and hands it over at the very end, so out keeps its old content on an
// error.
TableStatus BlobWriter::Write(std::vector<std::uint8_t>& out) const
{
    std::vector<std::uint8_t> blob;
    Encoder header(blob);
    header.Int32(static_cast<std::int32_t>(tables_.size()));
    const std::size_t offsetsAt = blob.size();
    // Reserves one 4-byte slot per table, with the names right behind them. For a single table
    // "Item" the count takes bytes 0 to 3, the slot 4 to 7 and the name 8 to 13, so the table
    // block starts at 14 and the slot receives 14.
    blob.resize(blob.size() + 4 * tables_.size());
    for (const TableDraft& table : tables_)
    {
        try
        {
            header.Text(table.name);
        }
        catch (const EncodeFailure& f)
        {
            return {WriteError(table.name, "", std::nullopt, f.detail)};
        }
    }
    for (std::size_t t = 0; t < tables_.size(); ++t)
    {
        const TableDraft& table = tables_[t];
        const std::size_t start = blob.size();
        PutInt32(blob, offsetsAt + 4 * t, static_cast<std::int64_t>(start));
        Encoder block(blob);
        block.Int32(0);
        block.Int32(static_cast<std::int32_t>(table.columns.size()));
        try
        {
            for (const auto& column : table.columns)
            {
                block.Text(column.name);
                block.Byte(static_cast<std::uint8_t>(column.type));
            }
        }
        catch (const EncodeFailure& f)
        {
            return {WriteError(table.name, "", std::nullopt, f.detail)};
        }
        block.Int32(static_cast<std::int32_t>(table.rows.size()));
        const std::size_t rowOffsetsAt = blob.size();
        // Row slots come before the key kind byte, and the rows after it. Each row offset must
        // therefore wait until the row is about to be written.
        blob.resize(blob.size() + 4 * table.rows.size());
        block.Byte(table.keyKind);
        for (std::size_t r = 0; r < table.rows.size(); ++r)
        {
            const auto& row = table.rows[r];
            // Counted from the start of the table block, unlike the table offsets, which count
            // from the start of the blob. With one Int column "ID" and one row, the first row is
            // at 4 + 4 + 5 + 4 + 4 + 1 = 22.
            PutInt32(blob, rowOffsetsAt + 4 * r, static_cast<std::int64_t>(blob.size() - start));
            std::optional<std::int32_t> id;
            // Serves error messages only. If the first value is not an int, the error carries no
            // row id.
            if (!row.empty() && std::holds_alternative<std::int32_t>(row[0]))
            {
                id = std::get<std::int32_t>(row[0]);
            }
            // Checked before the cells are written, because the loop below takes the column for
            // each value by index and a longer row would run past the columns.
            if (row.size() != table.columns.size())
            {
                return {WriteError(table.name, "", id,
                                   "row holds " + std::to_string(row.size()) + " values for " +
                                       std::to_string(table.columns.size()) + " columns")};
            }
            for (std::size_t c = 0; c < row.size(); ++c)
            {
                try
                {
                    block.Value(row[c], table.columns[c].type);
                }
                catch (const EncodeFailure& f)
                {
                    return {WriteError(table.name, table.columns[c].name, id, f.detail)};
                }
            }
        }
        // Offsets are signed 32-bit numbers, and none of them can exceed the final size, so this
        // one test per table covers those written so far.
        if (blob.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        {
            return {WriteError(table.name, "", std::nullopt, "the blob outgrows 2 GiB")};
        }
    }
    out = std::move(blob);
    return {};
}

}  // namespace dm::tables
