/*
 * Implements a growable buffer with a read and a write index, whose objects can be recycled
 * through one pool shared by all threads. Allocate takes a buffer from the pool or creates one,
 * and Dispose puts it back or deletes it. Writes make room through Reserve and advance the write
 * index; checked reads go through CheckRead and advance the read index. The lock covers the pool's
 * list alone, not the contents of a buffer, so using one buffer from several threads needs outside
 * locking.
 */
#include "net/buffer/KcpByteBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace KcpProject
{
namespace
{

// Numbers are stored in the machine's order, which the platform's byte conversion takes to be this one.
static_assert(std::endian::native == std::endian::little, "KcpProject::ByteBuffer stores little-endian");

// The free buffers of every thread, guarded by its own lock.
struct Pool
{
    std::mutex lock;
    std::vector<ByteBuffer*> free;
};

// The first call creates the pool, and the language makes that initialization happen once even
// when threads race to it.
Pool& ThePool()
{
    // Never destroyed: buffers may be disposed by static destructors of other units.
    static Pool* const pool = new Pool;
    return *pool;
}

[[noreturn]] void OutOfRange(const char* what, std::int64_t index, std::int64_t width, std::int64_t limit)
{
    throw std::out_of_range(std::string("KcpProject::ByteBuffer ") + what + ": index " +
                            std::to_string(index) + " width " + std::to_string(width) + " limit " +
                            std::to_string(limit));
}

}  // namespace

ByteBuffer::ByteBuffer(int capacity, bool pooled)
    : buf_(static_cast<std::size_t>(std::max(capacity, 0))), isPool_(pooled)
{
}

ByteBuffer::Handle ByteBuffer::Allocate(int capacity, bool fromPool)
{
    if (fromPool)
    {
        Pool& pool = ThePool();
        std::lock_guard guard(pool.lock);
        if (!pool.free.empty())
        {
            // Takes the buffer returned last. It keeps the storage it had, so the requested
            // capacity has no effect on it; writes grow it when needed.
            ByteBuffer* buffer = pool.free.back();
            pool.free.pop_back();
            return Handle(buffer);
        }
    }
    // Reached for unpooled requests and when the pool is empty. Passing fromPool on marks the new
    // buffer, which lets Dispose keep it later.
    return Handle(new ByteBuffer(capacity, fromPool));
}

ByteBuffer::Handle ByteBuffer::Allocate(std::span<const std::uint8_t> bytes, bool fromPool)
{
    Handle buffer = Allocate(static_cast<int>(bytes.size()), fromPool);
    buffer->WriteBytes(bytes);
    return buffer;
}

int ByteBuffer::PoolCount()
{
    Pool& pool = ThePool();
    std::lock_guard guard(pool.lock);
    return static_cast<int>(pool.free.size());
}

int ByteBuffer::FixLength(int n)
{
    // Rounds up to a power of two: 5 gives 8, 8 stays 8, and zero or a negative number gives 1.
    return n <= 1 ? 1 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(n)));
}

// Ends the caller's use of the buffer, which must not be touched afterwards: it may already belong
// to another thread or be deleted.
void ByteBuffer::Dispose()
{
    if (isPool_)
    {
        // Cleared before it enters the list, because Allocate hands buffers out as they are. Once
        // it is listed and the lock is released, another thread can take it.
        Clear();
        Pool& pool = ThePool();
        std::lock_guard guard(pool.lock);
        if (static_cast<int>(pool.free.size()) < poolMaxCount)
        {
            pool.free.push_back(this);
            return;
        }
    }
    // Unpooled buffers end here, and so do pooled ones that find the pool full.
    delete this;
}

void ByteBuffer::Reserve(int needed)
{
    if (needed <= Capacity())
    {
        return;
    }
    // Doubles from the current length, or to the power of two that holds what is needed.
    int size = Capacity() == 0 ? 2 : 2 * FixLength(Capacity());
    // Doubling was not enough, so the size comes from the need: from capacity 8 with 20 needed, 16
    // is too small and the result is 2 * 32 = 64.
    if (size < needed)
    {
        size = 2 * FixLength(needed);
    }
    buf_.resize(static_cast<std::size_t>(size));
}

