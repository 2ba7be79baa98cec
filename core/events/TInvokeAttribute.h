#pragma once

#include <string>
#include <string_view>

namespace Quillmere::Core
{

/// Dispatch marker of a handler function of the string event bus. A "mainThread" marker makes the bus
/// post the handler to the main thread; any other kind runs it at once on the publishing thread.
struct TInvokeAttribute
{
    static constexpr std::string_view MAIN_THREAD = "mainThread";
    static constexpr std::string_view CURREN_TTHREAD = "currentThread";

    std::string Type{CURREN_TTHREAD};
};

}  // namespace Quillmere::Core
