#include "tables/blob/TableDirectory.h"

#include "core/storage/Utf8.h"

#include "tables/blob/TableError.h"
#include "tables/blob/TableValue.h"
#include "tables/blob/ValueDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <optional>

namespace dm::tables
{

using Ostrel::Tool::FastBytesArray;

namespace
{

// Whether any of the n bytes has its top bit set: plain ASCII needs no closer look. A plain byte loop,
// which the compiler turns into 16-byte vector ORs.
bool AnyHighBit(const std::uint8_t* bytes, std::size_t n)
{
    std::uint8_t high = 0;
    for (std::size_t k = 0; k < n; ++k)
    {
        high |= bytes[k];
    }
    return (high & 0x80u) != 0;
}

inline std::int32_t Short(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(p[0] << 8 | p[1]);
}

// The 2-byte big-endian number at `p` in one load.
inline std::uint16_t BigU16(const std::uint8_t* p)
{
    std::uint16_t raw;
    std::memcpy(&raw, p, sizeof raw);
    if constexpr (std::endian::native == std::endian::little)
    {
        raw = static_cast<std::uint16_t>(raw << 8 | raw >> 8);
    }
    return raw;
}

// The end of a nullable or plain array of `count` at `pos`, each element `width` bytes; -1 when a count
// is negative or the elements leave `end`.
inline std::int64_t FixedArrayEnd(const std::uint8_t* d, std::int64_t pos, std::int64_t end, int width)
{
    if (pos + 2 > end)
    {
        return -1;
    }
    const std::int32_t count = Short(d + pos);
    const std::int64_t after = pos + 2 + static_cast<std::int64_t>(count) * width;
    return count < 0 || after > end ? -1 : after;
}

inline std::int64_t TextEnd(const std::uint8_t* d, std::int64_t pos, std::int64_t end)
{
    if (pos + 2 > end)
    {
        return -1;
    }
    const std::int64_t after = pos + 2 + std::max(Short(d + pos), 0);
    return after > end ? -1 : after;
}

// An array of `count` elements, each ending where `element` says.
template <class Element>
std::int64_t ArrayEnd(const std::uint8_t* d, std::int64_t pos, std::int64_t end, Element element)
{
    if (pos + 2 > end)
    {
        return -1;
    }
    const std::int32_t count = Short(d + pos);
    if (count < 0)
    {
        return -1;
    }
    pos += 2;
    for (std::int32_t i = 0; i < count && pos >= 0; ++i)
    {
        pos = element(pos);
    }
    return pos;
}

// Where the value of type `code` at `pos` ends, without decoding it; -1 when it does not fit before `end`
// or holds a negative count (the decoder then names which). Walks the layout the value decoder reads.
std::int64_t CellEnd(const std::uint8_t* d, std::int64_t pos, std::int64_t end, std::uint8_t code)
{
    const auto fixed = [&](std::int64_t width) { return pos + width > end ? -1 : pos + width; };
    const auto texts = [&](std::int64_t at) { return TextEnd(d, at, end); };
    const auto ints = [&](std::int64_t at) { return FixedArrayEnd(d, at, end, 4); };
    switch (static_cast<TypeCode>(code))
    {
        case TypeCode::Int:
        case TypeCode::Float:
            return fixed(4);
        case TypeCode::Byte:
        case TypeCode::Bool:
            return fixed(1);
        case TypeCode::Long:
        case TypeCode::Double:
            return fixed(8);
        case TypeCode::String:
        case TypeCode::Timestamp:
            return TextEnd(d, pos, end);
        case TypeCode::IntArray:
        case TypeCode::FloatArray:
            return FixedArrayEnd(d, pos, end, 4);
        case TypeCode::Int2Array:
        case TypeCode::Float2Array:
            return ArrayEnd(d, pos, end, ints);
        case TypeCode::Int3Array:
        case TypeCode::Float3Array:
            return ArrayEnd(d, pos, end, [&](std::int64_t at) { return ArrayEnd(d, at, end, ints); });
        case TypeCode::StringArray:
            return ArrayEnd(d, pos, end, texts);
        case TypeCode::String2Array:
            return ArrayEnd(d, pos, end, [&](std::int64_t at) { return ArrayEnd(d, at, end, texts); });
        case TypeCode::String3Array:
            return ArrayEnd(d, pos, end,
                            [&](std::int64_t at) {
                                return ArrayEnd(d, at, end,
                                                [&](std::int64_t in) { return ArrayEnd(d, in, end, texts); });
                            });
        case TypeCode::Vector2:
        case TypeCode::Vector3:
        case TypeCode::Vector4:
        {
            if (pos + 2 > end)
            {
                return -1;
            }
            const int parts = code - static_cast<int>(TypeCode::Vector2) + 2;
            const std::int64_t after = pos + 2 + (Short(d + pos) == 0 ? 0 : 4 * parts);
            return after > end ? -1 : after;
        }
        case TypeCode::Vector2Array:
            return FixedArrayEnd(d, pos, end, 8);
        case TypeCode::Vector3Array:
            return FixedArrayEnd(d, pos, end, 12);
    }
    return -1;
}

// One step of a row's walk: the fixed bytes of a run of fixed-width columns, then at most one value whose
// length is stored in it. Rows of one table repeat the same steps, so a table's columns are turned into
// steps once and every row walks them.
struct WalkStep
{
    enum Kind : std::uint8_t
    {
        None,    // only the fixed bytes
        Text,    // a 2-byte length and the bytes
        Array,   // a 2-byte count of `width`-byte elements
        Array2,  // a count of arrays of `width`-byte elements
        Array3,  // a count of counts of arrays of `width`-byte elements
        Texts,   // a count of texts
        Texts2,
        Texts3,
        Vector,  // a 2-byte marker, then `width` bytes unless it is 0
    };
    std::int32_t fixed = 0;
    Kind kind = None;
    std::uint8_t width = 0;
};

// How each type code walks: the bytes of a fixed-width value, or the step of one whose length is stored.
struct CodeWalk
{
    std::uint8_t fixed;
    WalkStep::Kind kind;
    std::uint8_t width;
};

constexpr std::array<CodeWalk, kLastTypeCode + 1> kCodeWalks = {{
    {0, WalkStep::None, 0},     // no type 0: codes are checked before
    {4, WalkStep::None, 0},     // int
    {1, WalkStep::None, 0},     // byte
    {0, WalkStep::Text, 0},     // string
    {1, WalkStep::None, 0},     // bool
    {4, WalkStep::None, 0},     // float
    {8, WalkStep::None, 0},     // long
    {0, WalkStep::Array, 4},    // int[]
    {0, WalkStep::Array2, 4},   // int[][]
    {0, WalkStep::Array3, 4},   // int[][][]
    {0, WalkStep::Texts, 0},    // string[]
    {0, WalkStep::Texts2, 0},   // string[][]
    {0, WalkStep::Texts3, 0},   // string[][][]
    {0, WalkStep::Array, 4},    // float[]
    {0, WalkStep::Array2, 4},   // float[][]
    {0, WalkStep::Array3, 4},   // float[][][]
    {0, WalkStep::Text, 0},     // date-time text
    {8, WalkStep::None, 0},     // double
    {0, WalkStep::Vector, 8},   // Vector2
    {0, WalkStep::Vector, 12},  // Vector3
    {0, WalkStep::Vector, 16},  // Vector4
    {0, WalkStep::Array, 8},    // Vector2[]
    {0, WalkStep::Array, 12},   // Vector3[]
}};

// The steps of a table's columns (type codes already checked) into `steps`. Without branches on the
// codes: a table's column types follow no pattern a branch predictor could learn.
void CompileSteps(const std::uint8_t* types, std::int32_t count, std::vector<WalkStep>& steps)
{
    steps.resize(static_cast<std::size_t>(count) + 1);
    WalkStep* out = steps.data();
    std::size_t n = 0;
    std::int32_t fixed = 0;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const CodeWalk& walk = kCodeWalks[types[i]];
        fixed += walk.fixed;
        out[n] = {fixed, walk.kind, walk.width};
        const bool value = walk.kind != WalkStep::None;
        n += value ? 1 : 0;
        fixed = value ? 0 : fixed;
    }
    out[n] = {fixed, WalkStep::None, 0};
    n += fixed > 0 || n == 0 ? 1 : 0;
    steps.resize(n);
}

// The 2-byte count or length at `at`, read from inside the blob even when `at` lies outside it; `bad`
// notes that it did.
inline std::int32_t Value16(const std::uint8_t* d, std::int64_t at, std::int64_t end, bool& bad)
{
    bad |= at < 0 || at + 2 > end;
    return Short(d + std::clamp<std::int64_t>(at, 0, end - 2));
}

// One value that nests arrays (rare in tables), walked in full; false when it does not fit.
bool WalkNested(const std::uint8_t* d, std::int64_t& pos, std::int64_t end, const WalkStep& step)
{
    bool bad = false;
    if (step.kind == WalkStep::Array2 || step.kind == WalkStep::Texts)
    {
        const std::int32_t n = Value16(d, pos, end, bad);
        bad |= n < 0;
        pos += 2;
        for (std::int32_t i = 0; i < n && !bad; ++i)
        {
            const std::int32_t m = Value16(d, pos, end, bad);
            // A negative text length reads as empty; a negative count is refused.
            bad |= step.kind != WalkStep::Texts && m < 0;
            pos +=
                2 + (step.kind == WalkStep::Texts ? std::max(m, 0)
                                                  : static_cast<std::int64_t>(std::max(m, 0)) * step.width);
            bad |= pos > end;
        }
        return !bad;
    }
    const std::uint8_t code = step.kind == WalkStep::Array3 ? static_cast<std::uint8_t>(TypeCode::Int3Array)
                              : step.kind == WalkStep::Texts2
                                  ? static_cast<std::uint8_t>(TypeCode::String2Array)
                                  : static_cast<std::uint8_t>(TypeCode::String3Array);
    pos = pos < 0 || pos > end ? -1 : CellEnd(d, pos, end, code);
    return pos >= 0;
}

// Where each of K rows starting at `pos` ends when every value fits before `end`, or -1 (the slow walk
// then finds which value failed). Counts and lengths are read as the value decoder reads them. Rows of
// a table take the same steps, so K rows are walked side by side: each row's positions depend on its
// own lengths only, and the K chains of reads overlap in the processor. Reads stay inside the blob and
// a sticky flag notes any that would have left it, so a row costs one check.
template <int K>
void WalkRows(const std::uint8_t* d, std::int64_t* rows, std::int64_t end, const WalkStep* steps,
              std::size_t count)
{
    // Positions in locals, not through `rows`: the blob's bytes may alias anything, so the compiler
    // would have to store and reload every position around every read.
    std::int64_t pos[K];
    for (int r = 0; r < K; ++r)
    {
        pos[r] = rows[r];
    }
    bool bad[K];
    for (int r = 0; r < K; ++r)
    {
        bad[r] = end < 2;  // no table block fits in so few bytes
    }
    if (end < 2)
    {
        end = 2;  // keeps the clamped reads in range; every row is refused anyway
    }
    for (std::size_t k = 0; k < count; ++k)
    {
        const WalkStep& step = steps[k];
        switch (step.kind)
        {
            case WalkStep::None:
                for (int r = 0; r < K; ++r)
                {
                    pos[r] += step.fixed;
                }
                break;
            case WalkStep::Text:
                for (int r = 0; r < K; ++r)
                {
                    pos[r] += step.fixed;
                    pos[r] += 2 + std::max(Value16(d, pos[r], end, bad[r]), 0);
                }
                break;
            case WalkStep::Array:
                for (int r = 0; r < K; ++r)
                {
                    pos[r] += step.fixed;
                    const std::int32_t n = Value16(d, pos[r], end, bad[r]);
                    bad[r] |= n < 0;
                    pos[r] += 2 + static_cast<std::int64_t>(std::max(n, 0)) * step.width;
                }
                break;
            case WalkStep::Vector:
                for (int r = 0; r < K; ++r)
                {
                    pos[r] += step.fixed;
                    pos[r] += 2 + (Value16(d, pos[r], end, bad[r]) == 0 ? 0 : step.width);
                }
                break;
            default:
                for (int r = 0; r < K; ++r)
                {
                    pos[r] += step.fixed;
                    bad[r] |= !WalkNested(d, pos[r], end, step);
                }
                break;
        }
    }
    for (int r = 0; r < K; ++r)
    {
        rows[r] = bad[r] || pos[r] > end ? -1 : pos[r];
    }
}
}  // namespace