void ByteBuffer::CheckRead(int index, int width) const
{
    // The limit is the write index, not the capacity, so storage left over from earlier use cannot
    // be read. The sum is 64-bit to avoid overflow.
    if (index < 0 || width < 0 || static_cast<std::int64_t>(index) + width > writeIndex_)
    {
        OutOfRange("read", index, width, writeIndex_);
    }
}

ByteBuffer& ByteBuffer::WriteBytes(std::span<const std::uint8_t> bytes, int length)
{
    return WriteBytes(bytes, 0, length);
}

ByteBuffer& ByteBuffer::WriteBytes(std::span<const std::uint8_t> bytes, int start, int length)
{
    // Comes before the range test, so a zero or negative length is ignored whatever the start.
    if (length < 1)
    {
        return *this;
    }
    if (start < 0 || static_cast<std::int64_t>(start) + length > static_cast<std::int64_t>(bytes.size()))
    {
        OutOfRange("write source", start, length, static_cast<std::int64_t>(bytes.size()));
    }
    // Comes before the copy because growing may move the storage, and the destination pointer must
    // be taken from the new one.
    Reserve(writeIndex_ + length);
    std::memcpy(buf_.data() + writeIndex_, bytes.data() + start, static_cast<std::size_t>(length));
    writeIndex_ += length;
    return *this;
}

ByteBuffer& ByteBuffer::Write(ByteBuffer& other)
{
    const int n = other.ReadableBytes();
    WriteBytes(std::span(other.buf_.data() + other.readIndex_, static_cast<std::size_t>(n)));
    // The other buffer is consumed only after its bytes have been appended.
    other.readIndex_ += n;
    return *this;
}

ByteBuffer& ByteBuffer::WriteValue(std::int64_t value, DataType type)
{
    switch (type)
    {
        case DataType::BYTE:
            // The casts keep the low bits only: 300 written as BYTE is stored as 44.
            return WriteByte(static_cast<std::uint8_t>(value));
        case DataType::SHORT:
            return WriteShort(static_cast<std::int16_t>(value));
        case DataType::INT:
            return WriteInt(static_cast<std::int32_t>(value));
        case DataType::LONG:
            return WriteLong(value);
    }
    // A type outside the four cases writes nothing; ReadValue likewise returns 0 and does not move
    // the read index.
    return *this;
}

std::int64_t ByteBuffer::ReadValue(DataType type)
{
    switch (type)
    {
        case DataType::BYTE:
            return ReadByte();
        case DataType::SHORT:
            return ReadShort();
        case DataType::INT:
            return ReadInt();
        case DataType::LONG:
            return ReadLong();
    }
    return 0;
}

ByteBuffer& ByteBuffer::WriteUTF8String(std::string_view text, DataType type)
{
    std::size_t length = text.size();
    if (type == DataType::BYTE || type == DataType::SHORT)
    {
        // Text too long for the prefix is cut, counted in bytes and not characters: 300 bytes as
        // BYTE become the prefix 255 and the first 255 bytes.
        length = std::min<std::size_t>(length, type == DataType::BYTE ? 255 : 32767);
        WriteValue(static_cast<std::int64_t>(length), type);
    }
    else
    {
        // LONG also lands here and gets a 4-byte prefix; ReadUTF8String makes the same choice, so
        // the two must change together.
        WriteInt(static_cast<std::int32_t>(
            std::min<std::size_t>(length, std::numeric_limits<std::int32_t>::max())));
    }
    return WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), length));
}

std::string ByteBuffer::ReadUTF8String(int length)
{
    CheckRead(readIndex_, length);
    std::string text(reinterpret_cast<const char*>(buf_.data()) + readIndex_,
                     static_cast<std::size_t>(length));
    readIndex_ += length;
    return text;
}

std::string ByteBuffer::ReadUTF8String(DataType type)
{
    const int at = readIndex_;
    const std::int64_t length = type == DataType::BYTE    ? ReadByte()
                                : type == DataType::SHORT ? ReadUshort()
                                                          : ReadInt();
    // Tested here, while the start of the prefix is still known. A prefix of 10 with 4 bytes left
    // puts the read index back before the prefix, then throws, so the string can be tried again
    // once more data has arrived.
    if (length < 0 || length > ReadableBytes())
    {
        readIndex_ = at;
        OutOfRange("string length", at, length, writeIndex_);
    }
    return ReadUTF8String(static_cast<int>(length));
}

