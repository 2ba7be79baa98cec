/*
 * Finds nodes in a transform tree, binds click and pointer callbacks to game objects, and formats
 * money amounts. The engine removes listeners by id while callers know only their callback, so
 * adding a listener also records the pair in a ListenerBindings component on the same object, and
 * removing one searches that record. Button clicks and pointer events are recorded in separate
 * lists, so a callback has to be removed through the overload family that added it. Currency
 * formatting goes through ICU when it is available and otherwise falls back to a plain number.
 */
#include "core/util/ExtensionUtil.h"

#include "core/log/BDebug.h"
#include "core/util/IcuLibrary.h"
#include "core/util/ListenerBindings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>

using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;
using dm::engine::ui::Button;
using dm::engine::ui::EventTrigger;
using dm::engine::ui::EventTriggerType;

void ExtensionUtil::LogMissing(const Transform& t, std::string_view name)
{
    BDebug::Log("find path is null.name:" + std::string(name) + ",tranf parnet:" + t.GetGameObject().Name());
}

GameObject* ExtensionUtil::FindGo(Transform& t, std::string_view name)
{
    Transform* child = t.Find(name);
    return child != nullptr ? &child->GetGameObject() : nullptr;
}

// Searches depth first, asking each node's own Find before descending. A deep match under the
// first child therefore wins over a shallower one under the second: with A/C/Target and B/Target,
// the one under A is returned.
Transform* ExtensionUtil::FindInChild(Transform& t, std::string_view name)
{
    if (Transform* direct = t.Find(name))
    {
        return direct;
    }
    for (Transform* child : t.Children())
    {
        if (Transform* found = FindInChild(*child, name))
        {
            return found;
        }
    }
    return nullptr;
}

// Builds the path from the leaf upwards by prepending parent names. A non-empty n is kept as the
// tail of the path. The name of stop is left out: for Root/Panel/Btn with stop at Root the result
// is "Panel/Btn". A null stop, or one that is not an ancestor, lets the walk run to the root.
void ExtensionUtil::GetHierarchyName(Transform& t, const Transform* stop, std::string& n)
{
    if (n.empty())
    {
        n = t.GetGameObject().Name();
    }
    for (Transform* at = &t; at->Parent() != nullptr && at->Parent() != stop; at = at->Parent())
    {
        n = at->Parent()->GetGameObject().Name() + "/" + n;
    }
}

void ExtensionUtil::AddClickEvent(Button* btn, ClickCallback callback)
{
    if (btn == nullptr || !callback)
    {
        return;
    }
    auto& book = btn->GetGameObject().GetOrAddComponent<ListenerBindings>();
    // The lambda takes its own copy because the original is moved into the record on the next
    // line. Adding the same callback twice makes two listeners and two records.
    int id = btn->onClick.AddListener([callback] { callback(); });
    book.clicks.push_back({std::move(callback), id});
}

void ExtensionUtil::RemoveClickEvent(Button* btn, const ClickCallback& callback)
{
    if (btn == nullptr)
    {
        return;
    }
    auto* book = btn->GetGameObject().GetComponent<ListenerBindings>();
    if (book == nullptr)
    {
        return;
    }
    // Runs from the newest record to the oldest and removes one registration per call, so a
    // callback added twice needs two removals.
    for (auto it = book->clicks.rbegin(); it != book->clicks.rend(); ++it)
    {
        if (it->callback == callback)
        {
            btn->onClick.RemoveListener(it->id);
            // A reverse iterator's base() points one element past the one it refers to, hence the
            // step with next before converting. The erase invalidates the iterator, so the loop
            // has to end here.
            book->clicks.erase(std::next(it).base());
            return;
        }
    }
}

namespace
{

// Logs an error and returns null both for a null object and for one without a Button, so the
// callers below need a single test.
Button* ButtonOf(GameObject* go)
{
    if (go == nullptr)
    {
        BDebug::LogError("not found !!!!!!!!!!!!");
        return nullptr;
    }
    auto* btn = go->GetComponent<Button>();
    if (btn == nullptr)
    {
        BDebug::LogError(go->Name() + "not found component button!!!!!!!!!!!!");
    }
    return btn;
}

}  // namespace

void ExtensionUtil::AddClickEvent(GameObject* go, ClickCallback callback)
{
    if (Button* btn = ButtonOf(go))
    {
        AddClickEvent(btn, std::move(callback));
    }
}

void ExtensionUtil::RemoveClickEvent(GameObject* go, const ClickCallback& callback)
{
    if (Button* btn = ButtonOf(go))
    {
        RemoveClickEvent(btn, callback);
    }
}

// Creates the trigger and the record component on first use and returns the listener's id. An
// empty callback is registered too and simply does nothing when the event fires.
int ExtensionUtil::AddEvent(GameObject& go, EventTriggerType type, PointerCallback callback)
{
    auto& trigger = go.GetOrAddComponent<EventTrigger>();
    auto& book = go.GetOrAddComponent<ListenerBindings>();
    int id = trigger.Entry(type).AddListener(
        [callback](dm::engine::ui::PointerEventData& e)
        {
            if (callback)
            {
                callback(e);
            }
        });
    book.pointers.push_back({type, std::move(callback), id});
    return id;
}

