/*
 * Holds the process-wide choice of native bridge as an unowned pointer, which must stay valid
 * while set; without one, callers get a shared do-nothing bridge.
 */
#include "platform/core/NativeBridge.h"

#include <atomic>

namespace Quillmere::Platform
{

namespace
{

std::atomic<NativeBridge*>& InUse()
{
    static std::atomic<NativeBridge*> bridge{nullptr};
    return bridge;
}

}  // namespace

NativeBridge& NativeBridge::Current()
{
    static NoNativeBridge none;
    NativeBridge* bridge = InUse().load();
    return bridge != nullptr ? *bridge : none;
}

void NativeBridge::Use(NativeBridge* bridge)
{
    InUse() = bridge;
}

}  // namespace Quillmere::Platform