std::uint64_t TableDirectory::NamePrefix(std::string_view name)
{
    // Big-endian, so the numbers order as the bytes do; zeros past a short name tie with a name that
    // goes on with zeros, and the whole names decide.
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
    {
        prefix = prefix << 8 | (i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0u);
    }
    return prefix;
}

// Builds a directory from a blob; every failure throws TableException with the place it failed. It reads
// the bytes directly, checking each read against the blob's size once, and names what it was reading
// only when it fails: a directory holds a name per column and an entry per row, so per-entry work is
// what loading costs. Every table's parts go into a few arrays the directory shares.
class DirectoryBuilder
{
public:
    DirectoryBuilder(const FastBytesArray& bytes, TableDirectory& out, bool walkRows)
        : bytes_(bytes),
          data_(bytes.bytes ? bytes.bytes->data() : nullptr),
          size_(bytes.BytesAvailable()),
          out_(out),
          walkRows_(walkRows)
    {
    }

    void Build()
    {
        std::int32_t pos = 0;
        const std::int32_t count = Int(pos, "table count");
        if (count < 0 || static_cast<std::int64_t>(count) * 4 > size_ - 4)
        {
            Fail(TableErrorKind::BadCount, 0, "table count " + std::to_string(count));
        }
        // The names must be there before anything is made for the tables they name: a count the blob
        // cannot hold reserves nothing.
        std::int32_t namePos = pos + 4 * count;
        for (std::int32_t i = 0; i < count; ++i)
        {
            Need(namePos, 2, "table name");
            const auto n = std::max<std::int16_t>(
                static_cast<std::int16_t>(data_[namePos] << 8 | data_[namePos + 1]), 0);
            Need(namePos + 2, n, "table name");
            namePos += 2 + n;
        }
        tables_.resize(static_cast<std::size_t>(count));
        for (Table& table : tables_)
        {
            table.offset = Int(pos, "table offset");
        }
        for (Table& table : tables_)
        {
            table.name = Name(pos, "table name");
            table.prefix = TableDirectory::NamePrefix(table.name);
        }
        // Name order, and which names repeat an earlier one: the first repeat in stored order fails once
        // the tables before it are read, as with a map filled in stored order.
        std::vector<std::uint32_t> order(tables_.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(),
                  [this](std::uint32_t a, std::uint32_t b)
                  {
                      const Table& x = tables_[a];
                      const Table& y = tables_[b];
                      if (x.prefix != y.prefix)
                      {
                          return x.prefix < y.prefix;
                      }
                      const auto byName = x.name <=> y.name;
                      return byName != 0 ? byName < 0 : a < b;
                  });
        for (std::size_t k = 0; k < order.size(); ++k)
        {
            Table& table = tables_[order[k]];
            table.rank = static_cast<std::uint32_t>(k);
            table.repeat = k > 0 && tables_[order[k - 1]].name == table.name;
        }
        // The entries are made in name order where they stay, unless the blob cannot hold all of its
        // tables: the build then fails before the last, and what it reads goes to a scratch entry.
        const std::size_t plausible = Reserve();
        if (plausible == tables_.size())
        {
            out_.tables_.resize(tables_.size());
        }
        // First every table's columns, row count and key kind, which sizes the row arrays once; then
        // the rows. A table whose columns fail is failed after the rows of the tables before it are
        // read, so the first fault in stored order is the one named.
        std::size_t read = 0;
        std::optional<TableException> columnsFailed;
        try
        {
            for (; read < tables_.size(); ++read)
            {
                ReadColumns(read);
            }
        }
        catch (const TableException& e)
        {
            columnsFailed = e;
        }
        SizeRowArrays(read);
        // The table blocks follow the names one after another, and the blob ends with the last one.
        std::int64_t expected = namePos;
        for (std::size_t i = 0; i <= read && i < tables_.size(); ++i)
        {
            const Table& table = tables_[i];
            table_ = table.name;
            named_table_ = true;
            if (i == read && table.repeat)
            {
                break;  // a repeated name fails before its block is looked at
            }
            if (table.offset != expected)
            {
                Fail(TableErrorKind::BadOffset, EntryAt(i),
                     "table block at " + std::to_string(table.offset) + "; " +
                         (i == 0 ? std::string("the table names end")
                                 : std::string("the table before it ends")) +
                         " at " + std::to_string(expected));
            }
            if (i == read)
            {
                break;
            }
            expected = ReadRows(i);
        }
        named_table_ = false;
        if (columnsFailed)
        {
            throw *columnsFailed;
        }
        if (expected != size_)
        {
            Fail(TableErrorKind::BadOffset, expected,
                 std::to_string(size_ - expected) + " bytes after the last table, which ends the blob");
        }
        if (out_.tables_.size() != tables_.size())
        {
            // Reserve stops only at a table the build fails on.
            Fail(TableErrorKind::BadCount, 0, "table count " + std::to_string(count));
        }
        // The shared arrays are whole: point every entry at its part.
        out_.prefixes_.resize(tables_.size());
        for (const Table& table : tables_)
        {
            out_.prefixes_[table.rank] = table.prefix;
            TableMetaData& meta = out_.tables_[table.rank].second;
            meta.fields =
                std::span<const std::string_view>(out_.fields_.get() + table.fieldsAt, table.fieldCount);
            meta.types = std::span(out_.types_).subspan(table.fieldsAt, table.fieldCount);
            meta.idlist = std::span(out_.idlist_).subspan(table.rowsAt, table.rowCount);
            meta.ids = IdIndex<std::int32_t>(out_.idSlots_.data() + table.idSlotsAt, table.idCapacity,
                                             table.idCount);
            if (KeyInts(table.keyKind) == 2)
            {
                meta.union2keys = IdIndex<std::uint64_t>(out_.keySlots_.data() + table.keySlotsAt,
                                                         table.keyCapacity, table.keyCount);
            }
            else if (KeyInts(table.keyKind) == 3)
            {
                meta.union3keys = IdIndex<UnionKey3>(out_.key3Slots_.data() + table.keySlotsAt,
                                                     table.keyCapacity, table.keyCount);
            }
        }
    }

private:
    // One table as it is read: its name and block from the names, then where its parts lie in the
    // shared arrays and what its rows need.
    struct Table
    {
        std::int32_t offset = 0;
        std::string_view name;
        std::uint64_t prefix = 0;
        std::uint32_t rank = 0;  // its place in name order
        bool repeat = false;
        bool walkLast = false;  // its last row is walked to where the table ends
        std::int32_t keyKind = 0;
        std::int64_t blockEnd = 0;
        std::int32_t offsetsAt = 0;  // its row offsets, after its row count
        std::int32_t rowsFrom = 0;   // where its first row must start
        std::size_t fieldsAt = 0;
        std::size_t fieldCount = 0;
        std::size_t rowsAt = 0;
        std::size_t rowCount = 0;
        std::size_t idSlotsAt = 0;
        std::size_t idCapacity = 0;
        std::size_t idCount = 0;
        std::size_t keySlotsAt = 0;  // in keySlots_ or key3Slots_, by the key kind
        std::size_t keyCapacity = 0;
        std::size_t keyCount = 0;
    };

