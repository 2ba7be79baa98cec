#include "tables/json/ILLocalStorage.h"

#include "core/log/BDebug.h"

#include <string>

namespace Ostrel::Tool
{

bool ILLocalStorage::IsValidName(std::string_view name)
{
    if (name.empty() || name.size() > 64)
    {
        return false;
    }
    for (const char c : name)
    {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

bool ILLocalStorage::Checked(std::string_view name)
{
    if (IsValidName(name))
    {
        return true;
    }
    BDebug::LogError("local table name refused (only A-Z, a-z, 0-9 and _): " +
                     std::string(name.substr(0, 64)));
    return false;
}

}  // namespace Ostrel::Tool
