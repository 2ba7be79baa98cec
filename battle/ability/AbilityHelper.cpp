/*
 * Turns expression text into a tree of Value nodes. Build and NamesUsed both go through BuildWith,
 * which calls itself for each parenthesised group and hands the pieces between operators to
 * ParseOperand. The two differ only in the resolver they pass: one looks names up, the other
 * records them, so checking and building follow the same syntax rules. Nothing is kept between
 * calls, and bad input leaves as an AbilityError.
 */
#include "battle/ability/AbilityHelper.h"

#include "battle/ability/TextTrim.h"

#include <charconv>
#include <system_error>

namespace AbilitySystem
{

namespace
{

bool OnlyBlanks(std::string_view s)
{
    return Trim(s).empty();
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsOperator(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/';
}

}  // namespace

EvalMethod AbilityHelper::ParseEvalMethod(char c)
{
    switch (c)
    {
        case '*':
            return EvalMethod::Multiply;
        case '-':
            return EvalMethod::Subtract;
        case '/':
            return EvalMethod::Divide;
        default:
            return EvalMethod::Add;
    }
}

namespace
{

// Temporary values first, then the custom ones, then the references.
template <typename Resolver>
Resolver LookupIn(const AbilityHelper::Names* custom, const AbilityHelper::References* reference,
                  const AbilityHelper::Names* temp)
{
    // The resolver type is a template parameter because the alias is private to AbilityHelper and
    // cannot be named here. The lambda copies only the list pointers, so the lists must outlive
    // it; the callers use it within a single call.
    return [=](const std::string& name) -> std::shared_ptr<Value>
    {
        if (auto v = AbilityHelper::FindFirst(temp, name))
        {
            return v;
        }
        if (auto v = AbilityHelper::FindFirst(custom, name))
        {
            return v;
        }
        return AbilityHelper::FindFirst(reference, name);
    };
}

}  // namespace

std::shared_ptr<Value> AbilityHelper::Build(std::string_view text, const Names* custom,
                                            const References* reference, const Names* temp)
{
    return BuildWith(text, LookupIn<Resolver>(custom, reference, temp), 0);
}

std::shared_ptr<Value> AbilityHelper::ParseValue(std::string_view operand, const Inner* inner,
                                                 const Names* custom, const References* reference,
                                                 const Names* temp)
{
    return ParseOperand(operand, inner, LookupIn<Resolver>(custom, reference, temp));
}

std::vector<std::string> AbilityHelper::NamesUsed(std::string_view text)
{
    std::vector<std::string> names;
    // Stands in for the lookup: every name is recorded and answered with a placeholder value, so
    // an unknown name never ends the parse. A name used twice is listed twice. The tree that
    // results is thrown away.
    const Resolver collect = [&](const std::string& name) -> std::shared_ptr<Value>
    {
        names.push_back(name);
        return std::make_shared<FloatValue>(name, 0.0f);
    };
    BuildWith(text, collect, 0);
    return names;
}

std::shared_ptr<Value> AbilityHelper::BuildWith(std::string_view text, const Resolver& resolve, int depth)
{
    // The whole text is depth 0 and each group adds one, so 64 nested groups pass and the 65th
    // throws. This bounds the recursion.
    if (depth > kMaxGroupDepth)
    {
        throw AbilityError("expression nested too deeply: " + std::string(text));
    }

    // Pass 1: every top-level group becomes "#k", built on its own buffer.
    std::string buffer;
    buffer.reserve(text.size());
    Inner inner;
    int level = 0;
    std::size_t groupStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '(')
        {
            if (level == 0)
            {
                groupStart = i;
            }
            ++level;
        }
        else if (c == ')')
        {
            --level;
            if (level == 0)
            {
                // For "2*(3+4)" the group opens at 2 and closes at 6, so the 3 characters from
                // index 3, "3+4", are built and the buffer becomes "2*#0". Brackets inside a group
                // only change the level here; the recursive call deals with them.
                inner.push_back(
                    BuildWith(text.substr(groupStart + 1, i - groupStart - 1), resolve, depth + 1));
                buffer += '#';
                buffer += std::to_string(inner.size() - 1);
            }
        }
        else if (level == 0)
        {
            buffer += c;
        }
    }

