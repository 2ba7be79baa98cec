#pragma once

#include "core/storage/FastBytesArray.h"

#include "tables/blob/TableMetaData.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dm::tables
{

/// The directory of one blob: its tables in name order, each with its columns, row positions and key
/// maps. All tables share a few arrays the directory owns, so building one costs a handful of
/// allocations whatever the table count, and so does freeing it. Entries view those arrays and the blob,
/// so a directory moves but is never copied. Reads as the name-ordered map it replaces: begin/end, find,
/// contains, size, empty, with entries of (name, TableMetaData).
class TableDirectory
{
public:
    using value_type = std::pair<std::string_view, TableMetaData>;
    using const_iterator = std::vector<value_type>::const_iterator;

    TableDirectory() = default;
    TableDirectory(TableDirectory&&) noexcept = default;
    TableDirectory& operator=(TableDirectory&&) noexcept = default;
    TableDirectory(const TableDirectory&) = delete;
    TableDirectory& operator=(const TableDirectory&) = delete;

    /// The directory of `bytes`, whose names it views: they must outlive it and stay in place. Every
    /// count and offset is checked against the blob's size, and the layout: the first table block
    /// follows the names and each next one lies after it; a table's first row starts right after its
    /// row offsets and the others follow in order inside its block; the last table's last row decodes
    /// to the blob's end. With `walkRows` every row is walked (without keeping anything) and must end
    /// where the next begins, so no read of a row can fail afterwards. A failure throws TableException
    /// naming the table, the column or row and the byte offset.
    static TableDirectory Build(const Ostrel::Tool::FastBytesArray& bytes, bool walkRows = false);

    const_iterator begin() const { return tables_.begin(); }
    const_iterator end() const { return tables_.end(); }
    std::size_t size() const { return tables_.size(); }
    bool empty() const { return tables_.empty(); }
    const_iterator find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != end(); }

private:
    friend class DirectoryBuilder;

    // The first eight bytes of a name as one number, which orders as the bytes do: searches and the
    // sort compare these before whole names.
    static std::uint64_t NamePrefix(std::string_view name);

    std::vector<value_type> tables_;
    std::vector<std::uint64_t> prefixes_;  // of the names, parallel to tables_
    // The column names of all tables, made without setting them: each is written once as its entry is
    // read, and nothing reads one before.
    struct RawDelete
    {
        void operator()(std::string_view* names) const { ::operator delete(names); }
    };
    std::unique_ptr<std::string_view[], RawDelete> fields_;
    std::size_t fieldCapacity_ = 0;
    std::vector<std::uint8_t> types_;
    std::vector<std::int32_t> idlist_;
    // Key slots, made zeroed (unused) with one memset rather than one slot at a time.
    template <class Slot>
    class Slots
    {
    public:
        void Make(std::size_t count)
        {
            data_ = count == 0 ? nullptr : std::make_unique_for_overwrite<Slot[]>(count);
            if (count != 0)
            {
                std::memset(static_cast<void*>(data_.get()), 0, count * sizeof(Slot));
            }
        }
        Slot* data() const { return data_.get(); }

    private:
        std::unique_ptr<Slot[]> data_;
    };
    Slots<IdSlot<std::int32_t>> idSlots_;
    Slots<IdSlot<std::uint64_t>> keySlots_;
    Slots<IdSlot<UnionKey3>> key3Slots_;
    // Replacement texts of the names that are not well-formed UTF-8; the other names view the blob
    // itself. Held by pointer, so the texts never move while names view them.
    std::vector<std::unique_ptr<std::string>> replaced_;
};

}  // namespace dm::tables
