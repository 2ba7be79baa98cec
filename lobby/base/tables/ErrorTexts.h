#pragma once

#include "generated/lobby/tables/ILRecords.h"

#include <cstdint>
#include <map>
#include <string>

namespace dm::lobby::tables
{

/// How a server result code is shown.
struct ErrorTip
{
    enum class Display
    {
        None,        // codes 9, 10 and 401, and codes without a row
        Alert,       // a short alert at the top of the screen (`type` 1)
        MessageBox,  // a message box with one button
    };

    Display display = Display::None;
    std::string languageKey;
    /// The box's button quits the application (codes 11, 12 and 4501 shown in a box).
    bool quitsOnClose = false;
};

/// The texts of server result codes, indexed once by `errorId` from the "ErrorCode" table. The codes come
/// only from the authenticated gateway connection. Main thread only.
class ErrorTexts
{
public:
    /// Indexes every row; a second row for one code is logged and left out, so the first one is shown.
    ErrorTexts();

    /// The row of a code, or nullptr.
    const ILErrorCodeCfg* Find(std::int32_t code) const;
    /// How to show a code; a code without a row logs "未填错误码：" followed by the code.
    ErrorTip Tip(std::int32_t code) const;

private:
    std::map<std::int32_t, const ILErrorCodeCfg*> byCode_;
};

}  // namespace dm::lobby::tables
