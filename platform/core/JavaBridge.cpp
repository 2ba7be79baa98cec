#include "platform/core/JavaBridge.h"

#include <atomic>

namespace Quillmere::Platform
{

namespace
{

std::atomic<JavaBridge*>& InUse()
{
    static std::atomic<JavaBridge*> bridge{nullptr};
    return bridge;
}

// Being marked noreturn lets the overrides below end with this call although they declare a return
// value.
[[noreturn]] void NoJava(const std::string& what)
{
    throw JavaError("no Java side on this platform: " + what);
}

}  // namespace

JavaBridge& JavaBridge::Current()
{
    static NoJavaBridge none;
    JavaBridge* bridge = InUse().load();
    return bridge != nullptr ? *bridge : none;
}

// Only the pointer is stored, so the bridge must outlive its use; pass null before destroying it.
void JavaBridge::Use(JavaBridge* bridge)
{
    InUse() = bridge;
}

JavaObject NoJavaBridge::FindClass(const std::string& className)
{
    NoJava(className);
}

JavaValue NoJavaBridge::CallStatic(JavaObject, const std::string& method, const std::vector<JavaValue>&)
{
    NoJava(method);
}

JavaValue NoJavaBridge::Call(JavaObject, const std::string& method, const std::vector<JavaValue>&)
{
    NoJava(method);
}

JavaObject NoJavaBridge::New(const std::string& className, const std::vector<JavaValue>&)
{
    NoJava(className);
}

// Nothing is converted: an integer 7 gives an empty text, not "7".
std::string JavaText(const JavaValue& value)
{
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string();
}

JavaObject JavaHandle(const JavaValue& value)
{
    const auto* object = std::get_if<JavaObject>(&value);
    return object != nullptr ? *object : JavaObject{};
}

}  // namespace Quillmere::Platform