    // Where the directory holds the table's offset, which an error names.
    static std::int32_t EntryAt(std::size_t i) { return static_cast<std::int32_t>(4 + 4 * i); }

    // Key kinds with an id map, and how many ints their union key takes.
    static int KeyInts(std::int32_t kind) { return kind == 2 ? 2 : kind == 3 ? 3 : 0; }
    static bool Keyed(std::int32_t kind) { return kind == 0 || KeyInts(kind) != 0; }
    // The bytes a row of the kind holds at the least: a keyed row its id and union key ints (which are
    // read from it), any other one byte.
    static std::int32_t RowBytes(std::int32_t kind) { return Keyed(kind) ? 4 * (1 + KeyInts(kind)) : 1; }

    TableDirectory::value_type& Entry(const Table& table)
    {
        return table.rank < out_.tables_.size() ? out_.tables_[table.rank] : scratch_;
    }

    // Sizes the column arrays from the tables' field counts, and gives the number of tables it read one
    // from. Exact for a sound blob; for a damaged one it stops at a table the build will fail on: one
    // whose name repeats, whose block lies outside the blob or before the end of the least the block
    // before it holds, or whose field count is negative or more than the blob's bytes can hold.
    std::size_t Reserve()
    {
        std::size_t tables = 0;
        std::size_t fields = 0;
        std::int64_t budget = size_;
        std::int64_t from = 0;  // where the next block may start at the earliest
        for (const Table& table : tables_)
        {
            if (table.repeat || table.offset < from || static_cast<std::int64_t>(table.offset) + 8 > size_)
            {
                break;
            }
            const std::int64_t fieldCount = Big32(table.offset + 4);
            budget -= fieldCount * 3;
            if (fieldCount < 0 || budget < 0)
            {
                break;
            }
            // A block holds 8 bytes before its field entries, then a row count and the key kind.
            from = table.offset + 13 + fieldCount * 3;
            ++tables;
            fields += static_cast<std::size_t>(fieldCount);
        }
        if (fields > 0)
        {
            out_.fields_.reset(
                static_cast<std::string_view*>(::operator new(fields * sizeof(std::string_view))));
        }
        out_.fieldCapacity_ = fields;
        out_.types_.reserve(fields);
        return tables;
    }

