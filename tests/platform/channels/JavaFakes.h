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

/// A Java side that records every call and answers "Instance" with an object; a method named in
/// `failing` throws as a missing library would. The native side's answers come from the test through
/// Answer, as texts to a named scene object.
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
        if (method == "Instance")
        {
            const JavaObject instance{next_++};
            names_[instance.handle] = name;
            return instance;
        }
        return {};
    }
    JavaValue Call(JavaObject object, const std::string& method, const std::vector<JavaValue>& args) override
    {
        Fail(method);
        calls.push_back({names_[object.handle], method, args});
        return {};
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
