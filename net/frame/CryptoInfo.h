#pragma once

#include "core/crypto/DES.h"
#include "core/crypto/TDES.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Drakmoor2::Network
{

/// One cipher of a key exchange. Never changed once published, so the receiving thread may hold it
/// while the main thread moves on.
struct CryptoInfo
{
    std::int32_t setp = 0;
    std::int32_t nid = 0;
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> iv;
    std::optional<Drakmoor2::Tools::DES> _des;
    std::optional<Drakmoor2::Tools::TDES> _tdes;
};

}  // namespace Drakmoor2::Network
