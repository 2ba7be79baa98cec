#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Resvault
{

class Versions;

/// Names that come from a manifest are used as file names: they must stay inside their folder.
class SafeNames
{
public:
    SafeNames() = delete;

    /// 1 to 200 characters of letters, digits, '.', '_' and '-', not starting with '.': no separators,
    /// no "..", nothing a file system treats specially.
    static bool IsBundleName(std::string_view name);
    /// Exactly 8 hexadecimal digits, any case.
    static bool IsCrcText(std::string_view text);
    /// Exactly 64 hexadecimal digits, any case.
    static bool IsSha256Text(std::string_view text);
    /// `folder` / `name`, or empty when the result would not lie inside `folder`.
    static std::filesystem::path Under(const std::filesystem::path& folder, std::string_view name);
    /// Why a manifest that came from outside cannot be used (unsafe names, malformed checksums,
    /// positions outside its lists); empty when it can.
    static std::string CheckManifest(const Versions& versions);
};

}  // namespace Resvault
