/*
 * Evaluates the expressions and named values of an ability or modifier with placeholder inputs and
 * reports each as a line with its path and either a number or an error. Preview resets the ability
 * with constant reference values, then Walk recurses through the record's fields, handing the same
 * temporary values to each expression before evaluating it. This happens on the document itself,
 * not on a copy, so its expressions keep the temporary list and the trees built here.
 */
#include "battle/ability/editor/ExpressionPreview.h"

#include "battle/ability/Ability.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/ReferenceNames.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/editor/TreeText.h"

#include <limits>

namespace AbilitySystem::Editor
{

namespace
{

constexpr std::size_t kNoList = std::numeric_limits<std::size_t>::max();

// Holds references only, so the temporary values and the line vector must outlive it.
struct Walk
{
    const NamedValueList& temp;
    std::vector<PreviewLine>& lines;

    void Expression(const std::shared_ptr<NoNameExpressionValue>& e, const std::string& path)
    {
        if (!e)
        {
            return;
        }
        PreviewLine line{path, e->ToString(), std::nullopt, {}};
        // The error is caught for each expression, so one that cannot be evaluated gets a line
        // with its message and the walk goes on.
        try
        {
            // Must precede GetValue: setting the list drops any tree built earlier, so names are
            // resolved against these temporary values.
            e->SetTempValues(temp);
            line.value = e->GetValue();
        }
        catch (const AbilityError& error)
        {
            line.error = error.what();
        }
        lines.push_back(std::move(line));
    }

    void Named(NamedValue& value, const std::string& path)
    {
        // The text stays empty for a named value that is no expression, such as a plain number.
        PreviewLine line{path, {}, std::nullopt, {}};
        if (auto* expression = dynamic_cast<ExpressionValue*>(&value))
        {
            line.text = expression->value;
            expression->SetTempValues(temp);
        }
        try
        {
            line.value = value.GetValue();
        }
        catch (const AbilityError& error)
        {
            line.error = error.what();
        }
        lines.push_back(std::move(line));
    }

    void Visit(Record& record, const std::string& path)
    {
        // NoNameExpressionValue is a NamedValue too, but it is left out here because the field
        // that holds it reports it under the field's path.
        if (auto* named = dynamic_cast<NamedValue*>(&record);
            named != nullptr && dynamic_cast<NoNameExpressionValue*>(&record) == nullptr)
        {
            Named(*named, path);
        }
        for (const FieldInfo* f : record.Class().all)
        {
            // A field is joined with a dot and a child record with a slash. The second entry of a
            // list field "values" in a record "b" under "a" is reported as a/b.values[1].
            const std::string at = path + "." + std::string(f->name);
            switch (f->kind)
            {
                case FieldKind::Expression:
                    Expression(
                        *static_cast<const std::shared_ptr<NoNameExpressionValue>*>(f->address(record)), at);
                    break;
                case FieldKind::ExpressionList:
                {
                    const std::size_t n = f->listSize(record);
                    // The sentinel size for a list that is not there is tested first, otherwise
                    // the loop would run up to the largest size_t.
                    for (std::size_t i = 0; n != kNoList && i < n; ++i)
                    {
                        Expression(std::static_pointer_cast<NoNameExpressionValue>(f->listAt(record, i)),
                                   at + "[" + std::to_string(i) + "]");
                    }
                    break;
                }
                case FieldKind::Record:
                    if (const auto child = f->getRecord(record))
                    {
                        Visit(*child, path + "/" + ObjectName(*child));
                    }
                    break;
                case FieldKind::RecordList:
                {
                    const std::size_t n = f->listSize(record);
                    for (std::size_t i = 0; n != kNoList && i < n; ++i)
                    {
                        if (const auto child = f->listAt(record, i))
                        {
                            Visit(*child, path + "/" + ObjectName(*child));
                        }
                    }
                    break;
                }
                default:
                    break;
            }
        }
    }
};

}  // namespace

RefList<ReferenceValue> ExpressionPreview::GetReferenceValues()
{
    auto list = std::make_shared<std::vector<std::shared_ptr<ReferenceValue>>>();
    for (const auto& [name, type] : ReferenceNames())
    {
        (void)type;
        // Each reference name gets a reader that returns the same constant, so expressions naming
        // live properties can be evaluated without a battle.
        list->push_back(std::make_shared<ReferenceValue>(name, [] { return kReferenceValue; }));
    }
    return list;
}

NamedValueList ExpressionPreview::GetTempValues()
{
    auto list = std::make_shared<std::vector<std::shared_ptr<NamedValue>>>();
    list->push_back(std::make_shared<FloatValue>(std::string(kAttackDamageName), kAttackDamage));
    return list;
}

std::vector<PreviewLine> ExpressionPreview::Preview(const std::shared_ptr<Record>& root)
{
    std::shared_ptr<Ability> ability = std::dynamic_pointer_cast<Ability>(root);
    if (!ability)
    {
        auto modifier = std::dynamic_pointer_cast<Modifier>(root);
        if (!modifier)
        {
            throw AbilityError("a preview takes an ability or a modifier document");
        }
        // A lone modifier is put into a temporary ability, so that there is an ability to reset
        // with the reference values.
        ability = std::make_shared<Ability>();
        ability->modifiers = std::make_shared<std::vector<std::shared_ptr<Modifier>>>();
        ability->modifiers->push_back(modifier);
    }
    // Resetting comes before the walk, which evaluates. Values hold their owner only weakly, so
    // the local pointer also keeps a temporary ability alive until the walk is over.
    ability->Reset(GetReferenceValues());
    const NamedValueList temp = GetTempValues();
    std::vector<PreviewLine> lines;
    Walk walk{temp, lines};
    // Starts at the document's root, not at the ability, so the paths of a modifier document begin
    // with the modifier's own name.
    walk.Visit(*root, ObjectName(*root));
    return lines;
}

}  // namespace AbilitySystem::Editor
