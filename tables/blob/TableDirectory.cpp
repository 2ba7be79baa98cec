#include "tables/blob/TableDirectory.h"

#include "core/storage/Utf8.h"

#include "tables/blob/TableError.h"
#include "tables/blob/TableValue.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>

namespace dm::tables
{

using Ostrel::Tool::FastBytesArray;

namespace
{

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether any of the n bytes has its top bit set, eight at a time: plain ASCII needs no closer look.
bool AnyHighBit(const std::uint8_t* bytes, std::size_t n)
{
    std::uint64_t high = 0;
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8)
    {
        std::uint64_t word;
        std::memcpy(&word, bytes + k, sizeof word);
        high |= word;
    }
    for (; k < n; ++k)
    {
        high |= bytes[k];
    }
    return (high & kHighBits) != 0;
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
    DirectoryBuilder(const FastBytesArray& bytes, TableDirectory& out)
        : data_(bytes.bytes ? bytes.bytes->data() : nullptr), size_(bytes.BytesAvailable()), out_(out)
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
        pending_.resize(static_cast<std::size_t>(count));
        for (Pending& table : pending_)
        {
            table.offset = Int(pos, "table offset");
        }
        for (Pending& table : pending_)
        {
            table.name = Name(pos, "table name");
        }
        // Name order, and which names repeat an earlier one: the first repeat in stored order fails once
        // the tables before it are read, as with a map filled in stored order.
        std::vector<std::uint32_t> order(pending_.size());
        std::iota(order.begin(), order.end(), 0u);
        for (Pending& table : pending_)
        {
            table.prefix = TableDirectory::NamePrefix(table.name);
        }
        std::sort(order.begin(), order.end(),
                  [this](std::uint32_t a, std::uint32_t b)
                  {
                      const Pending& x = pending_[a];
                      const Pending& y = pending_[b];
                      if (x.prefix != y.prefix)
                      {
                          return x.prefix < y.prefix;
                      }
                      const auto byName = x.name <=> y.name;
                      return byName != 0 ? byName < 0 : a < b;
                  });
        for (std::size_t k = 1; k < order.size(); ++k)
        {
            pending_[order[k]].repeat = pending_[order[k - 1]].name == pending_[order[k]].name;
        }
        // Tables are read in stored order, so memory grows only with the tables actually read.
        std::vector<Built> built;
        built.reserve(Reserve());
        for (std::size_t i = 0; i < pending_.size(); ++i)
        {
            const Pending& table = pending_[i];
            table_ = table.name;
            named_table_ = true;
            if (table.repeat)
            {
                Fail(TableErrorKind::DuplicateName, table.offset, "");
            }
            Built& entry = built.emplace_back();
            entry.table.first = table.name;
            ReadTable(table.offset, static_cast<std::int32_t>(4 + 4 * i), entry.table.second, entry.parts);
        }
        // The shared arrays are whole: point every entry at its part, in name order.
        out_.tables_.reserve(built.size());
        out_.prefixes_.reserve(built.size());
        for (const std::uint32_t i : order)
        {
            out_.prefixes_.push_back(pending_[i].prefix);
            Built& entry = built[i];
            const Parts& parts = entry.parts;
            TableMetaData& meta = entry.table.second;
            meta.fields = std::span(out_.fields_).subspan(parts.fieldsAt, parts.fieldCount);
            meta.types = std::span(out_.types_).subspan(parts.fieldsAt, parts.fieldCount);
            meta.idlist = std::span(out_.idlist_).subspan(parts.rowsAt, parts.rowCount);
            meta.ids = IdIndex<std::int32_t>(out_.idSlots_.data() + parts.idSlotsAt, parts.idCapacity,
                                             parts.idCount);
            meta.union2keys = IdIndex<std::uint64_t>(out_.keySlots_.data() + parts.keySlotsAt,
                                                     parts.keyCapacity, parts.keyCount);
            out_.tables_.push_back(std::move(entry.table));
        }
    }

private:
    struct Pending
    {
        std::int32_t offset = 0;
        std::string_view name;
        std::uint64_t prefix = 0;
        bool repeat = false;
    };

    // Where a table's parts lie in the shared arrays, which may still grow while tables are read.
    struct Parts
    {
        std::size_t fieldsAt = 0;
        std::size_t fieldCount = 0;
        std::size_t rowsAt = 0;
        std::size_t rowCount = 0;
        std::size_t idSlotsAt = 0;
        std::size_t idCapacity = 0;
        std::size_t idCount = 0;
        std::size_t keySlotsAt = 0;
        std::size_t keyCapacity = 0;
        std::size_t keyCount = 0;
    };

    struct Built
    {
        TableDirectory::value_type table;
        Parts parts;
    };

    // Key kinds with an id map, and how many ints their union key takes.
    static int KeyInts(std::int32_t kind) { return kind == 2 ? 2 : kind == 3 ? 3 : 0; }
    static bool Keyed(std::int32_t kind) { return kind == 0 || KeyInts(kind) != 0; }

