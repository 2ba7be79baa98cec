#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Quillmere::Platform
{

/// The engine's delivery of a text from the native side (the phone's libraries) to a receiver of a
/// named scene object: the native side names the object and the receiver's method. Main thread.
class NativeMessages
{
public:
    using Receiver = std::function<void(const std::string& text)>;

    NativeMessages() = delete;

    /// Adds or replaces the object's receiver of that method name.
    static void Register(std::string_view objectName, std::string_view method, Receiver receiver);
    /// Forgets every receiver of the object.
    static void Unregister(std::string_view objectName);
    static bool HasObject(std::string_view objectName);
    /// Calls the receiver; false (and a log line) when the object or its method is not there.
    static bool Deliver(std::string_view objectName, std::string_view method, const std::string& text);
    /// Forgets every object (tests, a restart).
    static void Reset();
};

}  // namespace Quillmere::Platform
