#pragma once

#include "core/crypto/CbcMessageCipher.h"

namespace Drakmoor2::Tools
{

/// Triple DES (16-byte two-key or 24-byte three-key) over whole messages: the gateway envelope's cipher id 3.
using TDES = dm::core::CbcMessageCipher<dm::core::BlockCipherKind::TripleDes>;

}  // namespace Drakmoor2::Tools
