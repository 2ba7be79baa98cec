/*
 * Turns an author's textual requests into changes of a record tree and writes the tree back as
 * JSON. Events are looked up by type, modifiers by name and actions by a path of indices; the
 * helpers at the top resolve these to references into the live tree, which the public methods then
 * change in place. A new action is built from JSON text, so its fields go through the same
 * deserializer as JSON documents. Requests that do not fit end in an AbilityError, with quoted
 * input passed through Printable.
 */
#include "battle/ability/editor/AbilityEditing.h"

#include "engine/text/Printable.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/ActionOnTargets.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/RecordRegistry.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/editor/TreeText.h"

#include <algorithm>
#include <charconv>

namespace AbilitySystem::Editor
{

namespace
{

using dm::engine::text::Printable;

std::string EventName(AbilityEventType type)
{
    return Serializer::EnumText(EnumInfoOf<AbilityEventType>(), static_cast<std::int32_t>(type));
}

Ability* AsAbility(Record& root)
{
    return dynamic_cast<Ability*>(&root);
}

// The event list the place names: the root's own, or a modifier's of the ability.
RefList<AbilityEvent>& EventsOf(Record& root, std::string_view modifier)
{
    // A modifier name is looked up in an ability only. With an empty name the root's own list is
    // meant, whether the root is an ability or a modifier.
    if (!modifier.empty())
    {
        Ability* ability = AsAbility(root);
        if (!ability)
        {
            throw AbilityError("only an ability document has modifiers");
        }
        const auto m = ability->GetModifier(modifier);
        if (!m)
        {
            throw AbilityError("the ability has no modifier \"" + Printable(modifier) + "\"");
        }
        return m->events;
    }
    if (Ability* ability = AsAbility(root))
    {
        return ability->events;
    }
    if (auto* m = dynamic_cast<Modifier*>(&root))
    {
        return m->events;
    }
    throw AbilityError("a " + std::string(root.Class().name) + " document has no events");
}

std::string Where(const EditPlace& place)
{
    return place.modifier.empty() ? std::string() : " of modifier \"" + Printable(place.modifier) + "\"";
}

// Gives the first event of the place's type. AddEvent refuses a second event of a type in the same
// list, so the type is enough to identify an event it added.
AbilityEvent& FindEvent(Record& root, const EditPlace& place)
{
    const RefList<AbilityEvent>& events = EventsOf(root, place.modifier);
    if (events)
    {
        for (const auto& e : *events)
        {
            if (e && e->name == place.event)
            {
                return *e;
            }
        }
    }
    throw AbilityError("no " + EventName(place.event) + " event" + Where(place) + ": add the event first");
}

// The action list that `path` (all of it) leads to from the event.
RefList<AbilityAction>& ListAt(AbilityEvent& event, const std::vector<std::size_t>& path, std::size_t depth)
{
    RefList<AbilityAction>* list = &event.actions;
    for (std::size_t d = 0; d < depth; ++d)
    {
        const std::size_t i = path[d];
        // A null list counts as holding 0 entries, so it must be tested before its size is read.
        if (!*list || i >= (*list)->size())
        {
            throw AbilityError("no action at " + std::to_string(i) + " (the list holds " +
                               std::to_string(*list ? (*list)->size() : 0) + ")");
        }
        auto* holder = dynamic_cast<ActionOnTargets*>((**list)[i].get());
        if (!holder)
        {
            throw AbilityError("action " + std::to_string(i) + " (" + std::string((**list)[i]->Class().name) +
                               ") holds no actions");
        }
        list = &holder->actions;
    }
    return *list;
}

// Gives the JSON text for one field value. The first character decides whether the value is passed
// on as raw JSON; whether it parses is left to the deserializer. Booleans become 1 or 0 without
// quotes, in any letter case, so "True" gives 1. The rest, numbers included, goes as a quoted
// string: 12.5 becomes "12.5".
std::string JsonValueOf(const FieldInfo& f, const std::string& value)
{
    if (!value.empty() && (value.front() == '{' || value.front() == '['))
    {
        return value;  // an object or a list as JSON
    }
    if (f.kind == FieldKind::Bool)
    {
        std::string lower = value;
        // The character is taken as unsigned char because std::tolower is undefined for negative
        // values other than EOF, which bytes of UTF-8 text can be where char is signed.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (lower == "true" || lower == "1")
        {
            return "1";
        }
        if (lower == "false" || lower == "0")
        {
            return "0";
        }
        throw AbilityError(std::string(f.name) + ": \"" + Printable(value) + "\" is neither true nor false");
    }
    return Serializer::Quote(value);
}

}  // namespace

std::shared_ptr<Record> AbilityEditing::NewDocument(const ClassInfo& root, std::string_view name)
{
    // A class without a make function cannot be instantiated, so this has to be tested before the
    // call below.
    if (!root.make)
    {
        throw AbilityError(std::string(root.name) + " documents cannot be made");
    }
    auto doc = root.make();
    // The kind is checked because a name field need not be text: an event's name is an
    // AbilityEventType, and writing a string through its address would corrupt the record.
    if (const FieldInfo* f = NameField(root); f && f->kind == FieldKind::String)
    {
        *static_cast<std::string*>(f->address(*doc)) = std::string(name);
    }
    return doc;
}

AbilityEventType AbilityEditing::ParseEvent(std::string_view text)
{
    for (const EnumMember& m : EnumInfoOf<AbilityEventType>().members)
    {
        // The member with value 0 is refused like an unknown name, so a caller never gets it back
        // as a parsed event.
        if (m.name == text && m.value != 0)
        {
            return static_cast<AbilityEventType>(m.value);
        }
    }
    throw AbilityError("\"" + Printable(text) + "\" is no event type (OnSpellStart, OnProjectileHit, ...)");
}

// Cuts off one index per round: "2/0" gives 2, leaves "0", then gives 0 and ends. An empty text
// gives an empty path, which AddAction takes as the event's own list and RemoveAction refuses.
std::vector<std::size_t> AbilityEditing::ParsePath(std::string_view text)
{
    std::vector<std::size_t> path;
    while (!text.empty())
    {
        const std::size_t slash = text.find('/');
        const std::string_view part = text.substr(0, slash);
        std::size_t i = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), i);
        // std::from_chars stops at the first character that is no digit, so the end is compared to
        // refuse "2x". The error code covers parts that do not start with a digit, such as "-1",
        // and numbers too large for size_t.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size())
        {
            throw AbilityError("\"" + Printable(text) + "\" is no action place (indices from 0, as in 2/0)");
        }
        path.push_back(i);
        text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    }
    return path;
}