    // The id list and the key maps of the first `tables` tables, made at once from their row counts.
    void SizeRowArrays(std::size_t tables)
    {
        std::size_t rows = 0;
        std::size_t idSlots = 0;
        std::size_t keySlots = 0;
        std::size_t key3Slots = 0;
        for (std::size_t i = 0; i < tables; ++i)
        {
            Table& table = tables_[i];
            table.rowsAt = rows;
            rows += table.rowCount;
            if (!Keyed(table.keyKind))
            {
                continue;
            }
            table.idSlotsAt = idSlots;
            table.idCapacity = IdIndex<std::int32_t>::CapacityFor(table.rowCount);
            idSlots += table.idCapacity;
            const int keyInts = KeyInts(table.keyKind);
            if (keyInts != 0)
            {
                std::size_t& slots = keyInts == 2 ? keySlots : key3Slots;
                table.keySlotsAt = slots;
                table.keyCapacity = IdIndex<std::uint64_t>::CapacityFor(table.rowCount);
                slots += table.keyCapacity;
            }
        }
        out_.idlist_.resize(rows);
        out_.idSlots_.Make(idSlots);
        out_.keySlots_.Make(keySlots);
        out_.key3Slots_.Make(key3Slots);
    }

    // The columns, the row count and the key kind of the i-th table in stored order.
    void ReadColumns(std::size_t stored)
    {
        Table& table = tables_[stored];
        table_ = table.name;
        named_table_ = true;
        if (table.repeat)
        {
            Fail(TableErrorKind::DuplicateName, table.offset, "");
        }
        const std::int32_t start = table.offset;
        const std::int32_t entry = EntryAt(stored);
        // Without the walk of every row, a table's block ends where the next one's begins, and only the
        // last table's last row is walked, to where the blob must end.
        const bool last = stored + 1 == tables_.size();
        table.walkLast = walkRows_ || last;
        table.blockEnd = table.walkLast ? size_ : tables_[stored + 1].offset;
        if (table.blockEnd < start)
        {
            Fail(TableErrorKind::BadOffset, entry + 4,
                 "the next table block at " + std::to_string(table.blockEnd) + " comes before this one at " +
                     std::to_string(start));
        }
        Entry(table).first = table.name;
        TableMetaData& meta = Entry(table).second;
        if (start < 0 || static_cast<std::int64_t>(start) + 8 > size_)
        {
            Fail(TableErrorKind::BadOffset, entry,
                 "table block at " + std::to_string(start) + " outside the blob of " + std::to_string(size_) +
                     " bytes");
        }
        std::int32_t pos = start + 4;
        const std::int32_t fieldCount = Int(pos, "field count");
        // A field entry takes at least 3 bytes: an empty name and its type code.
        if (fieldCount < 0 || static_cast<std::int64_t>(fieldCount) * 3 > size_ - pos)
        {
            Fail(TableErrorKind::BadCount, pos - 4, "field count " + std::to_string(fieldCount));
        }
        Spend(static_cast<std::int64_t>(fieldCount) * 3, pos - 4, "field count", fieldCount);
        table.fieldsAt = fieldsRead_;
        table.fieldCount = static_cast<std::size_t>(fieldCount);
        fieldsRead_ += table.fieldCount;
        out_.types_.resize(table.fieldsAt + table.fieldCount);
        // Reserve made room for every table but one the build fails on.
        if (fieldsRead_ > out_.fieldCapacity_)
        {
            spareNames_.resize(table.fieldCount);
        }
        std::string_view* names =
            fieldsRead_ <= out_.fieldCapacity_ ? out_.fields_.get() + table.fieldsAt : spareNames_.data();
        std::uint8_t* types = out_.types_.data() + table.fieldsAt;
        const std::int32_t entriesAt = pos;
        // Sound entries in a tight loop; the first one that does not fit or has an unknown type code is
        // read again below, where it fails naming what it was reading.
        std::int32_t sound = 0;
        // Far enough from the blob's end, any entry with a name shorter than 256 bytes fits: no checks
        // of size. A longer name and the last entries are read below with them.
        for (const std::int64_t roomy = size_ - (3 + 0xff); sound < fieldCount && pos <= roomy; ++sound)
        {
            const std::int32_t n = BigU16(data_ + pos);
            if (n > 0xff)
            {
                break;
            }
            const std::uint8_t* bytes = data_ + pos + 2;
            const std::uint8_t code = bytes[n];
            if (code < 1 || code > kLastTypeCode)
            {
                break;
            }
            names[sound] =
                std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
            types[sound] = code;
            pos += 3 + n;
        }
        for (; sound < fieldCount; ++sound)
        {
            if (pos + 2 > size_)
            {
                break;
            }
            // One load for the length: each entry's place waits on the length before it, so this chain
            // of loads is what the loop costs. A negative length (an empty name) is read below.
            const std::int32_t n = BigU16(data_ + pos);
            if (n > 0x7fff || pos + 3 + static_cast<std::int64_t>(n) > size_)
            {
                break;
            }
            const std::uint8_t* bytes = data_ + pos + 2;
            const std::uint8_t code = bytes[n];
            if (code < 1 || code > kLastTypeCode)
            {
                break;
            }
            names[sound] =
                std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
            types[sound] = code;
            pos += 3 + n;
        }
        if (sound > 0)
        {
            column_ = names[sound - 1];
            named_ = true;
        }
        for (std::int32_t i = sound; i < fieldCount; ++i)
        {
            field_ = i;
            // The whole entry at once when it fits: a 2-byte length, the name, the type code.
            std::int32_t n = 0;
            if (pos >= 0 && pos + 2 <= size_)
            {
                n = std::max<std::int16_t>(static_cast<std::int16_t>(data_[pos] << 8 | data_[pos + 1]), 0);
            }
            std::string_view name;
            std::uint8_t code = 0;
            if (pos >= 0 && pos + 3 + static_cast<std::int64_t>(n) <= size_)
            {
                const std::uint8_t* bytes = data_ + pos + 2;
                name = std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
                code = bytes[n];
                pos += 3 + n;
            }
            else
            {
                name = Name(pos, "field name");  // fails, naming what ran out
                column_ = name;
                named_ = true;
                code = Byte(pos, "type code");
            }
            column_ = name;
            named_ = true;
            if (code < 1 || code > kLastTypeCode)
            {
                Fail(TableErrorKind::UnknownType, pos - 1, "type code " + std::to_string(code));
            }
            names[i] = name;
            types[i] = code;
        }
        meta.columnEntries = std::span(data_ + entriesAt, static_cast<std::size_t>(pos - entriesAt));
        // The names as every reader of the blob sees them: one look at all entries finds plain ASCII
        // (nearly every blob); otherwise each name that is not well-formed UTF-8 is replaced.
        if (AnyHighBit(data_ + entriesAt, static_cast<std::size_t>(pos - entriesAt)))
        {
            for (std::int32_t i = 0; i < fieldCount; ++i)
            {
                names[i] = Checked(names[i]);
            }
        }
        field_ = -1;
        named_ = false;
        const std::int32_t rowCountAt = pos;
        const std::int32_t rowCount = Int(pos, "row count");
        // The row offsets and the key kind byte must fit in what remains.
        if (rowCount < 0 || static_cast<std::int64_t>(rowCount) * 4 + 1 > size_ - pos)
        {
            Fail(TableErrorKind::BadCount, rowCountAt, "row count " + std::to_string(rowCount));
        }
        Spend(static_cast<std::int64_t>(rowCount) * 4, rowCountAt, "row count", rowCount);
        table.offsetsAt = pos;
        pos += rowCount * 4;
        meta.unionkeytype = table.keyKind = Byte(pos, "key kind");
        // Rows take bytes of their own after the offsets, at least what the loader reads of each, so the
        // id list and key maps made for them never claim more rows than the blob holds.
        Spend(static_cast<std::int64_t>(rowCount) * RowBytes(table.keyKind), rowCountAt, "row count",
              rowCount);
        table.rowCount = static_cast<std::size_t>(rowCount);
        table.rowsFrom = pos;
        if (pos > table.blockEnd)
        {
            Fail(TableErrorKind::BadOffset, table.offsetsAt,
                 "the table's rows would start at " + std::to_string(pos) + ", past its block's end at " +
                     std::to_string(table.blockEnd));
        }
        named_table_ = false;
    }

