#include "core/crypto/AES.h"

#include "app/config/GameConfigError.h"
#include "app/config/PGameConfig.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Two layers: the bytes as a whole file (almost always refused by the cipher), and the bytes as the
// deciphered content, enciphered here so the length prefix and the JSON reader are reached.
// Every input must end in a record or a GameConfigError.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Quillmere::Config::GameConfigError;
    using Quillmere::Config::PGameConfig;
    const std::vector<std::uint8_t> bytes(data, data + size);
    try
    {
        PGameConfig::Decode(bytes);
    }
    catch (const GameConfigError&)
    {
    }
    try
    {
        PGameConfig::Decode(Common::AES::AesEncrypt(bytes, PGameConfig::Key()));
    }
    catch (const GameConfigError&)
    {
    }
    return 0;
}
