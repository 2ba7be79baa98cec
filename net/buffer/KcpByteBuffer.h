#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KcpProject
{

/// The payload of one KCP segment: a growable byte array with read and write positions, numbers
/// little-endian, taken from and given back to a pool shared by all threads (at most poolMaxCount wait
/// there), so steady traffic allocates nothing. A buffer itself is used by one thread at a time.
/// Reads past the written bytes, and writes or reads with a negative length, throw std::out_of_range.
class ByteBuffer
{
public:
    /// The width of a length prefix or value.
    enum class DataType : std::uint8_t
    {
        BYTE = 1,
        SHORT = 2,
        INT = 3,
        LONG = 4,
    };

    struct Disposer
    {
        void operator()(ByteBuffer* buffer) const { buffer->Dispose(); }
    };
    /// A buffer that goes back to the pool (or away) when the handle drops it.
    using Handle = std::unique_ptr<ByteBuffer, Disposer>;

    static constexpr int poolMaxCount = 200;

    /// A buffer of at least `capacity` bytes; from the pool when asked and one is free (with whatever
    /// capacity it had), else a new one.
    static Handle Allocate(int capacity, bool fromPool);
    /// A buffer holding a copy of the bytes.
    static Handle Allocate(std::span<const std::uint8_t> bytes, bool fromPool);
    /// Free buffers waiting in the pool.
    static int PoolCount();
    /// The smallest power of two not below n; 1 for n = 0.
    static int FixLength(int n);

    // Writes grow the array as needed and advance the write position.
    ByteBuffer& WriteBytes(std::span<const std::uint8_t> bytes)
    {
        // Inline when the room is there, as it is for a pooled payload: every segment passes here.
        if (!bytes.empty() && writeIndex_ + bytes.size() <= buf_.size())
        {
            std::memcpy(buf_.data() + writeIndex_, bytes.data(), bytes.size());
            writeIndex_ += static_cast<int>(bytes.size());
            return *this;
        }
        return WriteBytes(bytes, 0, static_cast<int>(bytes.size()));
    }
    ByteBuffer& WriteBytes(std::span<const std::uint8_t> bytes, int length);
    /// A length below 1 writes nothing.
    ByteBuffer& WriteBytes(std::span<const std::uint8_t> bytes, int start, int length);
    /// The other buffer's readable bytes; its read position advances past them.
    ByteBuffer& Write(ByteBuffer& other);
    ByteBuffer& WriteByte(std::uint8_t value) { return Put(value); }
    ByteBuffer& WriteShort(std::int16_t value) { return Put(value); }
    ByteBuffer& WriteUshort(std::uint16_t value) { return Put(value); }
    ByteBuffer& WriteInt(std::int32_t value) { return Put(value); }
    ByteBuffer& WriteUint(std::uint32_t value) { return Put(value); }
    ByteBuffer& WriteLong(std::int64_t value) { return Put(value); }
    ByteBuffer& WriteUlong(std::uint64_t value) { return Put(value); }
    ByteBuffer& WriteFloat(float value) { return Put(value); }
    ByteBuffer& WriteDouble(double value) { return Put(value); }
    ByteBuffer& WriteChar(char16_t value) { return Put(value); }
    ByteBuffer& WriteBoolean(bool value) { return Put(static_cast<std::uint8_t>(value ? 1 : 0)); }
    /// The low bytes of value, as many as the type names.
    ByteBuffer& WriteValue(std::int64_t value, DataType type);
    /// UTF-8 after a length prefix of that type; with BYTE or SHORT a text longer than 255 or 32767
    /// bytes is cut to that many bytes (the prefix holds the count written).
    ByteBuffer& WriteUTF8String(std::string_view text, DataType type);
    ByteBuffer& WriteUTF(std::string_view text) { return WriteUTF8String(text, DataType::SHORT); }

    // Sequential reads advance the read position.
    std::uint8_t ReadByte() { return Take<std::uint8_t>(); }
    std::int16_t ReadShort() { return Take<std::int16_t>(); }
    std::uint16_t ReadUshort() { return Take<std::uint16_t>(); }
    std::int32_t ReadInt() { return Take<std::int32_t>(); }
    std::uint32_t ReadUint() { return Take<std::uint32_t>(); }
    std::int64_t ReadLong() { return Take<std::int64_t>(); }
    std::uint64_t ReadUlong() { return Take<std::uint64_t>(); }
    float ReadFloat() { return Take<float>(); }
    double ReadDouble() { return Take<double>(); }
    char16_t ReadChar() { return Take<char16_t>(); }
    bool ReadBoolean() { return Take<std::uint8_t>() != 0; }
    std::vector<std::uint8_t> ReadBytes(int length);
    /// Fills `out` whole.
    void ReadBytes(std::span<std::uint8_t> out);
    /// `length` bytes into `out` at `start`.
    void ReadBytes(std::span<std::uint8_t> out, int start, int length);
    /// A value of the width the type names, sign-extended.
    std::int64_t ReadValue(DataType type);
    std::string ReadUTF8String(int length);
    /// A length prefix of that type, then that many bytes.
    std::string ReadUTF8String(DataType type);
    std::string ReadUTF() { return ReadUTF8String(DataType::SHORT); }
    /// Copies the readable bytes into `out` (as many as fit) without moving; the count copied.
    int Get(std::span<std::uint8_t> out) const;
    /// The same, moving the read position past what was copied.
    int Read(std::span<std::uint8_t> out);

    // Absolute reads: at an index, or at the read position without moving it.
    std::uint8_t GetByte(int index) const { return At<std::uint8_t>(index); }
    std::uint8_t GetByte() const { return At<std::uint8_t>(readIndex_); }
    std::int16_t GetShort(int index) const { return At<std::int16_t>(index); }
    std::int16_t GetShort() const { return At<std::int16_t>(readIndex_); }
    std::uint16_t GetUshort(int index) const { return At<std::uint16_t>(index); }
    std::uint16_t GetUshort() const { return At<std::uint16_t>(readIndex_); }
    std::int32_t GetInt(int index) const { return At<std::int32_t>(index); }
    std::int32_t GetInt() const { return At<std::int32_t>(readIndex_); }
    std::uint32_t GetUint(int index) const { return At<std::uint32_t>(index); }
    std::uint32_t GetUint() const { return At<std::uint32_t>(readIndex_); }
    std::int64_t GetLong(int index) const { return At<std::int64_t>(index); }
    std::int64_t GetLong() const { return At<std::int64_t>(readIndex_); }
    std::uint64_t GetUlong(int index) const { return At<std::uint64_t>(index); }
    std::uint64_t GetUlong() const { return At<std::uint64_t>(readIndex_); }
    float GetFloat(int index) const { return At<float>(index); }
    float GetFloat() const { return At<float>(readIndex_); }
    double GetDouble(int index) const { return At<double>(index); }
    double GetDouble() const { return At<double>(readIndex_); }
    char16_t GetChar(int index) const { return At<char16_t>(index); }
    char16_t GetChar() const { return At<char16_t>(readIndex_); }
    bool GetBoolean(int index) const { return At<std::uint8_t>(index) != 0; }
    bool GetBoolean() const { return At<std::uint8_t>(readIndex_) != 0; }

    int ReaderIndex() const { return readIndex_; }
    int WriterIndex() const { return writeIndex_; }
    int ReadableBytes() const { return writeIndex_ - readIndex_; }
    int WritableBytes() const { return Capacity() - writeIndex_; }
    int Capacity() const { return static_cast<int>(buf_.size()); }
    /// The storage itself; its first WriterIndex() bytes are the written ones.
    std::uint8_t* RawBuffer() { return buf_.data(); }
    const std::uint8_t* RawBuffer() const { return buf_.data(); }

    void MarkReaderIndex() { markReadIndex_ = readIndex_; }
    void MarkWriterIndex() { markWirteIndex_ = writeIndex_; }
    void ResetReaderIndex() { readIndex_ = markReadIndex_; }
    void ResetWriterIndex() { writeIndex_ = markWirteIndex_; }
    /// Moves the unread bytes to the front.
    void DiscardReadBytes();
    void TrimReadedBytes() { DiscardReadBytes(); }
    /// Room for n more bytes at the end: the unread bytes move to the front when at least n bytes have
    /// been read, else the array grows by n.
    void EnsureWritableBytes(int n);
    /// Every position 0; the bytes stay.
    void Clear();
    /// A new unpooled buffer of the readable bytes.
    Handle Copy() const;
    /// A new unpooled buffer of the whole array with the same positions.
    Handle Clone() const;
    void ForEach(const std::function<void(std::uint8_t)>& visit) const;
    /// The readable bytes.
    std::vector<std::uint8_t> ToArray() const;
    /// Back to the pool when it came from there and the pool has room, else freed.
    void Dispose();

private:
    ByteBuffer(int capacity, bool pooled);

    template <class T>
    ByteBuffer& Put(T value)
    {
        Reserve(writeIndex_ + static_cast<int>(sizeof(T)));
        std::memcpy(buf_.data() + writeIndex_, &value, sizeof(T));
        writeIndex_ += static_cast<int>(sizeof(T));
        return *this;
    }
    template <class T>
    T At(int index) const
    {
        CheckRead(index, static_cast<int>(sizeof(T)));
        T value;
        std::memcpy(&value, buf_.data() + index, sizeof(T));
        return value;
    }
    template <class T>
    T Take()
    {
        const T value = At<T>(readIndex_);
        readIndex_ += static_cast<int>(sizeof(T));
        return value;
    }
    void Reserve(int needed);
    void CheckRead(int index, int width) const;

    std::vector<std::uint8_t> buf_;
    int readIndex_ = 0;
    int writeIndex_ = 0;
    int markReadIndex_ = 0;
    int markWirteIndex_ = 0;
    bool isPool_ = false;
};

}  // namespace KcpProject
