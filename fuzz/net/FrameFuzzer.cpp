// libFuzzer target: any received bytes through the frame reader and the envelope opener. Every input
// must end in records or a parse error, never a crash, and never consume bytes it did not read.
#include "net/buffer/ByteBuffer.h"
#include "net/frame/CryptoInfo.h"
#include "net/frame/MsgParseException.h"
#include "net/frame/ProtobufMsgSerializer.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Drakmoor2::Network::ProtobufMsgSerializer;
    if (size == 0)
    {
        return 0;
    }
    // The first byte picks whether the key exchange is done; the rest arrives in two pieces.
    const bool exchangeDone = (data[0] & 1) != 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const std::size_t cut = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
    Drakmoor2::DM2System::ByteBuffer buffer;
    const Drakmoor2::Network::CryptoInfo plain;
    try
    {
        for (const auto piece : {bytes.first(cut), bytes.subspan(cut)})
        {
            buffer.WriteBytes(piece);
            while (true)
            {
                const auto before = buffer.ReadableBytes();
                auto envelope = ProtobufMsgSerializer::ReadFrame(buffer, 1 << 16);
                if (!envelope)
                {
                    if (buffer.ReadableBytes() != before)
                    {
                        std::abort();
                    }
                    break;
                }
                Drakmoor2::Network::NetworkMessage record;
                ProtobufMsgSerializer::OpenEnvelope(*envelope, plain, exchangeDone, 0, record);
            }
            buffer.Slice();
        }
    }
    catch (const Drakmoor2::Network::MsgParseException&)
    {
    }
    return 0;
}
