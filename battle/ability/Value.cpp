/*
 * Turns the values of ability documents into floats: constants, expression texts, references,
 * arrays and arithmetic nodes. An ExpressionValue has its text built into a tree on the first
 * Evaluate() and keeps the tree until its owner or temporary values change. Reset() must come
 * before that first evaluation, because building needs the owning ability's values. Nested calls
 * pass on a growing depth, which kMaxEvalDepth limits.
 */
#include "battle/ability/Value.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityHelper.h"
#include "battle/ability/FieldTable.h"

#include <cmath>
#include <limits>

namespace AbilitySystem
{

using detail::Make;

const ClassInfo& Value::StaticClass()
{
    // The null factory marks a class that is not created from a document by name, as with
    // NamedValue below.
    static const ClassInfo info("Value", nullptr, nullptr, {});
    return info;
}

const ClassInfo& NamedValue::StaticClass()
{
    static const ClassInfo info("NamedValue", &Value::StaticClass(), nullptr, {DM_FIELD(NamedValue, name)});
    return info;
}

const ClassInfo& FloatValue::StaticClass()
{
    static const ClassInfo info("FloatValue", &NamedValue::StaticClass(), Make<FloatValue>,
                                {DM_FIELD(FloatValue, value)});
    return info;
}

const ClassInfo& ExpressionValue::StaticClass()
{
    static const ClassInfo info("ExpressionValue", &NamedValue::StaticClass(), Make<ExpressionValue>,
                                {DM_FIELD(ExpressionValue, value)});
    return info;
}

const ClassInfo& NoNameExpressionValue::StaticClass()
{
    // Written as its text; no factory, since documents never name it in "$type".
    static const ClassInfo info("NoNameExpressionValue", &ExpressionValue::StaticClass(), nullptr, {}, true);
    return info;
}

const ClassInfo& ReferenceValue::StaticClass()
{
    static const ClassInfo info("ReferenceValue", &NamedValue::StaticClass(), Make<ReferenceValue>, {});
    return info;
}

const ClassInfo& ValueArray::StaticClass()
{
    static const ClassInfo info("ValueArray", &NamedValue::StaticClass(), Make<ValueArray>,
                                {DM_FIELD(ValueArray, index), DM_FIELD(ValueArray, values)});
    return info;
}

const ClassInfo& EvalValue::StaticClass()
{
    // Derives from Value directly, so an arithmetic node has no name.
    static const ClassInfo info(
        "EvalValue", &Value::StaticClass(), Make<EvalValue>,
        {DM_FIELD(EvalValue, value1), DM_FIELD(EvalValue, value2), DM_FIELD(EvalValue, method)});
    return info;
}

void Value::Reset(const std::shared_ptr<Ability>& ability)
{
    owner = ability;
}

void Value::Destroy()
{
    DestroyFields();
    owner.reset();
}

float FloatValue::Evaluate(int /*depth*/)
{
    return value;
}

void ExpressionValue::SetTempValues(NamedValueList list)
{
    // Passing the same list again keeps the tree. Any other list drops it, since the tree was
    // built against the old values.
    if (list == tempValues)
    {
        return;  // the same values (or none again): the built tree still holds
    }
    tempValues = std::move(list);
    builtValue.reset();
}

float ExpressionValue::Evaluate(int depth)
{
    // The limit itself is still allowed; the first depth above it throws.
    if (depth > kMaxEvalDepth)
    {
        throw AbilityError("expression nested too deeply: " + value);
    }
    // Set while this object is being evaluated further up the call chain. If A is "B + 1" and B is
    // "A", the second entry into A stops here instead of running on to the depth limit.
    if (evaluating_)
    {
        throw AbilityError("expression refers to itself: " + (name.empty() ? value : name));
    }
    // Clears the flag on return and on an exception alike. It is created after the check above,
    // because a refused inner call must leave the outer call's flag set.
    struct Guard
    {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{evaluating_ = true};
    try
    {
        if (!builtValue)
        {
            // The owner is needed only for building; a tree that already exists is evaluated
            // without it.
            const auto ability = owner.lock();
            if (!ability)
            {
                throw AbilityError("expression has no owner: " + value);
            }
            builtValue = AbilityHelper::Build(value, ability->values.get(), ability->referenceValues.get(),
                                              tempValues.get());
        }
        return builtValue->Evaluate(depth + 1);
    }
    catch (...)
    {
        // Nothing stays cached after a failure; this also breaks a cycle of built trees.
        builtValue.reset();
        throw;
    }
}

void ExpressionValue::Reset(const std::shared_ptr<Ability>& ability)
{
    Value::Reset(ability);
    // The tree was built from the previous owner's values. The temporary values stay.
    builtValue.reset();
}

void ExpressionValue::Destroy()
{
    builtValue.reset();
    // The temporary values belong to the trigger that made them and are shared by its actions.
    tempValues.reset();
    Value::Destroy();
}

std::shared_ptr<NoNameExpressionValue> NoNameExpressionValue::Parse(std::string_view text)
{
    // Only the exact text "0" counts as nothing; "0.0" still makes an object.
    if (text.empty() || text == "0")
    {
        return nullptr;
    }
    return std::make_shared<NoNameExpressionValue>(std::string(text));
}

float ReferenceValue::Evaluate(int /*depth*/)
{
    // The function is called on each evaluation, so the result follows its source; without one the
    // value is 0.
    return value ? value() : 0.0f;
}

void ReferenceValue::Destroy()
{
    value = nullptr;
    Value::Destroy();
}

namespace
{

// Truncation toward zero as the engine's float-to-int conversion does it: NaN gives 0, values
// outside the int range (both infinities among them) give the most negative int.
std::int32_t TruncateIndex(float f)
{
    // NaN and values out of range are caught first because casting them to an integer is undefined
    // in C++.
    if (std::isnan(f))
    {
        return 0;
    }
    // This is 2^31. The largest int, 2147483647, has no exact float, hence the test with >=, while
    // -2^31 itself is valid and passes. Inside the range, 2.9 gives 2 and -0.5 gives 0.
    constexpr float kLimit = 2147483648.0f;
    if (f >= kLimit || f < -kLimit)
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(f);
}

}  // namespace

float ValueArray::Evaluate(int depth)
{
    if (depth > kMaxEvalDepth)
    {
        throw AbilityError("expression nested too deeply: " + name);
    }
    if (!values)
    {
        return 0.0f;
    }
    // Without an index the first element is used.
    const std::int32_t i = index ? TruncateIndex(index->Evaluate(depth + 1)) : 0;
    // An index outside the array gives 0 and no error. With three elements, 2.7 picks the last and
    // 3.0 gives 0; the most negative int from TruncateIndex ends here too.
    if (i < 0 || static_cast<std::size_t>(i) >= values->size())
    {
        return 0.0f;
    }
    const auto& element = (*values)[static_cast<std::size_t>(i)];
    return element ? element->Evaluate(depth + 1) : 0.0f;
}

void ValueArray::Reset(const std::shared_ptr<Ability>& ability)
{
    // The owner is also handed to the index and the elements, because an expression among them
    // cannot be built without one.
    Value::Reset(ability);
    if (index)
    {
        index->Reset(ability);
    }
    if (values)
    {
        for (const auto& e : *values)
        {
            if (e)
            {
                e->Reset(ability);
            }
        }
    }
}

void ValueArray::Destroy()
{
    Value::Destroy();
}

char EvalValue::MethodToChar() const
{
    switch (method)
    {
        case EvalMethod::Add:
            return '+';
        case EvalMethod::Subtract:
            return '-';
        case EvalMethod::Multiply:
            return '*';
        case EvalMethod::Divide:
            return '/';
    }
    // Reached only when method holds none of the four values.
    return 'E';
}

float EvalValue::Evaluate(int depth)
{
    if (depth > kMaxEvalDepth)
    {
        throw AbilityError("expression nested too deeply");
    }
    // Both sides are evaluated, left first, whatever the method. A missing side counts as 0, so
    // Subtract without value1 negates value2.
    const float a = value1 ? value1->Evaluate(depth + 1) : 0.0f;
    const float b = value2 ? value2->Evaluate(depth + 1) : 0.0f;
    switch (method)
    {
        case EvalMethod::Add:
            return a + b;
        case EvalMethod::Subtract:
            return a - b;
        case EvalMethod::Multiply:
            return a * b;
        case EvalMethod::Divide:
            // Division by zero does not throw: in IEEE arithmetic 1 / 0 gives infinity and 0 / 0
            // gives NaN. As an array index, infinity falls outside the array and NaN picks element
            // 0.
            return a / b;
    }
    return 0.0f;
}

}  // namespace AbilitySystem