    // The rows of the i-th table in stored order: where each lies, its id and union key. Answers where
    // the table ends: where its last row ends when it is walked (every row is with walkRows_), else the
    // end of its block.
    std::int64_t ReadRows(std::size_t i)
    {
        const Table& table = tables_[i];
        table_ = table.name;
        named_table_ = true;
        const std::int32_t start = table.offset;
        const std::int32_t offsetsAt = table.offsetsAt;
        const auto rowCount = static_cast<std::int32_t>(table.rowCount);
        const std::int64_t blockEnd = table.blockEnd;
        const std::uint8_t* types = out_.types_.data() + table.fieldsAt;
        const std::string_view* names = out_.fields_.get() + table.fieldsAt;
        const auto fieldCount = static_cast<std::int32_t>(table.fieldCount);
        std::int32_t* idlist = out_.idlist_.data() + table.rowsAt;
        const int keyInts = KeyInts(table.keyKind);
        const bool keyed = Keyed(table.keyKind);
        const std::int32_t rowBytes = RowBytes(table.keyKind);
        IdSlot<std::int32_t>* idSlots = out_.idSlots_.data() + table.idSlotsAt;
        // keySlotsAt lies in the slots of the table's own key kind only.
        IdSlot<std::uint64_t>* keySlots = keyInts == 2 ? out_.keySlots_.data() + table.keySlotsAt : nullptr;
        IdSlot<UnionKey3>* key3Slots = keyInts == 3 ? out_.key3Slots_.data() + table.keySlotsAt : nullptr;
        std::size_t idCount = 0;
        std::size_t keyCount = 0;
        // Where each row ends: walked for every row when asked, four at a time from each row's own
        // offset; otherwise only the last row may be, which gives where the table ends, and the rows
        // before it need only start one after another inside the table's block.
        const std::int32_t first = walkRows_ ? 0 : table.walkLast ? std::max(rowCount - 1, 0) : rowCount;
        if (first < rowCount)
        {
            CompileSteps(types, fieldCount, steps_);
        }
        rowEnds_.resize(static_cast<std::size_t>(rowCount - first));
        std::int64_t* ends = rowEnds_.data();  // ends[j - first] for the walked rows j >= first
        for (std::int32_t j = first; j < rowCount; ++j)
        {
            ends[j - first] = static_cast<std::int64_t>(start) + Big32(offsetsAt + 4 * j);
        }
        std::int32_t walked = 0;
        for (; walked + 4 <= rowCount - first; walked += 4)
        {
            WalkRows<4>(data_, ends + walked, size_, steps_.data(), steps_.size());
        }
        for (; walked < rowCount - first; ++walked)
        {
            WalkRows<1>(data_, ends + walked, size_, steps_.data(), steps_.size());
        }
        std::int64_t cursor = table.rowsFrom;  // where the next row must start, or start after
        std::int32_t j = 0;
        if (keyed && keyInts == 0 && first > 0 && SoundRowsById(table, first, idlist, idSlots, cursor))
        {
            j = first;
            idCount = static_cast<std::size_t>(first);
        }
        for (; j < rowCount; ++j)
        {
            const std::int32_t at = offsetsAt + 4 * j;
            const std::int64_t absolute = static_cast<std::int64_t>(start) + Big32(at);
            const bool walkedHere = j >= first;
            // Without the walk a row is known to hold at least what is read of it, so the next starts
            // that much further on at the least.
            const bool exact = walkRows_ || j == 0;
            if (exact ? absolute != cursor : absolute < cursor)
            {
                Fail(TableErrorKind::BadOffset, at,
                     "row offset leads to " + std::to_string(absolute) + "; the row must start " +
                         (exact ? "at " : "from ") + std::to_string(cursor) +
                         (j == 0 ? ", after the row offsets" : ", where the row before it ends"));
            }
            if (walkedHere && ends[j - first] < 0)
            {
                FailRow(absolute, types, names, fieldCount, keyed);
            }
            cursor = walkedHere ? ends[j - first] : absolute + rowBytes;
            if (cursor > blockEnd)
            {
                Fail(TableErrorKind::BadOffset, at,
                     "the row at " + std::to_string(absolute) +
                         " runs past its table's block, which ends at " + std::to_string(blockEnd));
            }
            if (!keyed)
            {
                continue;  // another key kind has no id map: ids stay empty, the id list holds zeros
            }
            const auto row = static_cast<std::int32_t>(absolute);
            // The id and the union key ints, checked at once (a walked row may be shorter).
            if (row + rowBytes > size_)
            {
                std::int32_t cell = row;
                rowId_ = Int(cell, "row id");  // fails, naming what ran out
                Int(cell, "union key");
                Int(cell, "union key");
                Int(cell, "union key");
            }
            const std::int32_t id = Big32(row);
            if (!IdIndex<std::int32_t>::Insert(idSlots, table.idCapacity, id, row))
            {
                rowId_ = id;
                Fail(TableErrorKind::DuplicateId, row, "");
            }
            ++idCount;
            idlist[j] = id;
            if (keyInts == 0)
            {
                continue;
            }
            const std::uint64_t key = TableMetaData::UnionKey(Big32(row + 4), Big32(row + 8));
            const bool fresh = keyInts == 2
                                   ? IdIndex<std::uint64_t>::Insert(keySlots, table.keyCapacity, key, id)
                                   : IdIndex<UnionKey3>::Insert(key3Slots, table.keyCapacity,
                                                                UnionKey3{key, Big32(row + 12)}, id);
            if (!fresh)
            {
                rowId_ = id;
                Fail(TableErrorKind::DuplicateKey, row + 4, "");
            }
            ++keyCount;
        }
        rowId_.reset();
        tables_[i].idCount = idCount;
        tables_[i].keyCount = keyCount;
        return table.walkLast ? cursor : blockEnd;
    }
    // The first `count` rows of a table keyed by id alone, none of them walked, when they are sound:
    // the first right after the row offsets, each next one at least an id further on, all inside the
    // block and the blob, no id twice. Moves `cursor` past them. At the first doubt it clears the id map
    // again and answers false: the careful loop then reads the rows and names the fault.
    bool SoundRowsById(const Table& table, std::int32_t count, std::int32_t* idlist,
                       IdSlot<std::int32_t>* slots, std::int64_t& cursor) const
    {
        const std::int64_t start = table.offset;
        // The next table's block may claim to start past the blob's end (that table then fails).
        const std::int64_t blockEnd = std::min(table.blockEnd, size_);
        const std::int32_t offsetsAt = table.offsetsAt;
        std::int64_t next = cursor;
        bool sound = start + Big32(offsetsAt) == next;
        for (std::int32_t j = 0; j < count && sound; ++j)
        {
            const std::int64_t row = start + Big32(offsetsAt + 4 * j);
            sound = row >= next && row + 4 <= blockEnd;
            if (!sound)
            {
                break;
            }
            next = row + 4;
            const std::int32_t id = Big32(static_cast<std::int32_t>(row));
            sound =
                IdIndex<std::int32_t>::Insert(slots, table.idCapacity, id, static_cast<std::int32_t>(row));
            idlist[j] = id;
        }
        if (!sound)
        {
            std::memset(static_cast<void*>(slots), 0, table.idCapacity * sizeof(IdSlot<std::int32_t>));
            return false;
        }
        cursor = next;
        return true;
    }

