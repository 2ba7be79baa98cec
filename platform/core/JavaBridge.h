#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace Quillmere::Platform
{

/// A Java class or object held through the bridge; handle 0 is none.
struct JavaObject
{
    std::int64_t handle = 0;
    bool operator==(const JavaObject&) const = default;
    explicit operator bool() const { return handle != 0; }
};

/// A value passed to or returned from a Java call.
using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string, JavaObject>;

/// A Java call that could not be made: the class or method is missing, or the Java side threw.
class JavaError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The engine's bridge to the Java side of an Android build: classes by their dotted name, static and
/// instance methods by name. Every failure throws JavaError. Main thread.
class JavaBridge
{
public:
    virtual ~JavaBridge() = default;
    virtual JavaObject FindClass(const std::string& className) = 0;
    virtual JavaValue CallStatic(JavaObject javaClass, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaValue Call(JavaObject object, const std::string& method,
                           const std::vector<JavaValue>& args) = 0;
    /// A new object of the class made with the arguments.
    virtual JavaObject New(const std::string& className, const std::vector<JavaValue>& args) = 0;
    /// Lets go of a handle; none does nothing.
    virtual void Release(JavaObject object) = 0;

    /// The bridge in use (never null: off Android, one that has no Java side).
    static JavaBridge& Current();
    /// Not owned; null goes back to none.
    static void Use(JavaBridge* bridge);
};

/// No Java side: every call throws, so a call made off Android is a clear error and never a crash.
class NoJavaBridge final : public JavaBridge
{
public:
    JavaObject FindClass(const std::string& className) override;
    JavaValue CallStatic(JavaObject, const std::string& method, const std::vector<JavaValue>&) override;
    JavaValue Call(JavaObject, const std::string& method, const std::vector<JavaValue>&) override;
    JavaObject New(const std::string& className, const std::vector<JavaValue>&) override;
    void Release(JavaObject) override {}
};

/// The text of a Java answer; empty for anything else.
std::string JavaText(const JavaValue& value);
/// The object of a Java answer; none for anything else.
JavaObject JavaHandle(const JavaValue& value);

}  // namespace Quillmere::Platform
