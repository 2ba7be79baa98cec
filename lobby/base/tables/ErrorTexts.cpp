/*
 * Indexes the error rows by code once, at construction, and turns a code into a display choice and
 * language key. The index borrows row pointers, so the table must outlive this object.
 */
#include "lobby/base/tables/ErrorTexts.h"

#include "core/log/BDebug.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace dm::lobby::tables
{

ErrorTexts::ErrorTexts()
{
    for (const ILErrorCodeCfg* row : ILCfgMgr::GetILErrorCodeCfgList())
    {
        // emplace leaves an existing entry alone and returns it, so the log can name both rows.
        if (const auto [it, fresh] = byCode_.emplace(row->errorId, row); !fresh)
        {
            BDebug::LogError("ErrorTexts: rows " + std::to_string(it->second->ID) + " and " +
                             std::to_string(row->ID) + " both describe code " + std::to_string(row->errorId) +
                             "; the first is kept");
        }
    }
}

const ILErrorCodeCfg* ErrorTexts::Find(std::int32_t code) const
{
    const auto it = byCode_.find(code);
    return it == byCode_.end() ? nullptr : it->second;
}

ErrorTip ErrorTexts::Tip(std::int32_t code) const
{
    // Tested before the lookup, so these codes show nothing even if they have a row, and log
    // nothing if they don't.
    if (code == 9 || code == 10 || code == 401)
    {
        return {};
    }
    const ILErrorCodeCfg* row = Find(code);
    if (row == nullptr)
    {
        BDebug::LogError("未填错误码：" + std::to_string(code));
        return {};
    }
    if (row->type == 1)
    {
        return {ErrorTip::Display::Alert, row->languageKey, false};
    }
    // Quitting belongs to the box alone: code 11 with type 1 has already returned as an alert with
    // false.
    return {ErrorTip::Display::MessageBox, row->languageKey, code == 11 || code == 12 || code == 4501};
}

}  // namespace dm::lobby::tables
