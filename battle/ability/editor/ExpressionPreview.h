#pragma once

#include "battle/ability/Record.h"
#include "battle/ability/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace AbilitySystem::Editor
{

/// One expression of a document as the preview evaluates it: where it is, its text, and its value or
/// why it has none.
struct PreviewLine
{
    std::string path;
    std::string text;
    std::optional<float> value;
    std::string error;
};

/// What the authoring tool shows an expression to come to, with stand-ins for what only a battle knows:
/// every owner property reads 999 and the damage of the trigger 1.
class ExpressionPreview
{
public:
    static constexpr float kReferenceValue = 999.0f;
    static constexpr float kAttackDamage = 1.0f;

    /// "%" + the lower-case name of every property, in property order, each reading 999.
    static RefList<ReferenceValue> GetReferenceValues();
    /// "%attackdamage" = 1.
    static NamedValueList GetTempValues();

    /// Every expression of an ability or modifier document (a modifier is previewed inside an ability
    /// of its own) and every named value of the ability, in document order. The tree is bound for the
    /// preview, so it is no longer fit to be written back. Throws AbilityError for another root.
    static std::vector<PreviewLine> Preview(const std::shared_ptr<Record>& root);
};

}  // namespace AbilitySystem::Editor
