/*
 * Implements a byte stream whose reads and writes share one position. Typed writes come through
 * Put and end in the span form of WriteBytes, which grows the storage; typed reads come through
 * Take, which asks Need before it copies. To read back what was just written, a caller has to move
 * the position back first.
 */
#include "net/buffer/ByteArray.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace Drakmoor2::Network
{

// Put and Take copy a number's bytes as they lie in memory, so the stored order is the machine's
// own.
static_assert(std::endian::native == std::endian::little, "ByteArray stores little-endian");

ByteArray::ByteArray(std::span<const std::uint8_t> bytes) : stream_(bytes.begin(), bytes.end()) {}

void ByteArray::Postion(std::int64_t position)
{
    if (position < 0)
    {
        throw std::out_of_range("ByteArray position " + std::to_string(position));
    }
    position_ = static_cast<std::size_t>(position);
}

void ByteArray::Need(std::size_t width) const
{
    // The first test protects the unsigned subtraction: with 4 bytes stored and the position at
    // 10, 4 - 10 would wrap to a huge count and the read would pass.
    if (position_ > stream_.size() || stream_.size() - position_ < width)
    {
        throw std::out_of_range("ByteArray read of " + std::to_string(width) + " bytes at " +
                                std::to_string(position_) + " past the end at " +
                                std::to_string(stream_.size()));
    }
}

void ByteArray::WriteVector3(float x, float y, float z)
{
    Put(x);
    Put(y);
    Put(z);
}

void ByteArray::WriteBytes(std::span<const std::uint8_t> bytes)
{
    // Grows only when the write ends past the stored bytes. With 2 bytes stored and the position
    // at 5, writing 3 makes the size 8 and leaves bytes 2 to 4 zero.
    if (stream_.size() < position_ + bytes.size())
    {
        stream_.resize(position_ + bytes.size());
    }
    std::copy(bytes.begin(), bytes.end(), stream_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += bytes.size();
}

void ByteArray::WriteBytes(std::span<const std::uint8_t> bytes, int offset, int length)
{
    // Negative values are refused before the casts, which would turn them into huge unsigned
    // numbers.
    if (offset < 0 || length < 0 ||
        static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > bytes.size())
    {
        throw std::out_of_range("ByteArray write of " + std::to_string(length) + " bytes at " +
                                std::to_string(offset) + " from " + std::to_string(bytes.size()));
    }
    WriteBytes(bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
}

void ByteArray::WriteUTFBytes(std::string_view text)
{
    WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void ByteArray::WriteUTF(std::string_view text)
{
    // Checked before the prefix goes out, so a refused text leaves the stream as it was.
    if (text.size() > 0xFFFF)
    {
        throw std::length_error("ByteArray text of " + std::to_string(text.size()) +
                                " bytes over the 65535 a prefix holds");
    }
    Put(static_cast<std::uint16_t>(text.size()));
    WriteUTFBytes(text);
}

ByteArray::Vector3 ByteArray::ReadVector3()
{
    // Asks for all three floats at once; otherwise a stream holding just 8 more bytes would move
    // the position past x and y before z failed.
    Need(12);
    const float x = Take<float>();
    const float y = Take<float>();
    const float z = Take<float>();
    return {x, y, z};
}

std::string ByteArray::ReadUTFBytes(int length)
{
    if (length < 0)
    {
        throw std::out_of_range("ByteArray text of negative length");
    }
    Need(static_cast<std::size_t>(length));
    std::string text(reinterpret_cast<const char*>(stream_.data()) + position_,
                     static_cast<std::size_t>(length));
    position_ += static_cast<std::size_t>(length);
    return text;
}

std::string ByteArray::ReadUTF()
{
    // Remembered so that a prefix promising more bytes than remain can be undone: the position
    // returns to the prefix, not to the text after it.
    const std::size_t at = position_;
    const std::uint16_t length = Take<std::uint16_t>();
    try
    {
        return ReadUTFBytes(length);
    }
    catch (const std::out_of_range&)
    {
        position_ = at;
        throw;
    }
}

void ByteArray::Clear()
{
    stream_.clear();
    position_ = 0;
}

}  // namespace Drakmoor2::Network
