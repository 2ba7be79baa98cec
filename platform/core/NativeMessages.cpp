/*
 * Routes a text to a receiver through a two-level map, first by object name, then by method name.
 * The functions share this one map, so a receiver must be registered before a text for it is
 * delivered; a text that finds none is logged and dropped, not kept for later.
 */
#include "platform/core/NativeMessages.h"

#include "core/log/BDebug.h"

#include <map>
#include <utility>

namespace Quillmere::Platform
{

namespace
{

using Methods = std::map<std::string, NativeMessages::Receiver, std::less<>>;

std::map<std::string, Methods, std::less<>>& Objects()
{
    static std::map<std::string, Methods, std::less<>> objects;
    return objects;
}

}  // namespace

// The index operators create the object's entry on its first registration and overwrite an earlier
// receiver of the same name.
void NativeMessages::Register(std::string_view objectName, std::string_view method, Receiver receiver)
{
    Objects()[std::string(objectName)][std::string(method)] = std::move(receiver);
}

void NativeMessages::Unregister(std::string_view objectName)
{
    if (auto it = Objects().find(objectName); it != Objects().end())
    {
        Objects().erase(it);
    }
}

bool NativeMessages::HasObject(std::string_view objectName)
{
    return Objects().find(objectName) != Objects().end();
}

bool NativeMessages::Deliver(std::string_view objectName, std::string_view method, const std::string& text)
{
    const auto object = Objects().find(objectName);
    if (object == Objects().end())
    {
        BDebug::LogWarning("NativeMessages: no object " + std::string(objectName) + " for " +
                           std::string(method));
        return false;
    }
    const auto receiver = object->second.find(method);
    // An empty receiver counts as missing, since calling an empty std::function would throw.
    // HasObject still reports its object as present.
    if (receiver == object->second.end() || !receiver->second)
    {
        BDebug::LogWarning("NativeMessages: " + std::string(objectName) + " has no receiver " +
                           std::string(method));
        return false;
    }
    // A copy: the receiver may register or unregister while it runs.
    const Receiver call = receiver->second;
    call(text);
    return true;
}

void NativeMessages::Reset()
{
    Objects().clear();
}

}  // namespace Quillmere::Platform
