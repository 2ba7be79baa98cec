#include "battle/ability/Ability.h"
#include "battle/ability/AbilityHelper.h"
#include "battle/ability/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace
{

using namespace AbilitySystem;

// An ability with the given named values, bound so its expressions can be evaluated.
std::shared_ptr<Ability> AbilityWith(std::vector<std::shared_ptr<NamedValue>> values,
                                     RefList<ReferenceValue> references = nullptr)
{
    auto a = std::make_shared<Ability>();
    a->values = std::make_shared<std::vector<std::shared_ptr<NamedValue>>>(std::move(values));
    a->Reset(references);
    return a;
}

float Eval(const std::string& text, const std::shared_ptr<Ability>& ability)
{
    auto e = MakeExpression(text);
    e->Reset(ability);
    return e->GetValue();
}

std::string ErrorOf(const std::string& text, const std::shared_ptr<Ability>& ability)
{
    try
    {
        Eval(text, ability);
    }
    catch (const AbilityError& e)
    {
        return e.what();
    }
    return "(no error)";
}

TEST(Expression, ArithmeticFollowsPrecedenceSignsAndLeftGrouping)
{
    const auto ability = AbilityWith({std::make_shared<FloatValue>("x", 4.0f)});
    const struct
    {
        const char* text;
        float result;
    } cases[] = {
        {"2*(3+4)", 14.0f}, {"(3+4)*2", 14.0f},    {"10-4-3", 3.0f},   {"8/4/2", 1.0f}, {"2+3*4", 14.0f},
        {"2*-3", -6.0f},    {"2--3", 5.0f},        {"-5", -5.0f},      {" 1.5 ", 1.5f}, {"x*x-1", 15.0f},
        {"((x))", 4.0f},    {"2*(x-(1+1))", 4.0f}, {"1e5", 100000.0f}, {"10/4", 2.5f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Eval(c.text, ability), c.result) << c.text;
    }
    // Division by zero follows float arithmetic.
    EXPECT_EQ(Eval("1/0", ability), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(Eval("x/0*0", ability)));
}

TEST(Expression, MalformedTextFailsWithItsMessage)
{
    const auto ability = AbilityWith({std::make_shared<FloatValue>("x", 4.0f)});
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"-x", "引用数据不存在: -x"},          {"-(1+2)", "引用数据不存在: -#0"},
        {"1e-5", "数值转换错误: 1e"},          {"y+1", "引用数据不存在: y"},
        {"1.2.3", "数值转换错误: 1.2.3"},      {"2*", "empty operand in expression"},
        {"*2", "empty operand in expression"}, {"-", "引用数据不存在: -"},
        {"1e99", "数值转换错误: 1e99"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ErrorOf(c.text, ability), c.message) << c.text;
    }
}

TEST(Expression, UnbalancedGroupsDropTextLikeTheBuilder)
{
    const auto ability = AbilityWith({});
    // Text after an unmatched "(" is dropped; an unmatched ")" hides text until a "(" closes a level.
    EXPECT_EQ(Eval("2+3(4", ability), 5.0f) << "the operand reads \"3\"";
    EXPECT_EQ(Eval("2+3)4", ability), 5.0f) << "\"4\" sits below depth 0";
}

TEST(Expression, NamesResolveInTemporaryThenCustomThenReferenceValues)
{
    auto refs = std::make_shared<std::vector<std::shared_ptr<ReferenceValue>>>();
    float live = 7.0f;
    refs->push_back(std::make_shared<ReferenceValue>("%hp", [&live] { return live; }));
    refs->push_back(std::make_shared<ReferenceValue>("k", [] { return 100.0f; }));
    const auto ability = AbilityWith({std::make_shared<FloatValue>("k", 2.0f)}, refs);

    auto e = MakeExpression("k+%hp");
    e->Reset(ability);
    EXPECT_EQ(e->GetValue(), 9.0f) << "custom k wins over reference k";
    live = 8.0f;
    EXPECT_EQ(e->GetValue(), 10.0f) << "a reference value is read live from the built tree";

    auto temp = std::make_shared<std::vector<std::shared_ptr<NamedValue>>>();
    temp->push_back(std::make_shared<FloatValue>("k", 50.0f));
    e->SetTempValues(temp);
    EXPECT_EQ(e->GetValue(), 58.0f) << "a temporary value wins over both";

    // Another trigger's values replace them; the same list again (or none again) keeps the built tree.
    auto next = std::make_shared<std::vector<std::shared_ptr<NamedValue>>>();
    next->push_back(std::make_shared<FloatValue>("k", 60.0f));
    e->SetTempValues(next);
    EXPECT_EQ(e->GetValue(), 68.0f);
    e->SetTempValues(next);
    EXPECT_EQ(e->GetValue(), 68.0f);
    e->SetTempValues(nullptr);
    EXPECT_EQ(e->GetValue(), 10.0f) << "back to the custom value";
}

