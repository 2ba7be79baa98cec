#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Ostrel::Net
{

/// The body of a file upload: the file as part "file", then one part per form field.
class MultipartBody
{
public:
    MultipartBody() = delete;

    /// "---------------" and the hex tick count of `ticks`, lengthened until it occurs in none of the
    /// content (a boundary inside a part would cut that part short).
    static std::string MakeBoundary(std::uint64_t ticks, std::string_view fileBytes,
                                    const std::map<std::string, std::string>& fields);
    /// The whole body for `boundary`. Fields follow the file from the last to the first. Quotes and
    /// line breaks in names are percent-encoded so a name cannot end its header early.
    static std::string Build(std::string_view boundary, std::string_view fileName, std::string_view fileBytes,
                             const std::map<std::string, std::string>& fields);
    /// The value of the Content-Type header for `boundary`.
    static std::string ContentType(std::string_view boundary);
};

}  // namespace Ostrel::Net
