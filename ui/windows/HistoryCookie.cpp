/*
 * Blanks a pooled cookie so that nothing one window stored reaches the next user.
 */
#include "ui/windows/HistoryCookie.h"

namespace Quillmere::UI
{

void HistoryCookie::Cleanup()
{
    for (std::any& slot : takeparams)
    {
        slot.reset();
    }
    offsetDepth = 0;
    closeOther = false;
    dontDestroy = false;
    moduleName.clear();
}

}  // namespace Quillmere::UI
