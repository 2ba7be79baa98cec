#pragma once

#include "platform/core/JavaBridge.h"
#include "platform/core/NativeMessages.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quillmere::Platform::testing
{

/// A Java side that records every call and answers "Instance" with an object, a method named in
/// `objects` with a new object; a class or method named in `failing` throws as a missing library
/// would. The native side's answers come from the test through
/// NativeMessages::Deliver (BillingAnswer for the billing library), as texts to a named scene object.
class RecordingJavaBridge final : public JavaBridge
{
public:
    struct JavaCall
    {
        std::string className;
        std::string method;
        std::vector<JavaValue> args;
    };

    std::vector<JavaCall> calls;
    std::set<std::string> failing;
    std::set<std::string> objects;

    JavaObject FindClass(const std::string& className) override
    {
        Fail(className);
        const JavaObject handle{next_++};
        names_[handle.handle] = className;
        return handle;
    }
    JavaValue CallStatic(JavaObject javaClass, const std::string& method,
                         const std::vector<JavaValue>& args) override
    {
        Fail(method);
        const std::string name = names_[javaClass.handle];
        calls.push_back({name, method, args});
        return Answer(method, name);
    }
    JavaValue Call(JavaObject object, const std::string& method, const std::vector<JavaValue>& args) override
    {
        Fail(method);
        const std::string name = names_[object.handle];
        calls.push_back({name, method, args});
        return Answer(method, name);
    }
    JavaObject New(const std::string& className, const std::vector<JavaValue>&) override
    {
        const JavaObject handle{next_++};
        names_[handle.handle] = className;
        return handle;
    }
    void Release(JavaObject) override {}

    /// How many calls of the method were made.
    std::size_t Count(const std::string& method) const
    {
        std::size_t n = 0;
        for (const JavaCall& c : calls)
        {
            n += c.method == method ? 1 : 0;
        }
        return n;
    }
    /// The text arguments of the last call of the method.
    std::vector<std::string> LastTexts(const std::string& method) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        {
            if (it->method == method)
            {
                std::vector<std::string> texts;
                for (const JavaValue& v : it->args)
                {
                    texts.push_back(JavaText(v));
                }
                return texts;
            }
        }
        return {};
    }

private:
    JavaValue Answer(const std::string& method, const std::string& className)
    {
        if (method != "Instance" && objects.count(method) == 0)
        {
            return {};
        }
        const JavaObject made{next_++};
        names_[made.handle] = method == "Instance" ? className : method;
        return made;
    }
    void Fail(const std::string& what) const
    {
        if (failing.count(what) != 0)
        {
            throw JavaError("java.lang.NoSuchMethodError: " + what);
        }
    }

    std::int64_t next_ = 1;
    std::map<std::int64_t, std::string> names_;
};

/// The billing library's answer to one request, as it sends it to "JavaReceiveObj".
inline bool BillingAnswer(const std::string& method, const std::string& json)
{
    return NativeMessages::Deliver("JavaReceiveObj", method, json);
}

}  // namespace Quillmere::Platform::testing