    // Sizes the column arrays from the tables' field counts, and gives the number of tables it read one
    // from. Exact for a sound blob; for a damaged one it stops where the build will fail, and never
    // claims more entries than the blob's bytes can hold. The row arrays grow as tables are read: their
    // counts lie behind the columns, and a walk to them costs as much as reading the columns.
    std::size_t Reserve()
    {
        std::size_t tables = 0;
        std::size_t fields = 0;
        std::int64_t budget = size_;
        for (const Pending& table : pending_)
        {
            if (table.repeat || table.offset < 0 || static_cast<std::int64_t>(table.offset) + 8 > size_)
            {
                break;
            }
            const std::int64_t fieldCount = Big32(table.offset + 4);
            budget -= fieldCount * 3;
            if (fieldCount < 0 || budget < 0)
            {
                break;
            }
            ++tables;
            fields += static_cast<std::size_t>(fieldCount);
        }
        out_.fields_.reserve(fields);
        out_.types_.reserve(fields);
        // A first guess at the rows, bounded by the blob's size (a row of the sample content takes some
        // 100 bytes), saves most of the row arrays' growing; they grow past it as they must.
        const auto rows = static_cast<std::size_t>(size_ / 64);
        out_.idlist_.reserve(rows);
        out_.idSlots_.reserve(rows * 4);
        out_.keySlots_.reserve(rows);
        return tables;
    }

    // `entry` is where the directory holds the table's offset, which an error names.
    void ReadTable(std::int32_t start, std::int32_t entry, TableMetaData& meta, Parts& parts)
    {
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
        parts.fieldsAt = out_.fields_.size();
        parts.fieldCount = static_cast<std::size_t>(fieldCount);
        out_.fields_.resize(parts.fieldsAt + parts.fieldCount);
        out_.types_.resize(parts.fieldsAt + parts.fieldCount);
        std::string_view* names = out_.fields_.data() + parts.fieldsAt;
        std::uint8_t* types = out_.types_.data() + parts.fieldsAt;
        const std::int32_t entriesAt = pos;
        // Sound entries in a tight loop; the first one that does not fit or has an unknown type code is
        // read again below, where it fails naming what it was reading.
        std::int32_t sound = 0;
        for (; sound < fieldCount; ++sound)
        {
            if (pos + 2 > size_)
            {
                break;
            }
            const std::int32_t n =
                std::max<std::int16_t>(static_cast<std::int16_t>(data_[pos] << 8 | data_[pos + 1]), 0);
            if (pos + 3 + static_cast<std::int64_t>(n) > size_)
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
        const std::int32_t offsetsAt = pos;
        pos += rowCount * 4;
        meta.unionkeytype = Byte(pos, "key kind");
        parts.rowsAt = out_.idlist_.size();
        parts.rowCount = static_cast<std::size_t>(rowCount);
        out_.idlist_.resize(parts.rowsAt + parts.rowCount);
        std::int32_t* idlist = out_.idlist_.data() + parts.rowsAt;
        const int keyInts = KeyInts(meta.unionkeytype);
        const bool keyed = Keyed(meta.unionkeytype);
        IdSlot<std::int32_t>* idSlots = nullptr;
        IdSlot<std::uint64_t>* keySlots = nullptr;
        if (keyed)
        {
            parts.idSlotsAt = out_.idSlots_.size();
            parts.idCapacity = IdIndex<std::int32_t>::CapacityFor(parts.rowCount);
            out_.idSlots_.resize(parts.idSlotsAt + parts.idCapacity);
            idSlots = out_.idSlots_.data() + parts.idSlotsAt;
            if (keyInts == 2)
            {
                parts.keySlotsAt = out_.keySlots_.size();
                parts.keyCapacity = IdIndex<std::uint64_t>::CapacityFor(parts.rowCount);
                out_.keySlots_.resize(parts.keySlotsAt + parts.keyCapacity);
                keySlots = out_.keySlots_.data() + parts.keySlotsAt;
            }
        }
        for (std::int32_t j = 0; j < rowCount; ++j)
        {
            const std::int32_t at = offsetsAt + 4 * j;
            const std::int64_t absolute = static_cast<std::int64_t>(start) + Big32(at);
            if (absolute < 0 || absolute + 4 > size_)
            {
                Fail(TableErrorKind::BadOffset, at, "row offset leads to " + std::to_string(absolute));
            }
            if (!keyed)
            {
                continue;  // another key kind has no id map: ids stay empty, the id list holds zeros
            }
            const auto row = static_cast<std::int32_t>(absolute);
            std::int32_t cell = row;
            const std::int32_t id = Int(cell, "row id");
            rowId_ = id;
            if (!IdIndex<std::int32_t>::Insert(idSlots, parts.idCapacity, id, row))
            {
                Fail(TableErrorKind::DuplicateId, row, "");
            }
            ++parts.idCount;
            idlist[j] = id;
            if (keyInts == 0)
            {
                continue;
            }
            const std::int32_t k1 = Int(cell, "union key");
            const std::int32_t k2 = Int(cell, "union key");
            const std::uint64_t key = TableMetaData::UnionKey(k1, k2);
            bool fresh = true;
            if (keyInts == 2)
            {
                fresh = IdIndex<std::uint64_t>::Insert(keySlots, parts.keyCapacity, key, id);
                parts.keyCount += fresh ? 1 : 0;
            }
            else
            {
                const std::int32_t k3 = Int(cell, "union key");
                fresh = meta.union3keys[key].emplace(k3, id).second;
            }
            if (!fresh)
            {
                Fail(TableErrorKind::DuplicateKey, row + 4, "");
            }
        }
        rowId_.reset();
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

    const std::uint8_t* data_;
    const std::int64_t size_;
    TableDirectory& out_;
    std::vector<Pending> pending_;
    std::string_view table_;  // the table being read, once its name is known
    bool named_table_ = false;
    std::string_view column_;  // the field being read, once its name is known
    bool named_ = false;
    std::int32_t field_ = -1;  // its index, which names it before that
    std::optional<std::int32_t> rowId_;
    std::int64_t budget_ = size_;
};

TableDirectory TableDirectory::Build(const FastBytesArray& bytes)
{
    TableDirectory directory;
    DirectoryBuilder(bytes, directory).Build();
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
