#include "core/storage/FastBytesArray.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// The first bytes are a program: each step picks a read, a form and a position; the rest is the
// buffer. Every read must either succeed inside the buffer or throw std::out_of_range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    const std::size_t steps = data[0] % 16;
    if (size < 1 + steps * 3)
    {
        return 0;
    }
    const std::uint8_t* program = data + 1;
    Ostrel::Tool::FastBytesArray reader(std::vector<std::uint8_t>(data + 1 + steps * 3, data + size));
    for (std::size_t i = 0; i < steps; ++i)
    {
        const std::uint8_t op = program[i * 3];
        const auto position = static_cast<std::int32_t>(
            static_cast<std::int16_t>(program[i * 3 + 1] << 8 | program[i * 3 + 2]));
        try
        {
            if (op & 0x80)
            {
                reader.SetPos(position);
            }
            switch (op % 10)
            {
                case 0:
                    (op & 0x40) ? reader.ReadByte() : reader.ReadByte(position);
                    break;
                case 1:
                    (op & 0x40) ? reader.ReadBoolean() : reader.ReadBoolean(position);
                    break;
                case 2:
                    (op & 0x40) ? reader.ReadShort() : reader.ReadShort(position);
                    break;
                case 3:
                    (op & 0x40) ? reader.ReadUShort() : reader.ReadUShort(position);
                    break;
                case 4:
                    (op & 0x40) ? reader.ReadInt() : reader.ReadInt(position);
                    break;
                case 5:
                    reader.ReadUInt(position);
                    break;
                case 6:
                    (op & 0x40) ? reader.ReadLong() : reader.ReadLong(position);
                    break;
                case 7:
                    (op & 0x40) ? reader.ReadFloat() : reader.ReadFloat(position);
                    break;
                case 8:
                    (op & 0x40) ? reader.ReadDouble() : reader.ReadDouble(position);
                    break;
                case 9:
                    (op & 0x40) ? reader.ReadUTF().size() : reader.ReadUTF(position).size();
                    break;
            }
        }
        catch (const std::out_of_range&)
        {
        }
    }
    return 0;
}
