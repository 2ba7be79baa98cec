/*
 * Turns the text of an input script into per-step hero input, refusing the whole script at the
 * first thing that does not fit. The top-level object is checked first, then the frames in file
 * order, with two helpers reading the optional stick, position and button fields of an entry. A
 * helper's message names the field and the caller puts the entry's index before it. A script is
 * handed back only once its last entry has passed, so a caller never gets a partly read one.
 */
#include "engine/text/SafeJson.h"

#include "battle/match/LocalMatch.h"

#include <cmath>

namespace GamePlay::World
{

using dm::engine::fixmath::FloatVector2;

namespace
{

// A missing field is no error: it returns true and leaves `out` as it was, so the entry keeps the
// frame's default.
bool ReadAxis(const nlohmann::json& entry, const char* field, float limit, FloatVector2& out,
              std::string& error)
{
    const auto it = entry.find(field);
    if (it == entry.end())
    {
        return true;
    }
    // The size is tested before the elements are touched, and the element types before
    // get<double>, which throws on a value that is not a number.
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    {
        error = std::string("\"") + field + "\" must be two numbers";
        return false;
    }
    const double x = (*it)[0].get<double>();
    const double y = (*it)[1].get<double>();
    // The range is tested on the doubles, before they narrow to float. NaN compares false with any
    // limit, so it needs the isfinite test.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > static_cast<double>(limit) ||
        std::abs(y) > static_cast<double>(limit))
    {
        error = std::string("\"") + field + "\" is out of range (each axis within ±" +
                std::to_string(static_cast<int>(limit)) + ")";
        return false;
    }
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool ReadButton(const nlohmann::json& entry, const char* field, bool& out, std::string& error)
{
    const auto it = entry.find(field);
    if (it == entry.end())
    {
        return true;
    }
    // Only true and false pass; a 1 or "true" is refused, not converted.
    if (!it->is_boolean())
    {
        error = std::string("\"") + field + "\" must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace

std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error)
{
    dm::engine::text::JsonError jsonError;
    const auto doc = dm::engine::text::ParseJson(text, jsonError);
    if (!doc)
    {
        error = jsonError.message;
        return std::nullopt;
    }
    if (!doc->is_object())
    {
        error = "the input script must be an object with \"frames\"";
        return std::nullopt;
    }
    InputScript script;
    static const std::set<std::string> kTop = {"hero", "frames"};
    for (const auto& [key, value] : doc->items())
    {
        // Unknown names are errors, so a misspelt field cannot pass silently as one left out.
        if (kTop.count(key) == 0)
        {
            error = "unknown field \"" + key + "\"";
            return std::nullopt;
        }
    }
    if (const auto hero = doc->find("hero"); hero != doc->end())
    {
        // A number written with a fraction part, such as 3.0, is not an integer here and is
        // refused.
        if (!hero->is_number_integer())
        {
            error = "\"hero\" must be a whole number (a hero's guid)";
            return std::nullopt;
        }
        script.hero = hero->get<std::int64_t>();
    }
    const auto frames = doc->find("frames");
    // The array is required but may be empty, which gives a script without frames.
    if (frames == doc->end() || !frames->is_array())
    {
        error = "\"frames\" must be an array";
        return std::nullopt;
    }
    static const std::set<std::string> kFields = {"step",       "move",      "throw",        "aim",
                                                  "ultimate",   "attack",    "dash",         "dashHeld",
                                                  "throwPress", "throwHeld", "ultimatePress"};
    for (std::size_t i = 0; i < frames->size(); ++i)
    {
        const auto& entry = (*frames)[i];
        const std::string where = "frame " + std::to_string(i) + ": ";
        if (!entry.is_object())
        {
            error = where + "must be an object";
            return std::nullopt;
        }
        for (const auto& [key, value] : entry.items())
        {
            if (kFields.count(key) == 0)
            {
                error = where + "unknown field \"" + key + "\"";
                return std::nullopt;
            }
        }
        const auto step = entry.find("step");
        // Tested in 64 bits before the cast below: 4294967296 would otherwise narrow to step 0.
        if (step == entry.end() || !step->is_number_integer() || step->get<std::int64_t>() < 0 ||
            step->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        {
            error = where + "\"step\" must be a whole number from 0";
            return std::nullopt;
        }
        const auto at = static_cast<std::int32_t>(step->get<std::int64_t>());
        // Entries may come in any order, since the map sorts them by step, but a second entry for
        // a step would overwrite the first.
        if (script.frames.count(at) != 0)
        {
            error = where + "step " + std::to_string(at) + " is given twice";
            return std::nullopt;
        }
        ScriptedFrame f;
        std::string why;
        // The chain stops at the first failure, so `why` holds the message of exactly one field.
        if (!ReadAxis(entry, "move", 1.0f, f.move, why) ||
            !ReadAxis(entry, "throw", 1.0f, f.fireDirection, why) ||
            !ReadAxis(entry, "aim", ScriptedInput::kMaxCoordinate, f.aim, why) ||
            !ReadAxis(entry, "ultimate", ScriptedInput::kMaxCoordinate, f.ultimateDirection, why) ||
            !ReadButton(entry, "attack", f.attack, why) || !ReadButton(entry, "dash", f.dash, why) ||
            !ReadButton(entry, "dashHeld", f.dashHeld, why) ||
            !ReadButton(entry, "throwPress", f.inputThrow, why) ||
            !ReadButton(entry, "throwHeld", f.throwHeld, why) ||
            !ReadButton(entry, "ultimatePress", f.ultimate, why))
        {
            error = where + why;
            return std::nullopt;
        }
        script.frames[at] = f;
        // Tells a stick set to [0, 0] from one not mentioned: both may leave the same values in
        // the frame, but only the first is an entry that sets the stick.
        script.setsMove[at] = entry.contains("move");
    }
    return script;
}

}  // namespace GamePlay::World