void AbilityEditing::AddEvent(Record& root, AbilityEventType type, std::string_view modifier)
{
    RefList<AbilityEvent>& events = EventsOf(root, modifier);
    if (events &&
        std::any_of(events->begin(), events->end(), [type](const auto& e) { return e && e->name == type; }))
    {
        throw AbilityError("there is an " + EventName(type) + " event already");
    }
    if (!events)
    {
        events = std::make_shared<std::vector<std::shared_ptr<AbilityEvent>>>();
    }
    auto event = std::make_shared<AbilityEvent>();
    event->name = type;
    // The event starts with an empty action list, not a null one.
    event->actions = std::make_shared<std::vector<std::shared_ptr<AbilityAction>>>();
    events->push_back(std::move(event));
}

void AbilityEditing::RemoveEvent(Record& root, AbilityEventType type, std::string_view modifier)
{
    RefList<AbilityEvent>& events = EventsOf(root, modifier);
    if (events)
    {
        const auto it = std::find_if(events->begin(), events->end(),
                                     [type](const auto& e) { return e && e->name == type; });
        if (it != events->end())
        {
            // The event's actions go with it. Removing the last event leaves an empty list, not a
            // null one.
            events->erase(it);
            return;
        }
    }
    throw AbilityError("there is no " + EventName(type) + " event to remove");
}

void AbilityEditing::AddModifier(Record& root, std::string_view name)
{
    Ability* ability = AsAbility(root);
    if (!ability)
    {
        throw AbilityError("only an ability document has modifiers");
    }
    // An empty modifier name in an EditPlace means the root itself, so a modifier without a name
    // could not be addressed by later edits.
    if (name.empty())
    {
        throw AbilityError("a modifier needs a name");
    }
    // Names must stay unique because the other edits find a modifier by its name alone.
    if (ability->GetModifier(name))
    {
        throw AbilityError("there is a modifier \"" + Printable(name) + "\" already");
    }
    if (!ability->modifiers)
    {
        ability->modifiers = std::make_shared<std::vector<std::shared_ptr<Modifier>>>();
    }
    auto m = std::make_shared<Modifier>();
    m->name = std::string(name);
    ability->modifiers->push_back(std::move(m));
}

