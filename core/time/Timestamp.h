#pragma once

#include <any>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Table
{

/// The value of a date-time cell of the table blobs.
struct Timestamp
{
    using DateTime = std::chrono::sys_time<std::chrono::seconds>;
    /// 0001-01-01 00:00:00, what a text that does not parse gives.
    static DateTime MinValue();

    std::optional<std::string> stamp;
    DateTime dateTime = MinValue();

    /// Accepts "yyyy-MM-dd", "yyyy/MM/dd" and "yyyy.MM.dd", each optionally followed by a blank (or
    /// "T") and "HH:mm" or "HH:mm:ss"; anything else (or not a text) gives `MinValue`.
    static Timestamp Parse(const std::any& value);
    static Timestamp Parse(std::string_view text);
};

}  // namespace Table
