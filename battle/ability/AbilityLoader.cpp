/*
 * Loads abilities, groups and modifiers from a document source and refuses those that break the
 * rules. A load checks the name, fetches the text and passes it through LoadAs to Read, which
 * parses it, rejects unknown members and runs a Checker over the finished tree. The Checker
 * collects errors, which refuse the document, and warnings, which do not. Failures inside LoadAs
 * are noted in ContentFaults and give a null pointer, so callers must test the result.
 * LoadBattleAbility also remembers accepted texts for the battle, and later loads of them skip the
 * check.
 */
#include "battle/ability/AbilityLoader.h"

#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityBattle.h"
#include "battle/ability/AbilityGroup.h"
#include "battle/ability/AbilityHelper.h"
#include "battle/ability/FieldPath.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/ReferenceNames.h"
#include "battle/ability/Serializer.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/ContentFaults.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>

namespace AbilitySystem
{

namespace
{

using dm::engine::text::Printable;

// The names every document may use without defining them: the entity's properties (their reference
// names live for the process), the attack's damage and the cooldown the monster set-up puts in "%cd".
const std::vector<std::string_view>& BuiltInNames()
{
    static const std::vector<std::string_view> names = []
    {
        std::vector<std::string_view> out;
        out.reserve(ReferenceNames().size() + 2);
        for (const auto& [name, type] : ReferenceNames())
        {
            out.emplace_back(name);
        }
        // The views point into storage that outlives this list, and the sort is what FinishNames
        // needs for its binary search.
        out.emplace_back(kAttackDamageName);
        out.emplace_back("%cd");
        std::sort(out.begin(), out.end());
        return out;
    }();
    return names;
}

// Fields that name a resource to load: they must stay inside their folder.
bool IsResourceField(const ClassInfo& owner, std::string_view field)
{
    if (field == "image")
    {
        return true;
    }
    if (field == "effectName")
    {
        return true;
    }
    // In an AbilityEvent a field called "path" is not treated as a resource, so the class has to
    // be looked at as well as the field name.
    return field == "path" && owner.name != "AbilityEvent";
}

// Lengths of time and counts: a negative number written there is a slip of the author, refused at
// load rather than left to the countdowns. Limits (bounceLimit, attackLimit) may be negative.
bool IsLengthOrCount(std::string_view field)
{
    // Names are compared exactly, so an entry must be spelled just as the field is registered; a
    // field that is not listed may hold a negative number.
    static constexpr std::string_view kFields[] = {
        "duration",      "delay",         "cooldown",      "castPoint",         "baskswing",
        "channelTime",   "interval",      "timerInterval", "minInterval",       "maxInterval",
        "placeDuration", "scaleDuration", "fadeDurtaion",  "readonly_duration", "descend",
        "subDuration",   "attackCount",   "targetCount",   "splitCount"};
    return std::find(std::begin(kFields), std::end(kFields), field) != std::end(kFields);
}

// The number a text is when it is only a number.
std::optional<float> Literal(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ')
    {
        text.remove_suffix(1);
    }
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text must be used up to its end: " 3 " gives 3, while "3*2" or a name gives nothing and
    // the caller leaves it unjudged.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

// Walks a record tree once, collecting errors, the names defined and the names used. FinishNames
// then compares the two sets of names. It must run after the whole walk, because a value may be
// used before the place where it is defined.
class Checker
{
public:
    DocumentCheck result;

    void Walk(const Record& record, const FieldPath& path)
    {
        Record& r = const_cast<Record&>(record);  // the accessors only read here
        const ClassInfo& cls = record.Class();
        // Only a named value changes the owner of the texts below it.
        const bool namesOwner = cls.IsA(NamedValue::StaticClass());
        std::string outer;
        if (namesOwner)
        {
            // The outer owner is put aside and restored at the end, so texts that follow a nested
            // named value are again counted for the enclosing one.
            outer = std::move(owner_);
            owner_ = static_cast<NamedValue&>(r).name;
            defined_.push_back(owner_);
        }
        for (const FieldInfo* f : cls.all)
        {
            // A path element only points to its parent on the stack, and the text is put together
            // when a message or a recorded name needs it.
            const FieldPath at{.parent = &path, .name = f->name};
            switch (f->kind)
            {
                case FieldKind::String:
                {
                    const auto& text = *static_cast<const std::string*>(f->address(r));
                    // An empty text means that no resource is named, so it passes here although
                    // IsSafeResourceName refuses an empty name.
                    if (!text.empty() && IsResourceField(cls, f->name) &&
                        !AbilityLoader::IsSafeResourceName(text))
                    {
                        result.errors.push_back(at.Text() + ": unsafe resource name \"" + Printable(text) +
                                                "\"");
                    }
                    break;
                }
                case FieldKind::Expression:
                {
                    const auto& e = *static_cast<const Expression*>(f->address(r));
                    CheckExpression(e, at);
                    if (e && IsLengthOrCount(f->name))
                    {
                        // Only a plain number can be judged at load: "-3" is refused, while "2*-3"
                        // is no literal and passes.
                        CheckNotNegative(Literal(e->ToString()), at);
                    }
                    break;
                }
                case FieldKind::Float:
                    if (IsLengthOrCount(f->name))
                    {
                        CheckNotNegative(*static_cast<const float*>(f->address(r)), at);
                    }
                    break;
                case FieldKind::Record:
                    if (const auto child = f->getRecord(r))
                    {
                        Walk(*child, at);
                    }
                    break;
                case FieldKind::RecordList:
                case FieldKind::ExpressionList:
                {
                    const std::size_t n = f->listSize(r);
                    // A size of -1 cast to size_t marks a list with nothing to walk; without this
                    // test the loop would run on to that huge number.
                    for (std::size_t i = 0; n != static_cast<std::size_t>(-1) && i < n; ++i)
                    {
                        if (const auto child = f->listAt(r, i))
                        {
                            const FieldPath element{.parent = &at, .index = i};
                            if (f->kind == FieldKind::ExpressionList)
                            {
                                CheckExpression(std::static_pointer_cast<NoNameExpressionValue>(child),
                                                element);
                            }
                            else
                            {
                                Walk(*child, element);
                            }
                        }
                    }
                    break;
                }
                default:
                    break;
            }
        }
        // A named expression's own text.
        if (const auto* named = dynamic_cast<const ExpressionValue*>(&record); named && !cls.asText)
        {
            // Checked while owner_ is still this value, since the names in its own text are what
            // link it to other values in FindCycle.
            CheckText(named->value, FieldPath{.parent = &path, .name = ".value", .suffix = true});
        }
        if (namesOwner)
        {
            owner_ = std::move(outer);
        }
    }

    void FinishNames()
    {
        // A document defines and uses a few dozen names; the built-in ones are the same for every
        // document, sorted once.
        std::vector<std::string_view> known(defined_.begin(), defined_.end());
        // Sorted because the lookup below is a binary search. A name found in neither list only
        // gives a warning, so the document still loads.
        std::sort(known.begin(), known.end());
        const std::vector<std::string_view>& builtIn = BuiltInNames();
        for (const auto& use : used_)
        {
            const std::string_view name(use.name);
            if (!std::binary_search(known.begin(), known.end(), name) &&
                !std::binary_search(builtIn.begin(), builtIn.end(), name))
            {
                result.warnings.push_back(use.where + ": \"" + use.name +
                                          "\" is not defined by this document");
            }
        }
        FindCycle();
    }

private:
    void CheckNotNegative(std::optional<float> value, const FieldPath& at)
    {
        if (value && *value < 0.0f)
        {
            result.errors.push_back(at.Text() + ": a length or count may not be negative (" +
                                    Serializer::FloatText(*value) + ")");
        }
    }

    void CheckExpression(const Expression& e, const FieldPath& at)
    {
        if (e)
        {
            CheckText(e->ToString(), at);
        }
    }

    void CheckText(const std::string& text, const FieldPath& at)
    {
        try
        {
            // Parses the text without looking names up. Names are recorded only if the whole text
            // parses; an empty text counts as an empty operand and is an error.
            std::vector<std::string> names = AbilityHelper::NamesUsed(text);
            if (!names.empty())
            {
                const std::string where = at.Text();
                for (auto& name : names)
                {
                    used_.push_back({std::move(name), where, owner_});
                }
            }
        }
        catch (const AbilityError& e)
        {
            // The exception stops here, so the walk goes on and one check can report several bad
            // texts.
            result.errors.push_back(at.Text() + ": \"" + Printable(text) + "\": " + e.what());
        }
    }

    // Named values that refer to each other would never finish evaluating.
    void FindCycle()
    {
        std::map<std::string, std::vector<std::string>> edges;
        for (const auto& use : used_)
        {
            // A use outside any named value cannot be part of a cycle. Values with the same name
            // share one entry, which gathers the names used by all of them.
            if (!use.owner.empty())
            {
                edges[use.owner].push_back(use.name);
            }
        }
        // Depth-first with an explicit stack: a long chain of values must not exhaust the call stack.
        std::map<std::string, int> state;  // 1 on the path, 2 done
        for (const auto& [start, unused] : edges)
        {
            if (state[start] != 0)
            {
                continue;
            }
            std::vector<std::pair<std::string, std::size_t>> path{{start, 0}};
            state[start] = 1;
            while (!path.empty())
            {
                // Both names refer into the last element of path, so next has to be advanced
                // before emplace_back below, which may move the elements.
                auto& [name, next] = path.back();
                // A name with no uses of its own gets an empty list here. Inserting into a
                // std::map leaves the outer loop's iterator valid.
                const auto& out = edges[name];
                if (next == out.size())
                {
                    state[name] = 2;
                    path.pop_back();
                    continue;
                }
                const std::string to = out[next++];
                const int seen = state[to];
                // Meeting a name that is still on the path closes a cycle. If a uses b, b uses c
                // and c uses b, the path is a, b, c; the search finds b, and the message reads "b
                // -> c -> b", leaving out a. A value that uses itself gives "a -> a". The search
                // ends at the first cycle.
                if (seen == 1)
                {
                    std::string cycle;
                    auto it =
                        std::find_if(path.begin(), path.end(), [&](const auto& p) { return p.first == to; });
                    for (; it != path.end(); ++it)
                    {
                        cycle += it->first + " -> ";
                    }
                    result.errors.push_back("values: \"" + cycle + to + "\" refer to each other");
                    return;
                }
                // A name in state 2 has been followed to its end without a cycle and is not
                // followed again, so each name is expanded once.
                if (seen == 0)
                {
                    state[to] = 1;
                    path.emplace_back(to, 0);
                }
            }
        }
    }

    struct Use
    {
        std::string name;
        std::string where;
        std::string owner;  ///< the named value whose text uses it, or empty
    };

    std::vector<std::string> defined_;
    std::vector<Use> used_;
    std::string owner_;
};

// A text that was read and checked once builds the same tree again, which needs no new check.
enum class Checked
{
    No,
    Before,
};

// `fault`: why the source gave no text, when it can tell (a FIFO, a device, a folder at the name).
template <typename T>
std::shared_ptr<T> LoadAs(std::string_view kind, std::string_view name,
                          const std::optional<std::string>& text, Checked checked = Checked::No,
                          const std::string& fault = {})
{
    // No text means that the source had nothing to give. This is noted as a content fault, with
    // the source's reason if it gave one.
    if (!text)
    {
        GamePlay::ContentFaults::Note(
            std::string(kind) + " \"" + Printable(name) + "\" " +
            (fault.empty() ? "has no document" : "cannot be read: " + Printable(fault)));
        return nullptr;
    }
    try
    {
        // Skips Read, so the checks are not run and their warnings are not logged a second time.
        // The text is still parsed, and the caller gets a new tree.
        if (checked == Checked::Before)
        {
            return std::static_pointer_cast<T>(
                Serializer::JsonDeseri(T::StaticClass(), *text, name, nullptr));
        }
        // What the check only warns about is said here too, once a document.
        std::vector<std::string> warnings;
        auto tree =
            std::static_pointer_cast<T>(AbilityLoader::Read(T::StaticClass(), *text, name, &warnings));
        for (const std::string& warning : warnings)
        {
            BDebug::LogWarning(std::string(kind) + " " + Printable(warning));
        }
        return tree;
    }
    catch (const AbilityError& e)
    {
        // Printable is applied because the message can quote text from the document.
        const std::string why = std::string(kind) + " refused: " + Printable(e.what());
        BDebug::LogError(why);
        GamePlay::ContentFaults::Note(why);
        return nullptr;
    }
}

// Returns true when the caller has to stop. It runs before the source is asked, so a refused name
// never reaches it.
bool RefuseName(std::string_view kind, std::string_view name)
{
    if (AbilityLoader::IsSafeResourceName(name))
    {
        return false;
    }
    BDebug::LogError(std::string(kind) + " name refused: \"" + Printable(name) + "\"");
    return true;
}

}  // namespace

bool AbilityLoader::IsSafeResourceName(std::string_view name)
{
    // With backslashes refused, "/" is the only separator the loop below has to split at. A NUL
    // would end the name early wherever it is used as a C string.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
    {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':')
    {
        return false;  // a drive letter
    }
    std::size_t start = 0;
    while (start <= name.size())
    {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        // Compares whole segments: "a/../b" is refused, while "a..b" passes. Because start may
        // equal the size, the segment after the last slash is compared too, and start then moves
        // past the end and stops the loop.
        if (name.substr(start, slash - start) == "..")
        {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

DocumentCheck AbilityLoader::Check(const Record& root)
{
    Checker checker;
    checker.Walk(root, FieldPath{});
    checker.FinishNames();
    // The move is written out because a member of a local object is not moved implicitly on
    // return.
    return std::move(checker.result);
}

std::shared_ptr<Record> AbilityLoader::Read(const ClassInfo& root, std::string_view text,
                                            std::string_view source, std::vector<std::string>* warnings,
                                            std::vector<std::string>* unknownFields)
{
    // Tested before parsing, so an oversized text costs no parse.
    if (text.size() > kMaxDocumentBytes)
    {
        throw AbilityError(std::string(source) + ": larger than " + std::to_string(kMaxDocumentBytes) +
                           " bytes");
    }
    // A member the reader would skip is a typo or another kind of file: refused here, for the battle as
    // for the check, since the battle would play the document without it.
    std::vector<std::string> unknown;
    auto tree = Serializer::JsonDeseri(root, text, source, &unknown);
    // Handed over before the throw below, so the caller gets the full list even though the
    // exception quotes only the first entry. With three unknown members the message ends in " (and
    // 2 more)".
    if (unknownFields != nullptr)
    {
        unknownFields->insert(unknownFields->end(), unknown.begin(), unknown.end());
    }
    if (!unknown.empty())
    {
        throw AbilityError(unknown.front() + (unknown.size() > 1
                                                  ? " (and " + std::to_string(unknown.size() - 1) + " more)"
                                                  : ""));
    }
    DocumentCheck check = Check(*tree);
    if (!check.errors.empty())
    {
        std::string message = std::string(source) + ": " + check.errors.front();
        if (check.errors.size() > 1)
        {
            message += " (and " + std::to_string(check.errors.size() - 1) + " more)";
        }
        throw AbilityError(message);
    }
    // Reached only by an accepted document; when Read throws, warnings is left as it was.
    if (warnings)
    {
        for (auto& w : check.warnings)
        {
            warnings->push_back(std::string(source) + ": " + std::move(w));
        }
    }
    return tree;
}

IAbilityTexts* AbilityLoader::BattleTexts()
{
    AbilityBattle& battle = AbilityBattle::Current();
    // Without a source the caller gets null, and the message is logged once instead of at each
    // load.
    if (!battle.texts)
    {
        battle.LogOnce("ability documents cannot be loaded: no document source in this battle");
    }
    return battle.texts;
}

std::shared_ptr<Ability> AbilityLoader::LoadAbility(std::string_view name, IAbilityTexts& texts)
{
    if (RefuseName("ability", name))
    {
        return nullptr;
    }
    // Fetched in a statement of its own: function arguments are evaluated in no fixed order, and
    // Fault has to be asked after the fetch it explains.
    std::optional<std::string> text = texts.AbilityText(name);
    return LoadAs<Ability>("ability", name, text, Checked::No, texts.Fault());
}

// Keeps the text of each ability that loaded, not its tree. Each call parses again and returns a
// separate tree, so merging into one monster's ability leaves the others alone.
std::shared_ptr<Ability> AbilityLoader::LoadBattleAbility(std::string_view name)
{
    IAbilityTexts* texts = BattleTexts();
    if (texts == nullptr)
    {
        return nullptr;
    }
    // The documents of this battle's source that loaded: each monster of a kind loads the same ones.
    struct LoadedTexts
    {
        const IAbilityTexts* source = nullptr;
        std::map<std::string, std::optional<std::string>, std::less<>> byName;
    };
    auto& loaded = AbilityBattle::Current().context().Slot<LoadedTexts>();
    // Texts from another source may differ under the same name, so a change of source empties the
    // store.
    if (loaded.source != texts)
    {
        loaded.byName.clear();
        loaded.source = texts;
    }
    // A stored name has already passed RefuseName and the full check, so neither is repeated and
    // the source is not asked again. The map's std::less<> allows a lookup by string_view without
    // building a string.
    if (const auto it = loaded.byName.find(name); it != loaded.byName.end())
    {
        return LoadAs<Ability>("ability", name, it->second, Checked::Before);
    }
    if (RefuseName("ability", name))
    {
        return nullptr;
    }
    std::optional<std::string> text = texts->AbilityText(name);
    auto ability = LoadAs<Ability>("ability", name, text, Checked::No, texts->Fault());
    if (ability)
    {
        // Only successes are stored: a missing or refused document is fetched and reported again
        // on the next call. The text is moved only now, after LoadAs has finished reading it.
        loaded.byName.emplace(std::string(name), std::move(text));
    }
    return ability;
}

std::shared_ptr<AbilityGroup> AbilityLoader::LoadGroup(std::string_view name, IAbilityTexts& texts)
{
    if (RefuseName("ability group", name))
    {
        return nullptr;
    }
    // Groups and modifiers are not remembered; each load fetches and checks the document anew.
    std::optional<std::string> text = texts.GroupText(name);
    return LoadAs<AbilityGroup>("ability group", name, text, Checked::No, texts.Fault());
}

std::shared_ptr<Modifier> AbilityLoader::LoadModifier(std::string_view name, IAbilityTexts& texts)
{
    if (RefuseName("modifier", name))
    {
        return nullptr;
    }
    std::optional<std::string> text = texts.ModifierText(name);
    return LoadAs<Modifier>("modifier", name, text, Checked::No, texts.Fault());
}

}  // namespace AbilitySystem