void AbilityEditing::RemoveModifier(Record& root, std::string_view name)
{
    Ability* ability = AsAbility(root);
    // A root that is no ability gives null here and so ends in the same error as an unknown name.
    const auto m = ability ? ability->GetModifier(name) : nullptr;
    if (!m)
    {
        throw AbilityError("there is no modifier \"" + Printable(name) + "\" to remove");
    }
    // The search compares pointers, so the entry erased is the very modifier that GetModifier
    // returned.
    ability->modifiers->erase(std::find(ability->modifiers->begin(), ability->modifiers->end(), m));
}

// Builds the whole action before looking up its place. An unknown class, an unknown field or a
// value the deserializer throws on therefore ends the call before the tree is touched.
void AbilityEditing::AddAction(Record& root, const EditPlace& place, std::string_view className,
                               const FieldValues& fields, std::optional<std::size_t> at)
{
    const ClassInfo* cls = RecordRegistry::Find(className);
    // The IsA test is also what the static cast to AbilityAction further down rests on.
    if (!cls || !cls->IsA(AbilityAction::StaticClass()) || !cls->make)
    {
        throw AbilityError("\"" + Printable(className) +
                           "\" is no action class (Damage, LinearProjectile, ...)");
    }
    // For the class Damage with damage=12.5 the text becomes {"$type": "Damage", "damage":
    // "12.5"}.
    std::string json = "{\"$type\": " + Serializer::Quote(cls->name);
    for (const auto& [name, value] : fields)
    {
        // The init-capture gives the structured binding a plain name, as capturing a binding
        // directly is not allowed before C++20.
        const auto f = std::find_if(cls->all.begin(), cls->all.end(),
                                    [&key = name](const FieldInfo* info) { return info->name == key; });
        if (f == cls->all.end())
        {
            throw AbilityError(std::string(cls->name) + " has no field \"" + Printable(name) + "\"");
        }
        json += ", " + Serializer::Quote(name) + ": " + JsonValueOf(**f, value);
    }
    json += "}";
    const auto action = std::static_pointer_cast<AbilityAction>(
        Serializer::JsonDeseri(AbilityAction::StaticClass(), json, std::string(cls->name)));

    AbilityEvent& event = FindEvent(root, place);
    // The full path is followed here, since its last index names the action that takes the new
    // one, not a position in a list.
    RefList<AbilityAction>& list = ListAt(event, place.path, place.path.size());
    if (!list)
    {
        list = std::make_shared<std::vector<std::shared_ptr<AbilityAction>>>();
    }
    const std::size_t index = at.value_or(list->size());
    // An index equal to the size is allowed and appends. With three actions, 3 puts the new one
    // last and 4 is refused.
    if (index > list->size())
    {
        throw AbilityError("cannot put an action at " + std::to_string(index) + ": the list holds " +
                           std::to_string(list->size()));
    }
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), action);
}

void AbilityEditing::RemoveAction(Record& root, const EditPlace& place)
{
    // Must come first: with an empty path, size() - 1 below would wrap round to a huge depth, and
    // back() would be undefined.
    if (place.path.empty())
    {
        throw AbilityError("name the action to remove by its place (0 is the first)");
    }
    AbilityEvent& event = FindEvent(root, place);
    // Stops one level before the end of the path. For 2/0 this is the list inside the third
    // action, and the last index, 0, picks the entry to erase from it.
    RefList<AbilityAction>& list = ListAt(event, place.path, place.path.size() - 1);
    const std::size_t index = place.path.back();
    if (!list || index >= list->size())
    {
        throw AbilityError("no action at " + std::to_string(index) + " (the list holds " +
                           std::to_string(list ? list->size() : 0) + ")");
    }
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
}

std::string AbilityEditing::Write(const Record& root, std::string_view source)
{
    std::string text = Serializer::JsonSeri(root);
    // The record read back is dropped; the call is made for its exception, which keeps refused
    // text from being returned.
    AbilityLoader::Read(root.Class(), text, source);
    return text;
}

}  // namespace AbilitySystem::Editor
