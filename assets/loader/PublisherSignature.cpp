/*
 * Passes both spans, with the built-in publisher key, to the Ed25519 check and returns its answer.
 */
#include "assets/loader/PublisherSignature.h"

#include "core/crypto/Ed25519.h"

#include "generated/assets/PublisherKey.h"

namespace Resvault
{

bool PublisherSignature::Verify(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature)
{
    return dm::core::Ed25519::Verify(kPublisherKey, data, signature);
}

}  // namespace Resvault