void ExtensionUtil::RemoveEvent(GameObject& go, EventTriggerType type, const PointerCallback& callback)
{
    // Uses GetComponent, not GetOrAddComponent, so that a removal never creates components.
    auto* trigger = go.GetComponent<EventTrigger>();
    auto* book = go.GetComponent<ListenerBindings>();
    if (trigger == nullptr || book == nullptr)
    {
        return;
    }
    for (auto it = book->pointers.rbegin(); it != book->pointers.rend(); ++it)
    {
        // The type has to match as well, since one callback may be registered for several event
        // types on the same object.
        if (it->type == type && it->callback == callback)
        {
            trigger->Entry(type).RemoveListener(it->id);
            book->pointers.erase(std::next(it).base());
            return;
        }
    }
}

// Needs no Button: the click arrives through the EventTrigger. A null object is ignored without a
// log entry, unlike in the ClickCallback overload.
void ExtensionUtil::AddClickEvent(GameObject* go, PointerCallback callback)
{
    if (go != nullptr)
    {
        AddEvent(*go, EventTriggerType::PointerClick, std::move(callback));
    }
}

void ExtensionUtil::RemoveClickEvent(GameObject* go, const PointerCallback& callback)
{
    if (go != nullptr)
    {
        RemoveEvent(*go, EventTriggerType::PointerClick, callback);
    }
}

namespace
{

std::string Upper(std::string_view code)
{
    std::string out(code);
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char may hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// ISO code to the first locale with a region whose currency it is, in ICU's enumeration order.
const std::map<std::string, std::string>& CurrencyLocales(const Util::IcuLibrary& icu)
{
    // Built on the first call and kept for the rest of the run, so the walk over the ICU locales
    // happens once.
    static const std::map<std::string, std::string> map = [&icu]
    {
        std::map<std::string, std::string> out;
        const int32_t n = icu.uloc_countAvailable();
        for (int32_t i = 0; i < n; ++i)
        {
            const char* locale = icu.uloc_getAvailable(i);
            std::array<char, 8> country{};
            UErrorCode status = U_ZERO_ERROR;
            icu.uloc_getCountry(locale, country.data(), static_cast<int32_t>(country.size()), &status);
            if (U_FAILURE(status) || country[0] == '\0')
            {
                continue;  // not a specific culture
            }
            // Room for a three-letter code and its terminator.
            std::array<UChar, 4> currency{};
            status = U_ZERO_ERROR;
            int32_t len =
                icu.ucurr_forLocale(locale, currency.data(), static_cast<int32_t>(currency.size()), &status);
            if (U_FAILURE(status) || len != 3)
            {
                continue;
            }
            std::string code;
            for (int32_t k = 0; k < 3; ++k)
            {
                code.push_back(static_cast<char>(currency[static_cast<std::size_t>(k)]));
            }
            // emplace leaves an existing key alone, which is what keeps the first locale for a
            // currency shared by several regions.
            out.emplace(code, locale);
        }
        return out;
    }();
    return map;
}

}  // namespace

// Formats in the style of the locale mapped to the code, which is matched in upper case. A missing
// library, an unknown code or a failed ICU step ends in the two-decimal text without a currency
// sign, such as "3.50" for 3.5.
std::string ExtensionUtil::FormatCurrency(float amount, std::string_view code)
{
    std::string unavailable;
    const Util::IcuLibrary* icu = Util::IcuLibrary::Get(unavailable);
    const auto* map = icu != nullptr ? &CurrencyLocales(*icu) : nullptr;
    auto it = map != nullptr ? map->find(Upper(code)) : std::map<std::string, std::string>::const_iterator{};
    // The null test has to come first: without a map the iterator is a default one and may not be
    // compared.
    if (map != nullptr && it != map->end())
    {
        UErrorCode status = U_ZERO_ERROR;
        UNumberFormat* fmt = icu->unum_open(UNUM_CURRENCY, nullptr, 0, it->second.c_str(), nullptr, &status);
        if (U_SUCCESS(status))
        {
            std::array<UChar, 128> buffer{};
            int32_t len = icu->unum_formatDouble(fmt, static_cast<double>(amount), buffer.data(),
                                                 static_cast<int32_t>(buffer.size()), nullptr, &status);
            // Closed before the status is tested, so the formatter is released whether or not
            // formatting succeeded.
            icu->unum_close(fmt);
            if (U_SUCCESS(status))
            {
                // One UTF-16 unit takes at most 3 bytes in UTF-8, so 128 units need at most 384
                // and fit.
                std::array<char, 512> utf8{};
                int32_t outLen = 0;
                status = U_ZERO_ERROR;
                icu->u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &outLen, buffer.data(), len,
                                 &status);
                if (U_SUCCESS(status))
                {
                    return std::string(utf8.data(), static_cast<std::size_t>(outLen));
                }
            }
        }
        else if (fmt != nullptr)
        {
            icu->unum_close(fmt);
        }
    }
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.2f", static_cast<double>(amount));
    return text.data();
}
