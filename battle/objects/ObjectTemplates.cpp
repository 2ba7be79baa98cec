/*
 * Turns the JSON text of the object templates into a lookup table, which is taken over only once
 * the whole text has passed its checks. Load fetches the bytes and hands them to Parse, which
 * checks the outer fields and passes each entry to ReadTemplate. A shared Reader carries the first
 * fault through these steps, so its state decides whether the result may be used. Find then serves
 * lookups from the stored table. The teardown of a battle's pooled map-object entities also lives
 * here.
 */
#include "battle/objects/ObjectTemplates.h"

#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace GamePlay
{

namespace
{

// The messages below spell out the limits for templates, names, curve keys and layers as plain
// numbers, so a changed limit needs its message changed too. The byte limit's message is built
// from the constant.
constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxTemplates = 256;
constexpr std::size_t kMaxName = 128;
constexpr std::size_t kMaxCurveKeys = 64;
constexpr std::size_t kMaxLayers = 32;

// Ties a template kind to its name in the file and to the fields it may carry. The "kind" field
// itself is not listed, because ReadTemplate lets it through separately.
struct KindInfo
{
    TemplateKind kind;
    std::string_view name;
    std::set<std::string_view> fields;
};

// One table serves both directions: ReadTemplate goes from name to kind, TemplateKindName goes
// back. A new field needs an entry here and a read in ReadTemplate; without the entry it is
// refused, without the read it is accepted and ignored.
const std::vector<KindInfo>& Kinds()
{
    static const std::vector<KindInfo> kinds = {
        {TemplateKind::Area, "area", {"disposeDelay"}},
        {TemplateKind::Totem, "totem", {"disposeDelay"}},
        {TemplateKind::Trap, "trap", {"disposeDelay"}},
        {TemplateKind::Snowstorm, "snowstorm", {"disposeDelay"}},
        {TemplateKind::Spikes, "spikes", {"disposeDelay"}},
        {TemplateKind::Explosion,
         "explosion",
         {"explosionDuration", "fadeDuration", "radiusCurve", "killLayers", "obstacleLayer", "tag"}},
        {TemplateKind::AmuletBallGroup, "amuletBallGroup", {}},
        {TemplateKind::AmuletBall, "amuletBall", {"colliderRadius"}},
        {TemplateKind::ExpOrb, "expOrb", {"colliderRadius", "attract"}},
        {TemplateKind::Item, "item", {"colliderRadius"}},
        {TemplateKind::ItemExp, "itemExp", {"colliderRadius"}},
        {TemplateKind::Debris,
         "debris",
         {"colliderRadius", "speed", "speedZ", "lifetimeDuration", "vanishDuration", "drag"}},
    };
    return kinds;
}

// A reader that stops at the first fault and names its JSON pointer.
class Reader
{
public:
    explicit Reader(std::string_view file) : file_(file) {}

    bool Ok() const { return !error_; }
    const std::optional<LevelError>& Error() const { return error_; }

    // Keeps the first fault and ignores later ones, so a caller may carry on with filler values
    // and test Ok() afterwards.
    void Fail(const std::string& field, std::string message)
    {
        if (!error_)
        {
            error_ = LevelError{file_, field, std::move(message)};
        }
    }

    // Both limits are inclusive. A fault gives 0, so the result counts only while Ok() holds.
    float Number(const nlohmann::json& v, const std::string& field, float lo, float hi)
    {
        if (!v.is_number())
        {
            Fail(field, "must be a number");
            return 0.0f;
        }
        // The range is tested in double, before rounding: 60.000000001 is refused for a limit of
        // 60 although it would become 60 as a float. NaN compares false with both limits, hence
        // the finite test.
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
        {
            Fail(field, "must lie in [" + Text(lo) + ", " + Text(hi) + "]");
            return 0.0f;
        }
        return static_cast<float>(d);
    }

    // An empty array is accepted and gives an empty list. After a fault the list holds the names
    // read so far, so the caller must look at Ok().
    std::vector<std::string> Layers(const nlohmann::json& v, const std::string& field)
    {
        std::vector<std::string> out;
        if (!v.is_array() || v.size() > kMaxLayers)
        {
            Fail(field, "must be an array of at most 32 layer names");
            return out;
        }
        for (std::size_t i = 0; i < v.size() && Ok(); ++i)
        {
            const std::string at = field + "/" + std::to_string(i);
            // The type is tested first, because get<std::string>() throws on a value that is not a
            // string.
            if (!v[i].is_string() || !IsLevelLayerName(v[i].get<std::string>()))
            {
                Fail(at, "is not a layer of the battle");
                break;
            }
            out.push_back(v[i].get<std::string>());
        }
        return out;
    }

    // Nothing demands that the first key sits at time 0 or the last at 1; a single key is enough.
    CurveDef Curve(const nlohmann::json& v, const std::string& field)
    {
        CurveDef curve;
        if (!v.is_array() || v.empty() || v.size() > kMaxCurveKeys)
        {
            Fail(field, "must be 1 to 64 [time, value] keys");
            return curve;
        }
        for (std::size_t i = 0; i < v.size() && Ok(); ++i)
        {
            const std::string at = field + "/" + std::to_string(i);
            if (!v[i].is_array() || v[i].size() != 2)
            {
                Fail(at, "must be [time, value]");
                break;
            }
            const float t = Number(v[i][0], at + "/0", 0.0f, 1.0f);
            const float value = Number(v[i][1], at + "/1", 0.0f, 4.0f);
            // Equal times are refused too: [[0, 1], [0.5, 2], [0.5, 3]] fails at index 2. Ok()
            // comes first so that the filler 0 of a failed Number is not compared.
            if (Ok() && !curve.keys.empty() && !(t > curve.keys.back().x))
            {
                Fail(at + "/0", "times must ascend");
            }
            curve.keys.push_back({t, value});
        }
        return curve;
    }

    static std::string Text(float f)
    {
        std::string s = std::to_string(f);
        // std::to_string writes six decimals: "0.010000" becomes "0.01", and "60.000000" becomes
        // "60." before the point goes as well. The point stops the trimming, so the zero of 60
        // stays.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
        {
            s.pop_back();
        }
        return s;
    }

private:
    std::string file_;
    std::optional<LevelError> error_;
};

// Fills t from one entry; on a fault t may be half filled, and Parse drops it. The kind is settled
// first because it decides which other fields are allowed.
void ReadTemplate(Reader& r, const std::string& name, const nlohmann::json& v, ObjectTemplate& t)
{
    const std::string field = "/templates/" + dm::engine::text::Printable(name);
    if (!v.is_object())
    {
        r.Fail(field, "must be an object");
        return;
    }
    const auto kindIt = v.find("kind");
    if (kindIt == v.end() || !kindIt->is_string())
    {
        r.Fail(field + "/kind", "is required (a template kind)");
        return;
    }
    const std::string kindName = kindIt->get<std::string>();
    const auto& kinds = Kinds();
    const auto info =
        std::find_if(kinds.begin(), kinds.end(), [&](const KindInfo& k) { return k.name == kindName; });
    if (info == kinds.end())
    {
        r.Fail(field + "/kind", "\"" + dm::engine::text::Printable(kindName) + "\" is not a template kind");
        return;
    }
    t.name = name;
    t.kind = info->kind;
    // Must run before the reads below, which try the same keys for each kind: a "speed" on a totem
    // is refused here rather than quietly stored.
    for (const auto& [key, value] : v.items())
    {
        if (key != "kind" && info->fields.count(key) == 0)
        {
            r.Fail(field + "/" + dm::engine::text::Printable(key),
                   "is not a field of a " + std::string(info->name) + " template");
            return;
        }
    }
    // An absent key leaves the default from ObjectTemplate, such as 0.5 for colliderRadius. After
    // a fault the remaining reads do nothing.
    const auto number = [&](const char* key, float& out, float lo, float hi)
    {
        if (const auto it = v.find(key); it != v.end() && r.Ok())
        {
            out = r.Number(*it, field + "/" + key, lo, hi);
        }
    };
    number("disposeDelay", t.disposeDelay, 0.0f, 60.0f);
    number("colliderRadius", t.colliderRadius, 0.01f, 100.0f);
    number("attract", t.attract, 0.0f, 100.0f);
    number("speed", t.speed, 0.0f, 1000.0f);
    number("speedZ", t.speedZ, 0.0f, 1000.0f);
    number("lifetimeDuration", t.lifetimeDuration, 0.0f, 3600.0f);
    number("vanishDuration", t.vanishDuration, 0.01f, 60.0f);
    number("drag", t.drag, 0.0f, 100.0f);
    if (t.kind != TemplateKind::Explosion || !r.Ok())
    {
        return;
    }
    // The construction defaults of an explosion leave no catch window: every value is the template's.
    for (const char* key :
         {"explosionDuration", "fadeDuration", "radiusCurve", "killLayers", "obstacleLayer", "tag"})
    {
        // Presence is settled here because the at() calls below throw on a missing key.
        if (!v.contains(key))
        {
            r.Fail(field + "/" + key, "is required for an explosion");
            return;
        }
    }
    t.explosionDuration = r.Number(v.at("explosionDuration"), field + "/explosionDuration", 0.01f, 3600.0f);
    t.fadeDuration = r.Number(v.at("fadeDuration"), field + "/fadeDuration", 0.0f, 3600.0f);
    // Equal values are refused as well: with an explosionDuration of 0.5, a fade of 0.4 passes and
    // 0.5 fails.
    if (r.Ok() && !(t.fadeDuration < t.explosionDuration))
    {
        r.Fail(field + "/fadeDuration", "must be below explosionDuration (" +
                                            Reader::Text(t.explosionDuration) +
                                            "), or the explosion catches nothing");
        return;
    }
    t.radiusCurve = r.Curve(v.at("radiusCurve"), field + "/radiusCurve");
    t.killLayers = r.Layers(v.at("killLayers"), field + "/killLayers");
    t.obstacleLayer = r.Layers(v.at("obstacleLayer"), field + "/obstacleLayer");
    const nlohmann::json& tag = v.at("tag");
    static const std::set<std::string> kTags = {"Explosion", "ExplosionFire", "ExplosionFreeze",
                                                "ExplosionToxic"};
    if (r.Ok() && (!tag.is_string() || kTags.count(tag.get<std::string>()) == 0))
    {
        r.Fail(field + "/tag", "must be one of Explosion, ExplosionFire, ExplosionFreeze, ExplosionToxic");
        return;
    }
    // A fault in the curve or the layers does not return early, so the tag is taken only if
    // everything before it was accepted.
    if (r.Ok())
    {
        t.tag = tag.get<std::string>();
    }
}

}  // namespace

// The spares let go of what they kept for another life first, while kept_ still owns them; spare_
// holds only bare pointers. Then the entities still enabled are disposed, newest first. The memory
// itself is let go with kept_, after this body has ended.
MapObjectEntities::~MapObjectEntities()
{
    for (const Spare& s : spare_)
    {
        s.release(*s.entity);
    }
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
    {
        if ((*it)->enable)
        {
            (*it)->Dispose();
        }
    }
}

std::string_view TemplateKindName(TemplateKind kind)
{
    for (const KindInfo& k : Kinds())
    {
        if (k.kind == kind)
        {
            return k.name;
        }
    }
    // Reached only for a value without an entry in the table. The names are views of literals, so
    // they stay valid for the caller.
    return "?";
}

ObjectTemplates& ObjectTemplates::Current()
{
    return BattleContext::Current().Slot<ObjectTemplates>();
}

// After a success later calls return at once, even if path has changed since. A failed load leaves
// loaded_ false, so the next call reads the file again. A direct Parse that succeeds counts as
// loaded too.
std::optional<LevelError> ObjectTemplates::Load()
{
    if (loaded_)
    {
        return std::nullopt;
    }
    // Read at its own size: a buffer sized to the limit up front zero-filled 1 MiB at every load.
    const auto read = dm::engine::text::ReadFile(path, kMaxBytes);
    // Tested before the general failure so that the message can state the limit.
    if (read.fault == dm::engine::text::FileFault::TooLarge)
    {
        return LevelError{path, {}, "larger than " + dm::engine::text::ByteLimitText(kMaxBytes)};
    }
    if (!read)
    {
        return LevelError{path, {}, dm::engine::text::CauseOf(read.error, path)};
    }
    return Parse(read.bytes, path);
}

std::optional<LevelError> ObjectTemplates::Parse(std::string_view text, std::string_view fileName)
{
    Reader r(fileName);
    dm::engine::text::JsonError jsonError;
    const auto doc = dm::engine::text::ParseJson(text, jsonError);
    if (!doc)
    {
        return LevelError{std::string(fileName), {}, jsonError.message};
    }
    if (!doc->is_object())
    {
        return LevelError{std::string(fileName), {}, "must be a JSON object"};
    }
    // Unknown fields are refused rather than skipped, so a misspelt one is reported instead of
    // being lost.
    for (const auto& [key, value] : doc->items())
    {
        if (key != "format" && key != "version" && key != "templates")
        {
            return LevelError{std::string(fileName), "/" + dm::engine::text::Printable(key),
                              "is not a field of the file"};
        }
    }
    const auto format = doc->find("format");
    if (format == doc->end() || !format->is_string() ||
        format->get_ref<const std::string&>() != "drakmoor-objects")
    {
        return LevelError{std::string(fileName), "/format", "must be \"drakmoor-objects\""};
    }
    if (!doc->contains("version") || !doc->at("version").is_number_integer() ||
        doc->at("version").get<int>() != 1)
    {
        return LevelError{std::string(fileName), "/version", "must be 1"};
    }
    const auto list = doc->find("templates");
    if (list == doc->end() || !list->is_object() || list->size() > kMaxTemplates)
    {
        return LevelError{std::string(fileName), "/templates", "must be an object of at most 256 templates"};
    }
    // Collected apart from templates_, so a fault halfway leaves the templates in use untouched.
    // std::less<> allows lookups by string_view without building a string.
    std::map<std::string, ObjectTemplate, std::less<>> read;
    for (const auto& [name, value] : list->items())
    {
        if (name.empty() || name.size() > kMaxName)
        {
            r.Fail("/templates", "a template name must have 1 to 128 bytes");
            break;
        }
        ObjectTemplate t;
        ReadTemplate(r, name, value, t);
        if (!r.Ok())
        {
            break;
        }
        read.emplace(name, std::move(t));
    }
    // Only presence is checked, and the first missing name in the order of kRequired is reported.
    // Whether a template has the kind its user expects is settled later, in SpawnObject.
    for (std::string_view required : kRequired)
    {
        if (r.Ok() && read.find(required) == read.end())
        {
            r.Fail("/templates/" + std::string(required), "is missing (the battle makes it by name)");
        }
    }
    if (!r.Ok())
    {
        return r.Error();
    }
    // Replaces the whole map, so pointers that Find handed out before this are no longer valid.
    templates_ = std::move(read);
    loaded_ = true;
    return std::nullopt;
}

// The caller gets a pointer into the map, not a copy, and must not keep it across another
// successful Parse.
const ObjectTemplate* ObjectTemplates::Find(std::string_view name) const
{
    const auto it = templates_.find(name);
    if (it != templates_.end())
    {
        return &it->second;
    }
    // Names already reported are remembered, so code that asks for the same missing template again
    // and again does not flood the log.
    if (std::find(missingLogged_.begin(), missingLogged_.end(), name) == missingLogged_.end())
    {
        missingLogged_.emplace_back(name);
        BDebug::LogError("map objects: no template \"" + dm::engine::text::Printable(name) + "\"");
    }
    return nullptr;
}

}  // namespace GamePlay
