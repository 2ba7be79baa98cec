#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/ability/AbilityEnums.h"
#include "battle/ability/Record.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace AbilitySystem
{

class Ability;
class NamedValue;

using NamedValueList = RefList<NamedValue>;

/// A number an ability reads: a literal, a named expression, a live property, one operation.
class Value : public Record
{
    DM_ABILITY_RECORD(Value)

public:
    /// Nesting beyond this (named expressions through each other, long operator chains) is refused,
    /// so hostile content cannot exhaust the stack.
    static constexpr int kMaxEvalDepth = 4096;

    /// The ability the value is evaluated for; set by Reset.
    std::weak_ptr<Ability> owner;

    /// Throws AbilityError when the value cannot be built or evaluated.
    float GetValue() { return Evaluate(0); }
    /// GetValue at a nesting depth; nodes pass depth + 1 to their operands.
    virtual float Evaluate(int depth) = 0;
    virtual void Reset(const std::shared_ptr<Ability>& ability);
    void Destroy() override;
};

class NamedValue : public Value
{
    DM_ABILITY_RECORD(NamedValue)

public:
    NamedValue() = default;
    explicit NamedValue(std::string valueName) : name(std::move(valueName)) {}

    std::string name;
};

class FloatValue : public NamedValue
{
    DM_ABILITY_RECORD(FloatValue)

public:
    FloatValue() = default;
    FloatValue(std::string valueName, float number) : NamedValue(std::move(valueName)), value(number) {}

    float value = 0.0f;

    float Evaluate(int depth) override;
};

/// A named expression: parsed on first evaluation, then evaluated from the cached tree until the
/// next reset or new temporary values.
class ExpressionValue : public NamedValue
{
    DM_ABILITY_RECORD(ExpressionValue)

public:
    ExpressionValue() = default;
    ExpressionValue(std::string valueName, std::string text)
        : NamedValue(std::move(valueName)), value(std::move(text))
    {
    }

    std::string value;
    /// Run-time: the built tree, none until the first evaluation.
    std::shared_ptr<Value> builtValue;
    /// Run-time: the temporary values of the current trigger (the list itself, shared).
    NamedValueList tempValues;

    /// Stores the list and drops the built tree, so names resolve in it on the next evaluation.
    void SetTempValues(NamedValueList list);
    /// Parse errors and a reference to itself throw AbilityError; nothing is cached then.
    float Evaluate(int depth) override;
    void Reset(const std::shared_ptr<Ability>& ability) override;
    void Destroy() override;

private:
    bool evaluating_ = false;
};

/// The type of every numeric parameter: an expression without a name, written as its bare text.
class NoNameExpressionValue : public ExpressionValue
{
    DM_ABILITY_RECORD(NoNameExpressionValue)

public:
    NoNameExpressionValue() = default;
    explicit NoNameExpressionValue(std::string text) : ExpressionValue({}, std::move(text)) {}

    /// None for an empty text or exactly "0", else a new expression of the text.
    static std::shared_ptr<NoNameExpressionValue> Parse(std::string_view text);
    const std::string& ToString() const { return value; }
};

/// A live value: each evaluation calls the function (an owner's property, for instance).
class ReferenceValue : public NamedValue
{
    DM_ABILITY_RECORD(ReferenceValue)

public:
    ReferenceValue() = default;
    ReferenceValue(std::string valueName, std::function<float()> reader)
        : NamedValue(std::move(valueName)), value(std::move(reader))
    {
    }

    /// Run-time; none reads as 0.
    std::function<float()> value;

    float Evaluate(int depth) override;
    void Destroy() override;
};

/// Picks one of its expressions by the index expression.
class ValueArray : public NamedValue
{
    DM_ABILITY_RECORD(ValueArray)

public:
    ValueArray() = default;
    ValueArray(std::string valueName, RefList<NoNameExpressionValue> elements)
        : NamedValue(std::move(valueName)), values(std::move(elements))
    {
    }

    std::shared_ptr<NoNameExpressionValue> index;
    RefList<NoNameExpressionValue> values;

    float Evaluate(int depth) override;
    void Reset(const std::shared_ptr<Ability>& ability) override;
    void Destroy() override;
};

/// One operation on two values; made by the expression builder.
class EvalValue : public Value
{
    DM_ABILITY_RECORD(EvalValue)

public:
    EvalValue() = default;
    EvalValue(std::shared_ptr<Value> left, std::shared_ptr<Value> right, EvalMethod operation)
        : value1(std::move(left)), value2(std::move(right)), method(operation)
    {
    }

    std::shared_ptr<Value> value1;
    std::shared_ptr<Value> value2;
    EvalMethod method = EvalMethod::Add;

    /// "+", "-", "*", "/", or 'E' for any other method.
    char MethodToChar() const;
    /// Single-precision arithmetic; an absent operand reads as 0.
    float Evaluate(int depth) override;
};

/// A parameter read as a number: 0 when absent.
template <typename V>
float ToFloat(const std::shared_ptr<V>& value)
{
    return value ? value->GetValue() : 0.0f;
}

/// A parameter read as the battle's fixed-point number: 0 when absent; NaN gives 0 and infinities
/// saturate.
template <typename V>
dm::engine::fixmath::Fixed ToFixed(const std::shared_ptr<V>& value)
{
    return dm::engine::fixmath::Fixed::FromFloat(ToFloat(value));
}

using Expression = std::shared_ptr<NoNameExpressionValue>;

/// A new expression of the text (for defaults such as "0.1"); the text is kept even when it is "0".
inline Expression MakeExpression(std::string text)
{
    return std::make_shared<NoNameExpressionValue>(std::move(text));
}

}  // namespace AbilitySystem
