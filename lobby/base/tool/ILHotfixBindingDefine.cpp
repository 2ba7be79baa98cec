/*
 * Starts a timeout and an interval that clear themselves when they fire, and calls two UTC helpers
 * whose results are discarded.
 */
#include "lobby/base/tool/ILHotfixBindingDefine.h"

#include "core/time/UtilDates.h"
#include "core/time/UtilTimer.h"

namespace Quillmere::Define
{

namespace
{

void EndDelay()
{
    Util::ClearTimeout(ILHotfixBindingDefine::delayTrigger);
    ILHotfixBindingDefine::delayTrigger = {};
}

// An interval repeats until cleared, so the first firing must end it.
void EndInterval()
{
    Util::ClearInterval(ILHotfixBindingDefine::intervalTrigger);
    ILHotfixBindingDefine::intervalTrigger = {};
}

}  // namespace

void ILHotfixBindingDefine::Init()
{
    delayTrigger = Util::SetTimeout(Quillmere::Core::Action(&EndDelay), 1.0f);
    intervalTrigger = Util::SetInterval(Quillmere::Core::Action(&EndInterval), 1);
    static_cast<void>(Util::GetCurrentTimeUTC0(0));
    static_cast<void>(Util::GetNextTimeUTC0(0, 0));
}

}  // namespace Quillmere::Define
