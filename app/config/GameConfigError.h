#pragma once

#include <stdexcept>
#include <string>

namespace Quillmere::Config
{

/// A channel configuration that cannot be used: missing, not deciphering, a bad length prefix, text
/// that is not the expected JSON, or a gateway address without a numeric port. The text names the
/// file and the step that failed, so the start-up road can show it.
class GameConfigError : public std::runtime_error
{
public:
    explicit GameConfigError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Quillmere::Config
