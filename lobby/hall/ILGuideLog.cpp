/*
 * Prefixes each message with "GUIDE : " and passes it to the debug log.
 */
#include "lobby/hall/ILGuideLog.h"

#include "core/log/BDebug.h"

#include <string>

namespace Quillmere::UI
{

void ILGuideLog::Log(std::string_view text)
{
    if (enableLog)
    {
        BDebug::Log("GUIDE : " + std::string(text), BDebug::DebugColor::white);
    }
}

}  // namespace Quillmere::UI
