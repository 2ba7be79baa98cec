#pragma once

#include "battle/ability/Record.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AbilitySystem
{

class Ability;
class AbilityGroup;
class Modifier;

/// Where ability, group and modifier documents come from (the battle's assets, or a folder). Each
/// answer is the document text, or none when there is no such document; the source logs why.
class IAbilityTexts
{
public:
    virtual ~IAbilityTexts() = default;
    virtual std::optional<std::string> AbilityText(std::string_view name) = 0;
    virtual std::optional<std::string> GroupText(std::string_view name) = 0;
    virtual std::optional<std::string> ModifierText(std::string_view name) = 0;
    /// Why the last answer was none when the document is there and cannot be read (a FIFO, a device, a
    /// folder, too large); empty when it is simply not there or the source cannot tell.
    virtual std::string Fault() const { return {}; }
};

/// What a document check found: errors refuse the document, warnings do not.
struct DocumentCheck
{
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

/// Loads ability documents and refuses the ones that would fail in the battle: reader faults,
/// malformed expressions and resource names that could leave their folder. Names an expression uses
/// that neither the document, the owner's properties nor a trigger provides are only warned about,
/// since an attached ability may define them.
class AbilityLoader
{
public:
    /// Larger documents are refused before they are read.
    static constexpr std::size_t kMaxDocumentBytes = 4u << 20;

    AbilityLoader() = delete;

    /// False for an empty name, "..", an absolute path, a backslash, a NUL or a drive letter.
    static bool IsSafeResourceName(std::string_view name);

    /// Every fault of a read tree: expressions, resource names.
    static DocumentCheck Check(const Record& root);
    /// Reads the text as `root` and checks it. Throws AbilityError naming the source, line or field, also
    /// for a member that names no field (those, when asked for, are appended all the same); the
    /// warnings, when asked for, are appended.
    static std::shared_ptr<Record> Read(const ClassInfo& root, std::string_view text, std::string_view source,
                                        std::vector<std::string>* warnings = nullptr,
                                        std::vector<std::string>* unknownFields = nullptr);

    /// The current battle's document source; none (logged once) when the battle has none.
    static IAbilityTexts* BattleTexts();
    /// None (and one logged line) for an unsafe name, a missing document or a refused one.
    static std::shared_ptr<Ability> LoadAbility(std::string_view name, IAbilityTexts& texts);
    /// LoadAbility from the current battle's source (none, logged once, without one). A document loaded
    /// before in this battle is built again from the text then read, which passed its check then.
    static std::shared_ptr<Ability> LoadBattleAbility(std::string_view name);
    static std::shared_ptr<AbilityGroup> LoadGroup(std::string_view name, IAbilityTexts& texts);
    static std::shared_ptr<Modifier> LoadModifier(std::string_view name, IAbilityTexts& texts);
};

}  // namespace AbilitySystem
