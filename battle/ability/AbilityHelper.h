#pragma once

#include "battle/ability/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace AbilitySystem
{

/// The expression builder: "2*(3+4)", "%meleedamage*1.5", "-5". Parenthesised groups are built first,
/// then "*" and "/" fold left to right, then "+" and "-". A "-" is a sign only at the start of an
/// operand, and signs apply to number literals only.
class AbilityHelper
{
public:
    using Names = std::vector<std::shared_ptr<NamedValue>>;
    using References = std::vector<std::shared_ptr<ReferenceValue>>;
    using Inner = std::vector<std::shared_ptr<Value>>;

    /// Groups nested deeper than this are refused.
    static constexpr int kMaxGroupDepth = 64;

    AbilityHelper() = delete;

    /// The built tree of an expression. Names resolve in the temporary, then the custom, then the
    /// reference values; a found value is shared, not copied. Any list may be null. Throws AbilityError
    /// with "数值转换错误: " (a malformed number), "引用数据不存在: " (an unknown name) or a message about
    /// an empty operand, a bad group index or too deep nesting.
    static std::shared_ptr<Value> Build(std::string_view text, const Names* custom,
                                        const References* reference, const Names* temp);
    /// One operand, trimmed: a number literal, "#k" (the k-th inner value) or a name.
    static std::shared_ptr<Value> ParseValue(std::string_view operand, const Inner* inner,
                                             const Names* custom, const References* reference,
                                             const Names* temp);
    /// "*" Multiply, "+" Add, "-" Subtract, "/" Divide, anything else Add.
    static EvalMethod ParseEvalMethod(char c);

    /// The first element whose name equals `name` exactly; none for a null list or no match.
    template <typename T>
    static std::shared_ptr<T> FindFirst(const std::vector<std::shared_ptr<T>>* list, std::string_view name)
    {
        if (list)
        {
            for (const auto& v : *list)
            {
                if (v && v->name == name)
                {
                    return v;
                }
            }
        }
        return nullptr;
    }

    /// Checks the syntax of an expression without resolving names and returns the names it uses, in
    /// the order the builder meets them (groups first). Throws AbilityError like Build for everything but
    /// unknown names.
    static std::vector<std::string> NamesUsed(std::string_view text);

private:
    using Resolver = std::function<std::shared_ptr<Value>(const std::string&)>;
    static std::shared_ptr<Value> BuildWith(std::string_view text, const Resolver& resolve, int depth);
    static std::shared_ptr<Value> ParseOperand(std::string_view operand, const Inner* inner,
                                               const Resolver& resolve);
};

}  // namespace AbilitySystem
