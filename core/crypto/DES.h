#pragma once

#include "core/crypto/CbcMessageCipher.h"

namespace Drakmoor2::Tools
{

/// Single DES (8-byte key) over whole messages: the gateway envelope's cipher id 2.
using DES = dm::core::CbcMessageCipher<dm::core::BlockCipherKind::Des>;

}  // namespace Drakmoor2::Tools
