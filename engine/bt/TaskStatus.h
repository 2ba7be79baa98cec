#pragma once

#include <cstdint>
#include <string_view>

namespace dm::engine::bt
{

/// What a task answers from an update. Inactive marks a task that has not run since it was created,
/// reset or aborted; updates never return it.
enum class TaskStatus : std::uint8_t
{
    Inactive,
    Failure,
    Success,
    Running,
};

std::string_view StatusName(TaskStatus status);

}  // namespace dm::engine::bt
