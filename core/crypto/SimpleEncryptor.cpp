/*
 * Puts a short prefix in front of a copy of the data and takes it off again by length alone.
 * Encrypt pairs with Decrypt and EncryptSimple with DecryptSimple; crossing the pairs strips the
 * wrong number of bytes.
 */
#include "core/crypto/SimpleEncryptor.h"

#include <stdexcept>
#include <string_view>

namespace
{

constexpr std::string_view kMarker = "DMFRAME0001";
// Ties the marker to the 11 bytes named in Decrypt's error text.
static_assert(kMarker.size() == 11);

std::vector<std::uint8_t> Prefixed(std::span<const std::uint8_t> prefix, std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> out(prefix.begin(), prefix.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace

const std::vector<std::uint8_t> SimpleEncryptor::KEY(kMarker.begin(), kMarker.end());

std::vector<std::uint8_t> SimpleEncryptor::Encrypt(std::span<const std::uint8_t> data)
{
    return Prefixed(KEY, data);
}

std::vector<std::uint8_t> SimpleEncryptor::Decrypt(std::span<const std::uint8_t> data)
{
    // Exactly 11 bytes pass and give an empty result; without the check the start iterator below
    // would lie past the end.
    if (data.size() < KEY.size())
    {
        throw std::invalid_argument("SimpleEncryptor: data of " + std::to_string(data.size()) +
                                    " bytes is shorter than its 11-byte marker");
    }
    return {data.begin() + static_cast<std::ptrdiff_t>(KEY.size()), data.end()};
}

std::vector<std::uint8_t> SimpleEncryptor::EncryptSimple(std::span<const std::uint8_t> data)
{
    const std::uint8_t zero = 0;
    return Prefixed(std::span(&zero, 1), data);
}

std::vector<std::uint8_t> SimpleEncryptor::DecryptSimple(std::span<const std::uint8_t> data)
{
    if (data.empty())
    {
        throw std::invalid_argument("SimpleEncryptor: no data to strip");
    }
    return {data.begin() + 1, data.end()};
}