TEST(Expression, ABuiltTreeKeepsTheValueItFoundUntilTheNextReset)
{
    const auto ability = AbilityWith({std::make_shared<FloatValue>("x", 1.0f)});
    auto e = MakeExpression("x*10");
    e->Reset(ability);
    EXPECT_EQ(e->GetValue(), 10.0f);
    EXPECT_TRUE(ability->SetValue("x", 3.0f));
    EXPECT_FALSE(ability->SetValue("missing", 3.0f));
    EXPECT_EQ(e->GetValue(), 10.0f);
    e->Reset(ability);
    EXPECT_EQ(e->GetValue(), 30.0f);
}

TEST(Expression, NamedExpressionsChainAndACycleFailsInsteadOfRecursing)
{
    const auto ability = AbilityWith({
        std::make_shared<ExpressionValue>("a", "b+1"),
        std::make_shared<ExpressionValue>("b", "2*3"),
        std::make_shared<ExpressionValue>("self", "self+1"),
        std::make_shared<ExpressionValue>("p", "q"),
        std::make_shared<ExpressionValue>("q", "p*2"),
    });
    EXPECT_EQ(Eval("a", ability), 7.0f);
    EXPECT_EQ(ErrorOf("self", ability), "expression refers to itself: self");
    EXPECT_EQ(ErrorOf("p", ability), "expression refers to itself: p");
    // The failure leaves nothing cached: the next evaluation fails the same way.
    EXPECT_EQ(ErrorOf("p", ability), "expression refers to itself: p");
}

TEST(Expression, HostileNestingIsRefusedRatherThanExhaustingTheStack)
{
    const auto ability = AbilityWith({});
    EXPECT_EQ(ErrorOf(std::string(200, '(') + "1" + std::string(200, ')'), ability)
                  .rfind("expression nested too deeply", 0),
              0u);
    std::string longChain = "1";
    for (int i = 0; i < 5000; ++i)
    {
        longChain += "+1";
    }
    EXPECT_EQ(ErrorOf(longChain, ability), "expression nested too deeply");

    std::vector<std::shared_ptr<NamedValue>> chain;
    for (int i = 0; i < 5000; ++i)
    {
        chain.push_back(
            std::make_shared<ExpressionValue>("v" + std::to_string(i), "v" + std::to_string(i + 1)));
    }
    chain.push_back(std::make_shared<FloatValue>("v5000", 1.0f));
    EXPECT_EQ(ErrorOf("v0", AbilityWith(std::move(chain))).rfind("expression nested too deeply", 0), 0u);
}

TEST(Expression, AnExpressionWithoutOwnerFails)
{
    auto e = MakeExpression("1");
    EXPECT_THROW(e->GetValue(), AbilityError);
}

TEST(Expression, ParseTurnsEmptyAndZeroIntoNoneAndAbsentReadsZero)
{
    EXPECT_EQ(NoNameExpressionValue::Parse(""), nullptr);
    EXPECT_EQ(NoNameExpressionValue::Parse("0"), nullptr);
    ASSERT_NE(NoNameExpressionValue::Parse("0.0"), nullptr);
    EXPECT_EQ(NoNameExpressionValue::Parse("0.0")->ToString(), "0.0");
    const Expression none;
    EXPECT_EQ(ToFloat(none), 0.0f);
    EXPECT_EQ(ToFixed(none).Raw(), 0);
}

TEST(ValueArray, TruncatedIndexPicksAnElementAndOutOfRangeGivesZero)
{
    const struct
    {
        const char* index;
        float result;
    } cases[] = {{"1.9", 20.0f}, {"-0.5", 10.0f}, {"0", 10.0f}, {"3", 0.0f},
                 {"-1", 0.0f},   {"1/0", 0.0f},   {"2", 30.0f}};
    for (const auto& c : cases)
    {
        auto elements = std::make_shared<std::vector<Expression>>();
        for (const char* e : {"10", "20", "30"})
        {
            elements->push_back(MakeExpression(e));
        }
        auto array = std::make_shared<ValueArray>("arr", elements);
        array->index = MakeExpression(c.index);
        const auto ability = AbilityWith({array});
        EXPECT_EQ(Eval("arr", ability), c.result) << c.index;
    }
    auto empty = std::make_shared<ValueArray>();
    EXPECT_EQ(empty->GetValue(), 0.0f);
}

TEST(AbilityHelper, NamesUsedChecksSyntaxWithoutResolving)
{
    EXPECT_EQ(AbilityHelper::NamesUsed("%meleedamage*(1+bonus)"),
              (std::vector<std::string>{"bonus", "%meleedamage"}))
        << "groups are built first";
    EXPECT_THROW(AbilityHelper::NamesUsed("1e-5"), AbilityError);
    EXPECT_EQ(AbilityHelper::ParseEvalMethod('?'), EvalMethod::Add);
}

}  // namespace
