/*
 * Exercises access to fields, properties and methods by name on two small classes that describe
 * themselves through reflection tables. Button's table points to Widget's, so a lookup on a Button
 * can go on to inherited members. The plain calls log an error and return a default when an object
 * or member is absent, but let a wrong value type throw. ReflectSetMember differs: it converts the
 * value first and uses binding flags to choose which members it may touch.
 */
#include "core/util/ReflectionExt.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

using dm::core::BindingFlags;
using dm::core::ReflectionTable;
using dm::engine::platform::LogType;

namespace
{

// Carries one member of each kind the tables support, plus a field listed as non-public.
class Widget : public dm::core::Reflectable
{
public:
    int clicks = 0;
    std::string label = "ok";

    float Scale() const { return scale_; }
    void SetScale(float s) { scale_ = s; }
    int Add(int a, int b) { return a + b + clicks; }
    void OnClick() { ++clicks; }

    // Static, so that a derived class can name this table as its base without having an object.
    static const ReflectionTable& Table()
    {
        // A function-local static is built once, on first use, and lives to the end of the
        // program. That matters because the table is handed out by reference and Button's table
        // keeps a pointer to it.
        static const ReflectionTable table = []
        {
            ReflectionTable t("Widget");
            t.Field("clicks", &Widget::clicks)
                .Field("label", &Widget::label)
                .Field("secret", &Widget::secret_, false)
                .Property("Scale", &Widget::Scale, &Widget::SetScale)
                .Method("Add", &Widget::Add)
                .Method("OnClick", &Widget::OnClick);
            return t;
        }();
        return table;
    }
    // The virtual call is what lets a lookup through a base pointer find the table of the object's
    // real class.
    const ReflectionTable& ReflectionMembers() const override { return Table(); }

    // Public to C++ so a test can read it directly, but listed with false, which makes it
    // non-public to the reflection calls.
    int secret_ = 7;

private:
    float scale_ = 1.0f;
};

class Button : public Widget
{
public:
    bool pressed = false;
    const ReflectionTable& ReflectionMembers() const override
    {
        static const ReflectionTable table = []
        {
            // Passing Widget's table as the base makes the inherited members reachable; Button
            // itself adds just pressed.
            ReflectionTable t("Button", &Widget::Table());
            t.Field("pressed", &Button::pressed);
            return t;
        }();
        return table;
    }
};

}  // namespace

TEST(ReflectionExt, ReadsWritesAndCallsListedMembersIncludingInheritedOnes)
{
    Button b;
    ReflectionExt::ReflectSetField(&b, "clicks", std::any(2));
    EXPECT_EQ(ReflectionExt::ReflectField<int>(&b, "clicks"), 2);
    EXPECT_EQ(ReflectionExt::ReflectField<std::string>(&b, "label"), "ok");
    ReflectionExt::ReflectSetProperty(&b, "Scale", std::any(2.5f));
    EXPECT_EQ(ReflectionExt::ReflectProperty<float>(&b, "Scale"), 2.5f);
    // 3 + 4 plus the 2 stored in clicks above gives 9, which shows that the method ran on this
    // very object.
    EXPECT_EQ(ReflectionExt::ReflectInvokeMethod<int>(&b, "Add", {std::any(3), std::any(4)}), 9);
    ReflectionExt::ReflectInvokeMethod(&b, "OnClick", {});
    // OnClick raised the 2 set at the start to 3.
    EXPECT_EQ(b.clicks, 3);
    EXPECT_NE(ReflectionExt::ReflectMethod(&b, "OnClick"), nullptr);
    EXPECT_FALSE(ReflectionExt::ReflectField<bool>(&b, "pressed"));
}

