#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Ostrel::Tool
{

/// A fix of local data that a later build may register and check.
class IAppFix
{
public:
    virtual ~IAppFix() = default;
    virtual bool VerifyFix() = 0;
};

/// The names of the lobby's local table files (each "<name>.txt" in the local storage folder) and the
/// registry of local data fixes. Main thread.
class LocalTableDefine
{
public:
    static constexpr std::string_view ACCOUNT_DADA_PATH = "useraccount";
    static constexpr std::string_view DRAWLOTTO_DATA_PATH = "drawlottoLocal";
    /// Reserved; no feature reads or writes it.
    static constexpr std::string_view NEW_CHARACTER_DATA_PATH = "newcharacters_{0}";
    static constexpr std::string_view NOTICE_DATA_PATH = "noticeLocal";
    /// {0}: the role id.
    static constexpr std::string_view NEW_PLAYEHEAD_DATA_PATH = "newplayerhead_{0}";

    static void Init() {}
    /// Every registered fix's check (their answers are not used).
    static void VerifyFix();
    /// The fix's answer, true when none is registered under the key.
    static bool VerifyFix(std::string_view key);
    static void RegisterFix(std::string key, std::shared_ptr<IAppFix> fix);

private:
    static inline std::map<std::string, std::shared_ptr<IAppFix>, std::less<>> _fixdic;
};

}  // namespace Ostrel::Tool
