/*
 * Keeps a map of data fixes by key and runs their checks, either one by key or all in key order.
 */
#include "lobby/base/define/LocalTableDefine.h"

namespace Ostrel::Tool
{

void LocalTableDefine::VerifyFix()
{
    for (const auto& [key, fix] : _fixdic)
    {
        fix->VerifyFix();
    }
}

bool LocalTableDefine::VerifyFix(std::string_view key)
{
    const auto found = _fixdic.find(key);
    return found == _fixdic.end() || found->second->VerifyFix();
}

void LocalTableDefine::RegisterFix(std::string key, std::shared_ptr<IAppFix> fix)
{
    // A null fix is dropped, so both VerifyFix overloads call through stored pointers without a
    // check.
    if (fix)
    {
        _fixdic.insert_or_assign(std::move(key), std::move(fix));
    }
}

}  // namespace Ostrel::Tool