TEST(ReflectionExt, AbsentObjectsAndMembersLogTheirLinesAndGiveDefaults)
{
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "");
    Button b;
    // An absent field yields the default of the requested type, 0 for int, along with a logged
    // line.
    EXPECT_EQ(ReflectionExt::ReflectField<int>(&b, "missing"), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "Button no Field named missing."));
    EXPECT_EQ(ReflectionExt::ReflectProperty<int>(&b, "clicks"), 0);  // a field is not a property
    EXPECT_TRUE(log.Contains(LogType::Error, "Button no Property named clicks."));
    EXPECT_EQ(ReflectionExt::ReflectMethod(&b, "Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Button no Method named Nope."));
    // A base class's private member stays out of reach of the plain lookups.
    EXPECT_EQ(ReflectionExt::ReflectField<int>(&b, "secret"), 0);
    // The message names the object's own class, Button, although the field is listed in Widget's
    // table.
    EXPECT_TRUE(log.Contains(LogType::Error, "Button no Field named secret."));
    EXPECT_EQ(ReflectionExt::ReflectField<int>(nullptr, "clicks"), 0);
    ReflectionExt::ReflectInvokeMethod(nullptr, "OnClick", {});
    // Four failed lookups (missing, clicks as a property, Nope, secret) and two calls on a null
    // object make six lines.
    EXPECT_EQ(log.Count(LogType::Error), 6u);
    EXPECT_TRUE(log.Contains(LogType::Error, "reflection obj is null."));
}

TEST(ReflectionExt, WrongValueTypesReachTheCaller)
{
    Widget w;
    // The member exists here, so the failed cast is passed on to the caller instead of being
    // replaced by a default.
    EXPECT_THROW(ReflectionExt::ReflectField<std::string>(&w, "clicks"), std::bad_any_cast);
    EXPECT_THROW(ReflectionExt::ReflectSetField(&w, "clicks", std::any(std::string("x"))), std::bad_any_cast);
    // Add takes two arguments; a list of one is refused with an exception.
    EXPECT_THROW(ReflectionExt::ReflectInvokeMethod<int>(&w, "Add", {std::any(1)}), std::invalid_argument);
    // The failed set above threw before anything was written.
    EXPECT_EQ(w.clicks, 0);
}

TEST(ReflectionExt, SetMemberConvertsValuesAndLogsFieldsThatCannotTakeThem)
{
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "field=");
    Button b;
    // ReflectSetMember converts, so the text "12" fits an int field, where ReflectSetField would
    // throw bad_any_cast.
    ReflectionExt::ReflectSetMember(b, "clicks", std::any(std::string("12")), BindingFlags::Public);
    EXPECT_EQ(b.clicks, 12);
    ReflectionExt::ReflectSetMember(b, "label", std::any(5), BindingFlags::All);
    EXPECT_EQ(b.label, "5");
    // Names that belong to a property work too; the int 3 arrives as 3.0f.
    ReflectionExt::ReflectSetMember(b, "Scale", std::any(3), BindingFlags::Public);
    EXPECT_EQ(b.Scale(), 3.0f);
    ReflectionExt::ReflectSetMember(b, "secret", std::any(1), BindingFlags::Public);
    EXPECT_EQ(b.secret_, 7);  // not public, not asked for
    ReflectionExt::ReflectSetMember(b, "secret", std::any(1), BindingFlags::NonPublic);
    EXPECT_EQ(b.secret_, 1);  // base-class private members are reached here
    // A name found nowhere does not throw.
    ReflectionExt::ReflectSetMember(b, "absent", std::any(1), BindingFlags::All);

    // Text that is no number leaves the field at its earlier 12 and logs the target type and the
    // value.
    ReflectionExt::ReflectSetMember(b, "clicks", std::any(std::string("many")), BindingFlags::All);
    EXPECT_EQ(b.clicks, 12);
    EXPECT_TRUE(log.Contains(LogType::Error, "type=Int32,value=many"));
    // A value that a property cannot take throws, while the same failure on a field is just
    // logged.
    EXPECT_THROW(ReflectionExt::ReflectSetMember(b, "Scale", std::any(std::string("big")), BindingFlags::All),
                 std::invalid_argument);
}