    // Names the value of the row at `row` that does not fit before the blob's end: its column, the row
    // and what the decoder finds wrong with it.
    [[noreturn]] void FailRow(std::int64_t row, const std::uint8_t* types, const std::string_view* names,
                              std::int32_t fieldCount, bool keyed)
    {
        std::int64_t pos = row;
        std::int32_t i = 0;
        for (; i + 1 < fieldCount; ++i)
        {
            const std::int64_t next = CellEnd(data_, pos, size_, types[i]);
            if (next < 0)
            {
                break;
            }
            pos = next;
        }
        column_ = i < fieldCount ? names[i] : std::string_view();
        named_ = i < fieldCount;
        if (keyed && row + 4 <= size_)
        {
            rowId_ = Big32(static_cast<std::int32_t>(row));
        }
        // The decoder names what is wrong with the value and where.
        TableError why;
        why.offset = pos;
        why.detail = "the value does not fit in the blob";
        try
        {
            std::int32_t p = static_cast<std::int32_t>(pos);
            if (i < fieldCount)
            {
                ValueDecoder::ReadValue(bytes_, p, types[i]);
            }
        }
        catch (const TableException& e)
        {
            why = e.error();
        }
        Fail(why.kind, why.offset, std::move(why.detail));
    }

    // Refuses a read of `size` bytes at `pos` that would leave the blob, naming what it was.
    void Need(std::int32_t pos, std::int64_t size, const char* what) const
    {
        if (pos < 0 || pos + size > size_)
        {
            Fail(TableErrorKind::OutOfRange, pos,
                 std::string(what) + ": needs " + std::to_string(size) + " bytes, the blob holds " +
                     std::to_string(size_));
        }
    }

