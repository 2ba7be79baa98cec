/*
 * Registers two small C++ classes in a ModuleDomain under full names and calls them by string.
 * Arguments and results travel as std::any, and the called methods write to a list in the object,
 * so a test can see which one ran. A name or argument count that matches nothing gives an empty
 * result, while a wrong argument type or an error in the called code throws.
 */
#include "engine/module/ModuleDomain.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace dm::engine::module
{
namespace
{

// The methods are not virtual. Which Enter runs depends on the domain's lookup, not on C++
// dispatch, and the list of calls is shared with the derived class.
class Base : public ModuleObject
{
public:
    std::vector<std::string> calls;
    void Enter() { calls.push_back("Base.Enter"); }
    bool Able() { return true; }
};

class Derived : public Base
{
public:
    void Enter() { calls.push_back("Derived.Enter"); }
    void Layout(float x) { calls.push_back("Layout " + std::to_string(static_cast<int>(x))); }
    void Layout(float x, float y) { calls.push_back("Layout2 " + std::to_string(static_cast<int>(x + y))); }
    // Takes the std::any itself, so it can tell a missing value from a present one, which a typed
    // parameter cannot.
    void Take(std::any value) { calls.push_back(value.has_value() ? "some" : "none"); }
    void Named(std::string s) { calls.push_back("name " + s); }
    void Fail() { throw std::runtime_error("lobby code failed"); }
};

int Twice(int v)
{
    return v * 2;
}

struct DomainFixture : ::testing::Test
{
    ModuleDomain domain;
    void SetUp() override
    {
        // Base has to be defined first, because its entry is passed as the parent when Derived is
        // defined.
        auto& base = domain.DefineClass<Base>("Quillmere.UI.Base");
        base.Method("Enter", &Base::Enter).Method("AbleCancelClose", &Base::Able);
        // Both Layout overloads go under one name and are told apart by argument count. The casts
        // are needed because &Derived::Layout alone is ambiguous.
        domain.DefineClass<Derived>("Quillmere.UI.Derived", &base)
            .Method("Enter", &Derived::Enter)
            .Method("OnAdapterLayout", static_cast<void (Derived::*)(float)>(&Derived::Layout))
            .Method("OnAdapterLayout", static_cast<void (Derived::*)(float, float)>(&Derived::Layout))
            .Method("Take", &Derived::Take)
            .Method("Named", &Derived::Named)
            .Method("Fail", &Derived::Fail)
            .Static("Twice", &Twice);
    }
};

TEST_F(DomainFixture, MakesObjectsByFullNameAndAnswersNoneForOtherNames)
{
    auto obj = domain.Instantiate("Quillmere.UI.Derived");
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->Class().FullName(), "Quillmere.UI.Derived");
    // An unknown name gives null instead of throwing, so callers have to test the result.
    EXPECT_EQ(domain.Instantiate("Quillmere.UI.Missing"), nullptr);
    EXPECT_EQ(domain.Instantiate(""), nullptr);
}

TEST_F(DomainFixture, FindsOperationsByNameAndCountOwnClassFirstThenBase)
{
    auto obj = domain.Instantiate("Quillmere.UI.Derived");
    auto& d = dynamic_cast<Derived&>(*obj);
    ModuleDomain::Invoke(*obj, "Enter");
    // Only Base registers this name, so finding it proves that the lookup goes on to the parent
    // class.
    EXPECT_EQ(std::any_cast<bool>(ModuleDomain::Invoke(*obj, "AbleCancelClose")), true);
    const std::array<std::any, 1> one{std::any(3.0f)};
    const std::array<std::any, 2> two{std::any(1.0f), std::any(2.0f)};
    ModuleDomain::Invoke(*obj, "OnAdapterLayout", one);
    ModuleDomain::Invoke(*obj, "OnAdapterLayout", two);
    // Enter is registered on both classes, but only Derived's entry appears: the search stops at
    // the first match. The two-argument call logs 1 + 2 = 3.
    EXPECT_EQ(d.calls, (std::vector<std::string>{"Derived.Enter", "Layout 3", "Layout2 3"}));
}

TEST_F(DomainFixture, MissingOperationsAndWrongCountsRunNothingAndGiveNone)
{
    auto obj = domain.Instantiate("Quillmere.UI.Derived");
    auto& d = dynamic_cast<Derived&>(*obj);
    const std::array<std::any, 1> one{std::any(1)};
    const std::array<std::any, 3> three{std::any(1.0f), std::any(1.0f), std::any(1.0f)};
    EXPECT_FALSE(ModuleDomain::Invoke(*obj, "NoSuch").has_value());
    // Enter takes no arguments, so one argument matches neither class's entry. The count is part
    // of the lookup, and a mismatch is treated like a missing name.
    EXPECT_FALSE(ModuleDomain::Invoke(*obj, "Enter", one).has_value());
    EXPECT_FALSE(ModuleDomain::Invoke(*obj, "OnAdapterLayout", three).has_value());
    EXPECT_FALSE(ModuleDomain::Invoke(nullptr, obj.get(), {}).has_value());
    EXPECT_TRUE(d.calls.empty());
}

TEST_F(DomainFixture, ArgumentsOfAnotherTypeFailBeforeAnythingRunsAndNoneAlwaysPasses)
{
    auto obj = domain.Instantiate("Quillmere.UI.Derived");
    auto& d = dynamic_cast<Derived&>(*obj);
    // The int is not converted to float. A std::any must hold exactly the parameter's type, so
    // callers have to write 3.0f.
    const std::array<std::any, 1> anInt{std::any(3)};
    try
    {
        ModuleDomain::Invoke(*obj, "OnAdapterLayout", anInt);
        FAIL() << "an int for a float parameter must not pass";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Parameter type mismatch");
    }
    EXPECT_TRUE(d.calls.empty());
    // The single element is an empty std::any. It passes for any parameter type and arrives as
    // that type's default value, which is why the float overload logs "Layout 0".
    const std::array<std::any, 1> none{};
    ModuleDomain::Invoke(*obj, "OnAdapterLayout", none);
    ModuleDomain::Invoke(*obj, "Named", none);
    ModuleDomain::Invoke(*obj, "Take", anInt);
    ModuleDomain::Invoke(*obj, "Take", none);
    EXPECT_EQ(d.calls, (std::vector<std::string>{"Layout 0", "name ", "some", "none"}));
}

TEST_F(DomainFixture, ErrorsRaisedByModuleCodeReachTheCaller)
{
    auto obj = domain.Instantiate("Quillmere.UI.Derived");
    // The exception keeps its type on the way out and is not turned into an empty result.
    EXPECT_THROW(ModuleDomain::Invoke(*obj, "Fail"), std::runtime_error);
}

TEST_F(DomainFixture, StaticOperationsAreCalledByClassName)
{
    const std::array<std::any, 1> arg{std::any(21)};
    EXPECT_EQ(std::any_cast<int>(domain.InvokeStatic("Quillmere.UI.Derived", "Twice", arg)), 42);
    EXPECT_FALSE(domain.InvokeStatic("Quillmere.UI.Missing", "Twice", arg).has_value());
    // Enter exists on the class but needs an object, so the static lookup does not find it.
    EXPECT_FALSE(domain.InvokeStatic("Quillmere.UI.Derived", "Enter").has_value());
}

}  // namespace
}  // namespace dm::engine::module