std::vector<std::uint8_t> ByteBuffer::ReadBytes(int length)
{
    // A negative length gives an empty vector here, and CheckRead then throws for it.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(length, 0)));
    ReadBytes(out, 0, length);
    return out;
}

void ByteBuffer::ReadBytes(std::span<std::uint8_t> out)
{
    ReadBytes(out, 0, static_cast<int>(out.size()));
}

void ByteBuffer::ReadBytes(std::span<std::uint8_t> out, int start, int length)
{
    // Both ranges are checked before the copy, so a refused read changes neither the destination
    // nor the read index.
    CheckRead(readIndex_, length);
    if (start < 0 || static_cast<std::int64_t>(start) + length > static_cast<std::int64_t>(out.size()))
    {
        OutOfRange("read destination", start, length, static_cast<std::int64_t>(out.size()));
    }
    std::memcpy(out.data() + start, buf_.data() + readIndex_, static_cast<std::size_t>(length));
    readIndex_ += length;
}

int ByteBuffer::Get(std::span<std::uint8_t> out) const
{
    // Copies what is there or what fits, whichever is less, and never throws for a shortage; the
    // caller must look at the returned count. Read does the same and then advances.
    const int n = std::min(ReadableBytes(), static_cast<int>(out.size()));
    std::memcpy(out.data(), buf_.data() + readIndex_, static_cast<std::size_t>(n));
    return n;
}

int ByteBuffer::Read(std::span<std::uint8_t> out)
{
    const int n = Get(out);
    readIndex_ += n;
    return n;
}

void ByteBuffer::DiscardReadBytes()
{
    const int n = ReadableBytes();
    if (readIndex_ > 0 && n > 0)
    {
        // Old and new places can overlap, which memmove allows. With nothing unread the move is
        // skipped and both indexes simply go to 0.
        std::memmove(buf_.data(), buf_.data() + readIndex_, static_cast<std::size_t>(n));
    }
    readIndex_ = 0;
    writeIndex_ = n;
}

void ByteBuffer::EnsureWritableBytes(int n)
{
    if (WritableBytes() >= n)
    {
        return;
    }
    // Moving the unread bytes to the front gains readIndex_ bytes at the end. With 3 writable,
    // readIndex_ at 10 and 8 wanted, 13 become writable without growing.
    if (readIndex_ >= n)
    {
        DiscardReadBytes();
        return;
    }
    buf_.resize(buf_.size() + static_cast<std::size_t>(n));
}

void ByteBuffer::Clear()
{
    // Resets positions and marks only; the storage keeps its size for the next use.
    readIndex_ = writeIndex_ = markReadIndex_ = markWirteIndex_ = 0;
}

ByteBuffer::Handle ByteBuffer::Copy() const
{
    // Takes just the unread bytes, so the new buffer starts reading at its own beginning.
    return Allocate(std::span(buf_.data() + readIndex_, static_cast<std::size_t>(ReadableBytes())), false);
}

ByteBuffer::Handle ByteBuffer::Clone() const
{
    // Unlike Copy, this duplicates the whole storage with its positions and marks. The clone is
    // unpooled even if this buffer is pooled, so Dispose deletes it.
    Handle copy(new ByteBuffer(0, false));
    copy->buf_ = buf_;
    copy->readIndex_ = readIndex_;
    copy->writeIndex_ = writeIndex_;
    copy->markReadIndex_ = markReadIndex_;
    copy->markWirteIndex_ = markWirteIndex_;
    return copy;
}

void ByteBuffer::ForEach(const std::function<void(std::uint8_t)>& visit) const
{
    // Visits the unread bytes in order without consuming them.
    for (int i = readIndex_; i < writeIndex_; ++i)
    {
        visit(buf_[static_cast<std::size_t>(i)]);
    }
}

std::vector<std::uint8_t> ByteBuffer::ToArray() const
{
    return {buf_.begin() + readIndex_, buf_.begin() + writeIndex_};
}

}  // namespace KcpProject
