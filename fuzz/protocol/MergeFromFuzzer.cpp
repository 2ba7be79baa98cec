// libFuzzer target: any bytes into the deepest message classes. A body must either be refused or
// re-encode to bytes that parse back to the same encoding.
#include "protocol/runtime/MessageBytes.h"

#include "generated/protocol/contract.dm.h"
#include "generated/protocol/envelope.dm.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <span>

namespace
{

template <typename T>
void Check(std::span<const uint8_t> body)
{
    T message;
    if (Quillmere::Protocol::MergeFromBytes(message, body).has_value())
    {
        return;
    }
    const auto first = Quillmere::Protocol::ToBytes(message);
    T again;
    if (Quillmere::Protocol::MergeFromBytes(again, first).has_value() ||
        Quillmere::Protocol::ToBytes(again) != first)
    {
        std::abort();
    }
    (void)message.GetJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    message.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> body(data, size);
    Check<DmTest::Contract::AllKinds>(body);
    Check<DmTest::Contract::Deep>(body);
    Check<Com::Quillmere::Framework::Protocol::Msg::RawMessage>(body);
    Check<Com::Quillmere::Framework::Protocol::Msg::EncryptMiddleMessage>(body);
    return 0;
}
