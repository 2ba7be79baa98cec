#pragma once

#include "tables/blob/BlobStore.h"
#include "tables/blob/TableError.h"
#include "tables/blob/TableValue.h"
#include "tables/blob/ValueDecoder.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dm::tables
{

/// What the records' texts view, kept for the run as the records are: each blob a record was filled from
/// (a later load replaces the store's blob, not the bytes earlier records view) and the repaired copy of
/// a text that is not well-formed UTF-8. Thread-safe.
class TextKeep
{
public:
    /// Keeps the buffer for the run; a buffer already kept costs one compare.
    static void Blob(const Ostrel::Tool::FastBytesArray::Buffer& buffer)
    {
        if (buffer && last_.load(std::memory_order_acquire) != buffer.get()) [[unlikely]]
        {
            std::lock_guard guard(Lock());
            Kept().blobs.push_back(buffer);
            // A kept buffer is never freed, so no other buffer can come to have its address.
            last_.store(buffer.get(), std::memory_order_release);
        }
    }

    /// A view of `text` for the run.
    static std::string_view Text(std::string text)
    {
        std::lock_guard guard(Lock());
        return Kept().texts.emplace_back(std::move(text));
    }

private:
    struct Store
    {
        std::vector<Ostrel::Tool::FastBytesArray::Buffer> blobs;
        std::deque<std::string> texts;  // a deque: an added text moves none of the others
    };
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    // Never freed: the records that view it are not either (RecordCache).
    static Store& Kept()
    {
        static Store& kept = *new Store;
        return kept;
    }
    static inline std::atomic<const void*> last_{nullptr};
};

/// One member of a record that a column of the same name fills.
template <class Rec>
struct MemberSlot
{
    std::string_view name;
    void (*assign)(Rec&, TableValue&&);
    /// Decodes the cell at `pos` straight into the member when the column's type code is the member's own
    /// (no TableValue made, moved and destroyed on the way); false, having read nothing, for any other.
    bool (*read)(Rec&, const ValueDecoder::Bytes&, std::int32_t& pos, int code) = nullptr;
};

/// Which member each column of a table fills (-1: none), resolved once per loaded directory.
struct ColumnBinding
{
    const BlobStore* store = nullptr;
    std::uint64_t generation = 0;
    const TableMetaData* meta = nullptr;
    std::vector<std::int32_t> member;
};

/// Stores a decoded cell in a member. A cell of another type than the member's (a blob made against
/// another schema) leaves the member at its empty value rather than guessing a conversion.
template <class T>
void AssignValue(T& slot, TableValue&& value)
{
    if (auto* held = std::get_if<T>(&value))
    {
        slot = std::move(*held);
    }
    else
    {
        slot = T{};
    }
}

inline void AssignValue(std::string_view& slot, TableValue&& value)
{
    auto* held = std::get_if<std::string>(&value);
    slot = held == nullptr || held->empty() ? std::string_view() : TextKeep::Text(std::move(*held));
}

inline void AssignValue(std::optional<Table::Timestamp>& slot, TableValue&& value)
{
    if (auto* held = std::get_if<Table::Timestamp>(&value))
    {
        slot = std::move(*held);
    }
    else
    {
        slot.reset();
    }
}

/// The type code whose cell a member of type T holds (the TableValue alternative of that type).
template <class T, std::size_t I = 1>
constexpr int CodeOf()
{
    if constexpr (I == std::variant_size_v<TableValue>)
    {
        return 0;
    }
    else if constexpr (std::is_same_v<std::variant_alternative_t<I, TableValue>, T>)
    {
        return static_cast<int>(I);
    }
    else
    {
        return CodeOf<T, I + 1>();
    }
}

/// Decodes a cell of type `code` at `pos` into `slot` when that is the slot's own type.
template <class T>
bool ReadInto(T& slot, const ValueDecoder::Bytes& bytes, std::int32_t& pos, int code)
{
    constexpr int kCode = CodeOf<T>();
    static_assert(kCode != 0, "a record member holds one of the table value types");
    if (code != kCode)
    {
        return false;
    }
    slot = ValueDecoder::Read<static_cast<TypeCode>(kCode)>(bytes, pos);
    return true;
}

inline bool ReadInto(std::string& slot, const ValueDecoder::Bytes& bytes, std::int32_t& pos, int code)
{
    if (code != static_cast<int>(TypeCode::String))
    {
        return false;
    }
    ValueDecoder::ReadUTFInto(bytes, pos, slot);
    return true;
}

/// A text views the blob, which is then kept; only a text that is not well-formed UTF-8 is copied, repaired.
inline bool ReadInto(std::string_view& slot, const ValueDecoder::Bytes& bytes, std::int32_t& pos, int code)
{
    if (code != static_cast<int>(TypeCode::String))
    {
        return false;
    }
    if (!ValueDecoder::ReadUTFView(bytes, pos, slot)) [[unlikely]]
    {
        slot = TextKeep::Text(ValueDecoder::ReadUTF(bytes, pos));
    }
    else if (!slot.empty())
    {
        TextKeep::Blob(bytes.bytes);
    }
    return true;
}

inline bool ReadInto(std::optional<Table::Timestamp>& slot, const ValueDecoder::Bytes& bytes,
                     std::int32_t& pos, int code)
{
    if (code != static_cast<int>(TypeCode::Timestamp))
    {
        return false;
    }
    slot = ValueDecoder::ReadTimestamp(bytes, pos);
    return true;
}

template <class M>
struct MemberOf;

template <class C, class T>
struct MemberOf<T C::*>
{
    using Record = C;
};

/// The slot of the member `Member`, filled from the column `name`.
template <auto Member>
constexpr MemberSlot<typename MemberOf<decltype(Member)>::Record> Slot(std::string_view name)
{
    using Rec = typename MemberOf<decltype(Member)>::Record;
    return {name, [](Rec& r, TableValue&& v) { AssignValue(r.*Member, std::move(v)); },
            [](Rec& r, const ValueDecoder::Bytes& bytes, std::int32_t& pos, int code)
            { return ReadInto(r.*Member, bytes, pos, code); }};
}

/// The next cell, of column `i`; a cell that does not decode throws naming the table and the column.
inline TableValue ReadColumn(BlobStore& store, std::string_view table, const TableMetaData& meta,
                             std::size_t i)
{
    try
    {
        return store.ReadObject(meta.types[i]);
    }
    catch (const TableException& e)
    {
        TableError error = e.error();
        error.table = std::string(table);
        error.column = meta.fields[i];
        throw TableException(std::move(error));
    }
}

/// Reads the row at `pos` column by column and stores each cell in the member of its exact name; a column
/// without a member is read and dropped, so the cursor walks the whole row. A cell that does not decode
/// throws TableException naming the table, the column and the offset; `rec` may then be partly filled.
template <class Rec, std::size_t N>
void FillByName(Rec& rec, BlobStore& store, std::string_view table, std::int32_t pos,
                const std::array<MemberSlot<Rec>, N>& slots, ColumnBinding& binding)
{
    // A binding is one table's, and a table's directory entry stays where it is until the next load.
    const bool bound = binding.store == &store && binding.generation == store.Generation();
    const TableMetaData& meta = bound ? *binding.meta : store.GetTableMetaData(table);
    if (!bound)
    {
        binding.member.assign(meta.fields.size(), -1);
        // The columns mostly come in the members' order: each is tried first against the slot after
        // the last one bound, and only a column out of that order is looked up. A scan of the slots is
        // quickest for the usual few dozen; the constants' hundreds are hashed, once, if ever needed
        // (emplace keeps a name's first slot).
        std::unordered_map<std::string_view, std::int32_t> slotOf;
        const auto lookUp = [&](std::string_view field) -> std::int32_t
        {
            if constexpr (N > 64)
            {
                if (slotOf.empty())
                {
                    slotOf.reserve(N);
                    for (std::size_t m = 0; m < N; ++m)
                    {
                        slotOf.emplace(slots[m].name, static_cast<std::int32_t>(m));
                    }
                }
                const auto it = slotOf.find(field);
                return it == slotOf.end() ? -1 : it->second;
            }
            else
            {
                for (std::size_t m = 0; m < N; ++m)
                {
                    if (slots[m].name == field)
                    {
                        return static_cast<std::int32_t>(m);
                    }
                }
                return -1;
            }
        };
        std::size_t next = 0;
        for (std::size_t i = 0; i < meta.fields.size(); ++i)
        {
            const std::string_view field = meta.fields[i];
            const std::int32_t m =
                next < N && slots[next].name == field ? static_cast<std::int32_t>(next) : lookUp(field);
            binding.member[i] = m;
            if (m >= 0)
            {
                next = static_cast<std::size_t>(m) + 1;
            }
        }
        binding.store = &store;
        binding.generation = store.Generation();
        binding.meta = &meta;
    }
    store.SetReadStartPos(pos);
    const ValueDecoder::Bytes& bytes = store.Bytes();
    std::int32_t& cursor = store.Cursor();
    std::size_t i = 0;
    try
    {
        for (; i < meta.fields.size(); ++i)
        {
            const int code = meta.types[i];
            const std::int32_t m = binding.member[i];
            if (m < 0)
            {
                store.ReadObject(code);
                continue;
            }
            const MemberSlot<Rec>& slot = slots[static_cast<std::size_t>(m)];
            if (slot.read == nullptr || !slot.read(rec, bytes, cursor, code))
            {
                slot.assign(rec, store.ReadObject(code));
            }
        }
    }
    catch (const TableException& e)
    {
        TableError error = e.error();
        error.table = std::string(table);
        error.column = meta.fields[i];
        throw TableException(std::move(error));
    }
}

/// Fills a holder of constants from the row `rowId` of `table`. The fill runs on a copy, so a missing table
/// or row, or a row that does not decode, leaves `values` exactly as it was and returns the error.
template <class Values, std::size_t N>
TableStatus FillConstants(Values& values, BlobStore& store, std::string_view table, std::int32_t rowId,
                          const std::array<MemberSlot<Values>, N>& slots, ColumnBinding& binding)
{
    try
    {
        const std::int32_t pos = store.GetReadStartPos(table, rowId);
        if (pos < 0)
        {
            TableError error;
            error.kind = TableErrorKind::MissingRow;
            error.table = std::string(table);
            error.rowId = rowId;
            error.detail = "the constants row is missing";
            return {std::move(error)};
        }
        Values staged = values;
        FillByName(staged, store, table, pos, slots, binding);
        values = std::move(staged);
        return {};
    }
    catch (const TableException& e)
    {
        TableError error = e.error();
        error.rowId = rowId;
        return {std::move(error)};
    }
}

}  // namespace dm::tables