    // Pass 2: split at the operators, parsing each operand as it ends.
    std::vector<std::shared_ptr<Value>> operands;
    std::vector<EvalMethod> methods;
    std::size_t start = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i)
    {
        const char c = buffer[i];
        if (!IsOperator(c))
        {
            continue;
        }
        const std::string_view sofar(buffer.data() + start, i - start);
        // In "2*-3" nothing stands between "*" and "-", so the minus stays and the operand is
        // "-3". In "2-3" the "2" stands before it, so it is an operator.
        if (c == '-' && OnlyBlanks(sofar))
        {
            continue;  // a sign: it stays in the operand
        }
        operands.push_back(ParseOperand(sofar, &inner, resolve));
        methods.push_back(ParseEvalMethod(c));
        start = i + 1;
    }
    // The last operand has no operator after it. There is thus always one operand more than there
    // are methods, which lets the fold read operands[i + 1].
    operands.push_back(ParseOperand(std::string_view(buffer).substr(start), &inner, resolve));
    if (methods.empty())
    {
        return operands.front();
    }

    const auto fold = [&](EvalMethod a, EvalMethod b)
    {
        std::size_t i = 0;
        while (i < methods.size())
        {
            if (methods[i] == a || methods[i] == b)
            {
                // The result takes the left operand's place and i stays put, so the next operator
                // of the same rank takes this result as its left side: "8/2*3" becomes (8/2)*3,
                // not 8/(2*3).
                operands[i] = std::make_shared<EvalValue>(operands[i], operands[i + 1], methods[i]);
                operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                methods.erase(methods.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else
            {
                ++i;
            }
        }
    };
    // The order of the two folds gives the precedence. "2+3*4-1" first becomes 2, 3*4, 1 with "+"
    // and "-", then (2+3*4)-1.
    fold(EvalMethod::Multiply, EvalMethod::Divide);
    fold(EvalMethod::Add, EvalMethod::Subtract);
    return operands.front();
}

std::shared_ptr<Value> AbilityHelper::ParseOperand(std::string_view raw, const Inner* inner,
                                                   const Resolver& resolve)
{
    const std::string_view operand = Trim(raw);
    if (operand.empty())
    {
        throw AbilityError("empty operand in expression");
    }
    // The first characters alone decide that this is a number, so a name cannot begin with a
    // digit.
    const bool number =
        IsDigit(operand[0]) || (operand[0] == '-' && operand.size() > 1 && IsDigit(operand[1]));
    if (number)
    {
        float v = 0.0f;
        const char* end = operand.data() + operand.size();
        const auto [ptr, ec] = std::from_chars(operand.data(), end, v, std::chars_format::general);
        // The whole operand must be consumed: "5abc" stops at "a" and is refused, as is a number
        // too large for a float.
        if (ec != std::errc() || ptr != end)
        {
            throw AbilityError("数值转换错误: " + std::string(operand));
        }
        return std::make_shared<FloatValue>(std::string(operand), v);
    }
    if (operand[0] == '#')
    {
        std::size_t k = 0;
        const char* end = operand.data() + operand.size();
        const auto [ptr, ec] = std::from_chars(operand.data() + 1, end, k);
        // Without inner values, as ParseValue allows, any "#k" is refused.
        if (ec != std::errc() || ptr != end || !inner || k >= inner->size())
        {
            throw AbilityError("group index out of range: " + std::string(operand));
        }
        return (*inner)[k];
    }
    if (auto found = resolve(std::string(operand)))
    {
        return found;
    }
    throw AbilityError("引用数据不存在: " + std::string(operand));
}

}  // namespace AbilitySystem