    std::int32_t Big32(std::int32_t at) const
    {
        const std::uint8_t* p = data_ + at;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 24 |
                                         static_cast<std::uint32_t>(p[1]) << 16 |
                                         static_cast<std::uint32_t>(p[2]) << 8 | p[3]);
    }

    std::int32_t Int(std::int32_t& pos, const char* what) const
    {
        Need(pos, 4, what);
        const std::int32_t v = Big32(pos);
        pos += 4;
        return v;
    }

    std::uint8_t Byte(std::int32_t& pos, const char* what) const
    {
        Need(pos, 1, what);
        return data_[pos++];
    }

    // A directory name at `pos`, checked against the blob's size, as every reader of the blob sees it: a
    // count below 1 is empty, bad UTF-8 is replaced.
    std::string_view Name(std::int32_t& pos, const char* what)
    {
        Need(pos, 2, what);
        const auto n = std::max<std::int16_t>(static_cast<std::int16_t>(data_[pos] << 8 | data_[pos + 1]), 0);
        Need(pos + 2, n, what);
        const std::string_view name = Checked(
            std::string_view(reinterpret_cast<const char*>(data_ + pos + 2), static_cast<std::size_t>(n)));
        pos += 2 + n;
        return name;
    }

    // `raw` itself when it is well-formed UTF-8, else a view of its replacement text.
    std::string_view Checked(std::string_view raw)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(raw.data());
        if (!AnyHighBit(bytes, raw.size()) || dm::core::Utf8::IsWellFormed(bytes, raw.size()))
        {
            return raw;
        }
        return *out_.replaced_.emplace_back(
            std::make_unique<std::string>(dm::core::Utf8::Sanitize(bytes, raw.size())));
    }

    // Field entries and row offsets of a sound blob take bytes of their own, so all tables together hold
    // no more of them than the blob has bytes. Table blocks that share bytes to multiply that work (and
    // the memory of the directory) are refused.
    void Spend(std::int64_t bytes, std::int64_t offset, const char* what, std::int32_t count)
    {
        budget_ -= bytes;
        if (budget_ < 0)
        {
            Fail(TableErrorKind::BadCount, offset,
                 std::string(what) + " " + std::to_string(count) +
                     ": the tables claim more entries than the blob holds");
        }
    }

    [[noreturn]] void Fail(TableErrorKind kind, std::int64_t offset, std::string detail) const
    {
        // Column names are checked as UTF-8 once their table's entries are read; one named before that
        // is spelled here as the readers would see it.
        const auto Spelled = [](std::string_view name)
        { return dm::core::Utf8::Sanitize(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()); };
        TableError error;
        error.kind = kind;
        error.table = named_table_ ? std::string(table_) : std::string();
        error.column = named_ ? Spelled(column_) : field_ >= 0 ? "field " + std::to_string(field_) : "";
        error.rowId = rowId_;
        error.offset = offset;
        error.detail = std::move(detail);
        throw TableException(std::move(error));
    }

    const FastBytesArray& bytes_;
    const std::uint8_t* data_;
    const std::int64_t size_;
    TableDirectory& out_;
    const bool walkRows_;
    std::vector<Table> tables_;  // in stored order
    std::size_t fieldsRead_ = 0;
    std::vector<std::string_view> spareNames_;  // of a table the build fails on
    TableDirectory::value_type scratch_;        // the entry of a table the build will fail on
    std::vector<WalkStep> steps_;               // of the table being read
    std::vector<std::int64_t> rowEnds_;         // of its rows
    std::string_view table_;                    // the table being read, once its name is known
    bool named_table_ = false;
    std::string_view column_;  // the field being read, once its name is known
    bool named_ = false;
    std::int32_t field_ = -1;  // its index, which names it before that
    std::optional<std::int32_t> rowId_;
    std::int64_t budget_ = size_;
};

TableDirectory TableDirectory::Build(const FastBytesArray& bytes, bool walkRows)
{
    TableDirectory directory;
    DirectoryBuilder(bytes, directory, walkRows).Build();
    return directory;
}

TableDirectory::const_iterator TableDirectory::find(std::string_view name) const
{
    const std::uint64_t prefix = NamePrefix(name);
    auto at = std::lower_bound(prefixes_.begin(), prefixes_.end(), prefix);
    for (; at != prefixes_.end() && *at == prefix; ++at)
    {
        const auto it = tables_.begin() + (at - prefixes_.begin());
        if (it->first == name)
        {
            return it;
        }
    }
    return tables_.end();
}

}  // namespace dm::tables
