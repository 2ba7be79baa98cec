#pragma once

#include <cstdint>

namespace Quillmere::Define
{

/// The column of the alert window a notice goes to.
enum class AlertType : std::int32_t
{
    Top = 0,
    Bottom = 1,
    NumberJump = 2,
};

}  // namespace Quillmere::Define
