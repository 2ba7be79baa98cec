#pragma once

#include <stdexcept>
#include <string>

namespace dm::core
{

/// Every cipher, key or encoding failure of the crypto helpers. Nothing is logged where it is raised;
/// the caller decides what follows. No partial result ever accompanies it.
class CryptoError : public std::runtime_error
{
public:
    explicit CryptoError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace dm::core
