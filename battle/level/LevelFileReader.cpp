/*
 * Turns the JSON text of a level into a LevelFile, or refuses the whole text with one located
 * fault. ReadLevelFileFromDisk fetches the bytes and passes them to ReadLevelFile, which parses
 * them, checks the header fields and walks the sections in a fixed order. The section functions
 * pull their values through a single Reader, which carries the first error and the set of names
 * already taken, while a running node count is handed to whatever reads a path graph. Once
 * something has failed the remaining steps run through without effect, and the result is dropped
 * at the end. CheckReferences has to come last, since an entry may refer to one that stands later
 * in the file.
 */
#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"

#include "core/crypto/Base64.h"
#include "core/crypto/CryptoError.h"

#include "battle/level/LevelFile.h"
#include "battle/level/LevelLayers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <set>

namespace GamePlay
{

namespace
{

using nlohmann::json;

// The tags a collider may carry, matched exactly. ReadCollider tests the final tag, so the default
// tags its callers pass in must stand here as well; a default missing from the list would make
// entries without a "tag" field fail.
constexpr std::array<std::string_view, 17> kTags = {"Untagged",        "Obstacle",      "Wall",
                                                    "Water",           "Floor",         "InteractiveObstacle",
                                                    "MovingObstacle",  "MovingFloor",   "Plant",
                                                    "Teleportal",      "EnergyFurnace", "Trigger",
                                                    "DamageCollider",  "Explosion",     "ExplosionFire",
                                                    "ExplosionFreeze", "ExplosionToxic"};

// Indexed by the numeric value of MapElementType, so the order must follow the enum: Door is 6 and
// so is its key here. MapElementKey and ReadMapElements both rely on that.
constexpr std::array<std::string_view, kMapElementTypeCount> kElementKeys = {
    "SpawnPlayerPoint", "SpawnDiscPoint", "SpawnPowerupPoint", "SpawnExpPoint", "Brush",
    "BrushGroup",       "Door",           "MapEvent"};

// Reads one level file with a sticky first error: after a failure every getter returns its default.
class Reader
{
public:
    // Copies the file name but keeps a reference to the caller's error, which must outlive the
    // reader. The error is written on a failure only, so a clean read leaves it as it was.
    Reader(std::string_view file, LevelError& error) : file_(file), error_(error) {}

    // Checks that look at values already read test this first, because after a failure those
    // values are mere defaults and say nothing about the file.
    bool Ok() const { return ok_; }

    // Records the first fault and ignores later ones. Callers may therefore call it without
    // testing Ok(): a follow-up complaint, such as a missing collider after an earlier error,
    // cannot replace the original cause.
    void Fail(const std::string& path, std::string message)
    {
        if (ok_)
        {
            ok_ = false;
            error_ = LevelError{file_, path, std::move(message)};
        }
    }

    // The value must be an object with no keys but the allowed ones.
    bool Object(const json& value, const std::string& path, std::initializer_list<std::string_view> allowed)
    {
        // Answering false after an earlier failure makes the section functions return at once,
        // before they look up any field.
        if (!ok_)
        {
            return false;
        }
        if (!value.is_object())
        {
            Fail(path, "must be an object");
            return false;
        }
        // An unknown key is an error rather than being skipped, so a misspelled optional field is
        // reported instead of quietly taking its default. A new field must be added to its
        // section's list as well as read there.
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            if (std::find(allowed.begin(), allowed.end(), std::string_view(it.key())) == allowed.end())
            {
                Fail(path, "unknown field \"" + dm::engine::text::Printable(it.key()) + "\"");
                return false;
            }
        }
        return true;
    }

    // Null means either that the key is absent or that something has already failed. Code that
    // treats null as "missing" must either test Ok() or report through Fail, which drops the
    // second error.
    const json* Find(const json& object, std::string_view key) const
    {
        return ok_ ? dm::engine::text::JsonMember(object, key) : nullptr;
    }

    // Builds a JSON pointer step by step: At("/level", "box") gives "/level/box". The key is
    // joined without the pointer escapes for "/" and "~"; the keys passed are names fixed in the
    // code, and none contains either character.
    static std::string At(const std::string& path, std::string_view key)
    {
        return path + "/" + std::string(key);
    }
    static std::string At(const std::string& path, std::size_t index)
    {
        return path + "/" + std::to_string(index);
    }

    // A member's or an element's path, spelled out only for an error: most values read are sound.
    struct MemberPath
    {
        // Both members only refer to their text, so a path object must not be kept beyond the call
        // it is built for.
        const std::string& parent;
        std::string_view key;
    };
    // The parent may be a plain string or another of these path types, so a position inside a
    // member can be described without building any string.
    template <class Parent>
    struct ElementPath
    {
        const Parent& parent;
        std::size_t index;
    };
    // Gives the path text for each form. The nested form works from the outside in: index 1 of
    // member "position" under "/level" becomes "/level/position", then "/level/position/1". A
    // plain string comes back by reference, without a copy.
    static const std::string& Spell(const std::string& path) { return path; }
    static std::string Spell(const MemberPath& path) { return At(path.parent, path.key); }
    template <class Parent>
    static std::string Spell(const ElementPath<Parent>& path)
    {
        return At(Spell(path.parent), path.index);
    }

    // The one place where numbers are range-checked; both limits are inclusive. On a fault it
    // returns 0 even where 0 is out of range, which does no harm because the file is then refused
    // as a whole.
    template <class Path>
    double Number(const json& v, const Path& path, double lo, double hi)
    {
        if (!ok_)
        {
            return 0.0;
        }
        if (!v.is_number())
        {
            Fail(Spell(path), "must be a number");
            return 0.0;
        }
        const double d = v.get<double>();
        // The finite test is needed besides the limits: NaN compares false with both of them and
        // would slip through.
        if (!std::isfinite(d) || d < lo || d > hi)
        {
            Fail(Spell(path), "must be between " + Show(lo) + " and " + Show(hi));
            return 0.0;
        }
        return d;
    }

    // The range applies to a value the file gives. The fallback is returned unchecked, so callers
    // must pass one that makes sense by itself.
    float Float(const json& object, std::string_view key, const std::string& path, float fallback, float lo,
                float hi)
    {
        const json* v = Find(object, key);
        return v == nullptr ? fallback
                            : static_cast<float>(Number(*v, MemberPath{path, key}, static_cast<double>(lo),
                                                        static_cast<double>(hi)));
    }

    // Reads a whole number, with an unchecked fallback that may lie outside the range on purpose.
    // ReadGraph passes 0 with a minimum of 1, so that 0 can arise from an absent field but not
    // from a written one.
    int Int(const json& object, std::string_view key, const std::string& path, int fallback, int lo, int hi)
    {
        const json* v = Find(object, key);
        if (v == nullptr)
        {
            return fallback;
        }
        // The test is on how the number is written: 2 passes, 2.0 does not.
        if (ok_ && !v->is_number_integer())
        {
            Fail(At(path, key), "must be a whole number");
            return fallback;
        }
        // The range is tested in double before the cast, so a number too large for an int is
        // refused instead of overflowing. A double holds each 32-bit limit exactly.
        return static_cast<int>(Number(*v, MemberPath{path, key}, lo, hi));
    }

    // Accepts JSON true and false only; 0, 1 or "true" in quotes are faults, not conversions.
    bool Bool(const json& object, std::string_view key, const std::string& path, bool fallback)
    {
        const json* v = Find(object, key);
        if (v == nullptr)
        {
            return fallback;
        }
        if (ok_ && !v->is_boolean())
        {
            Fail(At(path, key), "must be true or false");
            return fallback;
        }
        return ok_ ? v->get<bool>() : fallback;
    }

    // An absent field gives the fallback, which is not measured against maxLength. A field written
    // as "" gives an empty string instead, even where the fallback is not empty.
    std::string String(const json& object, std::string_view key, const std::string& path,
                       std::string fallback, std::size_t maxLength = LevelLimits::kMaxStringLength)
    {
        const json* v = Find(object, key);
        if (v == nullptr)
        {
            return fallback;
        }
        return StringValue(*v, MemberPath{path, key}, maxLength);
    }

    /// A condition text: absent means none; written, it must say something (its terms are the match's
    /// to check).
    std::string Condition(const json& object, std::string_view key, const std::string& path)
    {
        // The member is looked up separately because String returns the same empty text for an
        // absent field and for "". Only a non-null pointer here shows that the file wrote
        // something.
        const json* v = Find(object, key);
        std::string text = String(object, key, path, {});
        // Both "" and a run of spaces count as empty, since neither has a character other than a
        // space. A failed read also yields empty text, hence the test of ok_.
        if (v != nullptr && ok_ && text.find_first_not_of(' ') == std::string::npos)
        {
            Fail(At(path, key),
                 "is empty, and an empty condition never holds (leave the field out for none)");
        }
        return text;
    }

    // The typed check behind String, used directly for array elements and for members whose
    // absence the caller handles itself.
    template <class Path>
    std::string StringValue(const json& v, const Path& path, std::size_t maxLength)
    {
        if (!ok_)
        {
            return {};
        }
        if (!v.is_string())
        {
            Fail(Spell(path), "must be a string");
            return {};
        }
        const std::string& s = v.get_ref<const std::string&>();
        // The length is in UTF-8 bytes, not letters: a limit of 128 holds 128 plain letters but
        // only 64 that take two bytes each.
        if (s.size() > maxLength)
        {
            Fail(Spell(path), "longer than " + std::to_string(maxLength) + " bytes");
            return {};
        }
        return s;
    }

    // The limits hold for each component separately. Without explicit ones a pair may lie anywhere
    // within the coordinate limit on both sides of zero.
    FloatVector2 Vec2(const json& object, std::string_view key, const std::string& path,
                      FloatVector2 fallback, float lo = -LevelLimits::kMaxCoordinate,
                      float hi = LevelLimits::kMaxCoordinate)
    {
        const json* v = Find(object, key);
        return v == nullptr ? fallback : Vec2Value(*v, MemberPath{path, key}, lo, hi);
    }

    template <class Path>
    FloatVector2 Vec2Value(const json& v, const Path& path, float lo = -LevelLimits::kMaxCoordinate,
                           float hi = LevelLimits::kMaxCoordinate)
    {
        if (!ok_)
        {
            return {};
        }
        if (!v.is_array() || v.size() != 2)
        {
            Fail(Spell(path), "must be a pair of numbers [x, y]");
            return {};
        }
        // A braced list is evaluated left to right, so if both numbers are bad the fault names
        // index 0.
        return {static_cast<float>(Number(v[0], ElementPath<Path>{path, 0}, static_cast<double>(lo),
                                          static_cast<double>(hi))),
                static_cast<float>(Number(v[1], ElementPath<Path>{path, 1}, static_cast<double>(lo),
                                          static_cast<double>(hi)))};
    }

    // Calls each(element, path, index) for every element of the array under key (absent: nothing).
    void Array(const json& object, std::string_view key, const std::string& path, std::size_t maxCount,
               const std::function<void(const json&, const std::string&, std::size_t)>& each)
    {
        // Find also returns null after a failure, so a whole array is skipped once something has
        // gone wrong.
        const json* v = Find(object, key);
        if (v != nullptr)
        {
            ArrayValue(*v, At(path, key), maxCount, each);
        }
    }

    // Checks the kind and count before the first element is visited, so an oversized array costs
    // no element work. The callback gets the finished path of its element, such as "/colliders/3".
    void ArrayValue(const json& v, const std::string& path, std::size_t maxCount,
                    const std::function<void(const json&, const std::string&, std::size_t)>& each)
    {
        if (!ok_)
        {
            return;
        }
        if (!v.is_array())
        {
            Fail(path, "must be an array");
            return;
        }
        if (v.size() > maxCount)
        {
            Fail(path, "more than " + std::to_string(maxCount) + " entries");
            return;
        }
        // The loop stops after the element that failed. That callback itself still runs to its
        // end, so it may append a half-filled entry; ReadLevelFile throws the result away in that
        // case.
        for (std::size_t i = 0; i < v.size() && ok_; ++i)
        {
            each(v[i], At(path, i), i);
        }
    }

    // Returns the name even when it is unknown, so callers must go by Ok() and not by the text.
    std::string Layer(const json& v, const std::string& path)
    {
        std::string name = StringValue(v, path, LevelLimits::kMaxNameLength);
        if (ok_ && !IsLevelLayerName(name))
        {
            Fail(path, "unknown layer \"" + dm::engine::text::Printable(name) + "\"");
        }
        return name;
    }

    std::vector<std::string> Layers(const json& object, std::string_view key, const std::string& path)
    {
        // The cap is the number of standard layers, enough to name each of them once. Repeats are
        // not filtered out, and an absent key gives an empty list.
        std::vector<std::string> out;
        Array(object, key, path, kStandardLayers.size(),
              [&](const json& v, const std::string& p, std::size_t) { out.push_back(Layer(v, p)); });
        return out;
    }

    // Registers the name in a set shared by all kinds of entries, so a collider and a teleporter
    // cannot both be called "A". References by name are therefore unambiguous. Empty names are not
    // registered, so any number of entries may go unnamed where a name is optional.
    std::string Name(const json& object, const std::string& path, bool required)
    {
        std::string name = String(object, "name", path, {}, LevelLimits::kMaxNameLength);
        if (ok_ && required && name.empty())
        {
            Fail(At(path, "name"), "a name is required");
        }
        // insert reports in its second value whether the name was new, so the test and the
        // registration are one step. The guard on ok_ keeps names from being registered after a
        // failure.
        if (ok_ && !name.empty() && !names_.insert(name).second)
        {
            Fail(At(path, "name"), "the name \"" + dm::engine::text::Printable(name) + "\" is used twice");
        }
        return name;
    }

    bool HasName(const std::string& name) const { return names_.count(name) != 0; }

private:
    // Formats a limit for an error message. std::to_string writes six decimals: 0.5 comes as
    // "0.500000" and is cut to "0.5".
    static std::string Show(double d)
    {
        std::string s = std::to_string(d);
        // Trailing zeros go only as far as the decimal point, so 3600 becomes "3600." and keeps
        // its own zeros; the next step drops the point. Zero itself ends as "0".
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
        {
            s.pop_back();
        }
        return s;
    }

    std::string file_;
    LevelError& error_;
    // Goes from true to false once and is never set back, so a Reader serves a single file.
    bool ok_ = true;
    // Filled by Name in reading order. Of two entries with the same name, the one read later is
    // reported.
    std::set<std::string> names_;
};

constexpr float kMaxSize = LevelLimits::kMaxCoordinate;
// Upper limit for durations, one hour. ReadElement also uses it with a minus sign, as the lower
// limit of repeattimer.
constexpr float kMaxSeconds = 3600.0f;

// Reads the collider part shared by plain colliders, obstacles, floors, plants and trigger zones.
// The caller supplies the layer and tag that apply when the file gives none. When the value is not
// a sound object, a default collider comes back with the error set.
LevelColliderDef ReadCollider(Reader& r, const json& v, const std::string& path,
                              std::string_view defaultLayer, std::string_view defaultTag, bool named = true)
{
    LevelColliderDef c;
    if (!r.Object(v, path,
                  {"name", "layer", "tag", "active", "enabled", "trigger", "shape", "position", "rotation",
                   "scale", "size", "offset", "radius", "points"}))
    {
        return c;
    }
    if (named)
    {
        c.name = r.Name(v, path, true);
    }
    // The default layer is taken as it is; only a layer written in the file is checked against the
    // known names.
    c.layer = std::string(defaultLayer);
    if (const json* layer = r.Find(v, "layer"))
    {
        c.layer = r.Layer(*layer, Reader::At(path, "layer"));
    }
    c.tag = r.String(v, "tag", path, std::string(defaultTag), LevelLimits::kMaxNameLength);
    // Runs on the default as well as on a written tag, since both arrive through the same String
    // call.
    if (r.Ok() && std::find(kTags.begin(), kTags.end(), c.tag) == kTags.end())
    {
        r.Fail(Reader::At(path, "tag"), "unknown tag \"" + dm::engine::text::Printable(c.tag) + "\"");
    }
    c.active = r.Bool(v, "active", path, true);
    c.enabled = r.Bool(v, "enabled", path, true);
    c.trigger = r.Bool(v, "trigger", path, false);
    // An absent shape means a box. The length limit is checked before the word, so a very long
    // value is reported as too long rather than as an unknown shape.
    const std::string shape = r.String(v, "shape", path, "box", 16);
    if (shape == "box")
    {
        c.shape = ColliderShape::Box;
    }
    else if (shape == "circle")
    {
        c.shape = ColliderShape::Circle;
    }
    else if (shape == "polygon")
    {
        c.shape = ColliderShape::Polygon;
    }
    else if (r.Ok())
    {
        r.Fail(Reader::At(path, "shape"), "must be \"box\", \"circle\" or \"polygon\"");
    }
    c.position = r.Vec2(v, "position", path, {});
    c.rotation = r.Float(v, "rotation", path, 0.0f, -3600.0f, 3600.0f);
    // Scale and size have a lower limit above zero, so neither a collapsed nor a mirrored collider
    // can come out of a file.
    c.scale = r.Vec2(v, "scale", path, {1.0f, 1.0f}, 0.001f, 1000.0f);
    c.size = r.Vec2(v, "size", path, {1.0f, 1.0f}, 0.001f, kMaxSize);
    c.offset = r.Vec2(v, "offset", path, {});
    c.radius = r.Float(v, "radius", path, 0.5f, 0.001f, kMaxSize);
    // Size, radius and points are read and range-checked whatever the shape is, so a bad radius is
    // a fault even on a box.
    r.Array(v, "points", path, LevelLimits::kMaxPolygonPoints,
            [&](const json& p, const std::string& pp, std::size_t)
            { c.points.push_back(r.Vec2Value(p, pp)); });
    // Only the lower bound is left to test, as the array cap has already refused more than 8. A
    // polygon with 2 points or no "points" field fails here, while a box without points passes.
    if (r.Ok() && c.shape == ColliderShape::Polygon && c.points.size() < 3)
    {
        r.Fail(Reader::At(path, "points"), "a polygon needs 3 to 8 points");
    }
    return c;
}

// Adds the graph's size to a total that the main graph and the floors' graphs share, so the limit
// holds for the whole level and not per graph.
LevelGraphDef ReadGraph(Reader& r, const json& v, const std::string& path, std::int64_t& nodes)
{
    LevelGraphDef g;
    if (!r.Object(v, path,
                  {"origin", "width", "depth", "nodeSize", "cutCorners", "collisionDiameter",
                   "obstacleLayers", "floorLayers"}))
    {
        return g;
    }
    g.origin = r.Vec2(v, "origin", path, {});
    g.width = r.Int(v, "width", path, 0, 1, dm::engine::nav::kMaxGridSide);
    g.depth = r.Int(v, "depth", path, 0, 1, dm::engine::nav::kMaxGridSide);
    // An absent width or depth has come back as 0 without an error, because fallbacks are not
    // range-checked. This test turns that into a fault.
    if (r.Ok() && (r.Find(v, "width") == nullptr || r.Find(v, "depth") == nullptr))
    {
        r.Fail(path, "width and depth are required");
    }
    g.nodeSize = r.Float(v, "nodeSize", path, 0.5f, dm::engine::nav::kMinNodeSize, 100.0f);
    g.cutCorners = r.Bool(v, "cutCorners", path, false);
    g.collisionDiameter = r.Float(v, "collisionDiameter", path, 1.0f, 0.0f, 16.0f);
    g.obstacleLayers = r.Layers(v, "obstacleLayers", path);
    g.floorLayers = r.Layers(v, "floorLayers", path);
    // The cast widens the product to 64 bits before multiplying. A single 1024 by 1024 graph makes
    // 1048576 nodes and just fits; any further graph in the same level then exceeds the limit.
    nodes += static_cast<std::int64_t>(g.width) * g.depth;
    if (r.Ok() && nodes > LevelLimits::kMaxGraphNodes)
    {
        r.Fail(path, "the level's graphs hold more than 1048576 nodes");
    }
    return g;
}

// Reads a list of numbers that share one range, in file order. An absent key gives an empty list,
// which callers cannot tell from a written [].
std::vector<float> ReadFloats(Reader& r, const json& object, std::string_view key, const std::string& path,
                              float lo, float hi)
{
    std::vector<float> out;
    r.Array(object, key, path, LevelLimits::kMaxPositions,
            [&](const json& v, const std::string& p, std::size_t) {
                out.push_back(
                    static_cast<float>(r.Number(v, p, static_cast<double>(lo), static_cast<double>(hi))));
            });
    return out;
}

// All four components are required once a colour is written; there is no default alpha. Red, green
// and blue may go up to 16, past the usual 1, while alpha stays within 0 to 1.
Colour ReadColour(Reader& r, const json& object, std::string_view key, const std::string& path,
                  Colour fallback)
{
    const json* v = r.Find(object, key);
    if (v == nullptr)
    {
        return fallback;
    }
    const std::string p = Reader::At(path, key);
    // No test of Ok() is needed before this, because Find would have returned null after a
    // failure.
    if (!v->is_array() || v->size() != 4)
    {
        r.Fail(p, "must be four numbers [r, g, b, a]");
        return fallback;
    }
    return {static_cast<float>(r.Number((*v)[0], Reader::At(p, 0), 0.0, 16.0)),
            static_cast<float>(r.Number((*v)[1], Reader::At(p, 1), 0.0, 16.0)),
            static_cast<float>(r.Number((*v)[2], Reader::At(p, 2), 0.0, 16.0)),
            static_cast<float>(r.Number((*v)[3], Reader::At(p, 3), 0.0, 1.0))};
}

void ReadRoot(Reader& r, const json& v, const std::string& path, LevelRootDef& level)
{
    if (!r.Object(v, path,
                  {"position", "rotation", "scale", "box", "allowPlayersOutOfBounds", "isFallingApart",
                   "fallingApartDuration"}))
    {
        return;
    }
    level.position = r.Vec2(v, "position", path, {});
    level.rotation = r.Float(v, "rotation", path, 0.0f, -3600.0f, 3600.0f);
    level.scale = r.Vec2(v, "scale", path, {1.0f, 1.0f}, 0.001f, 1000.0f);
    // The box is the one required member of the root. Once it is present, its size may still be
    // left out and then keeps the 20 by 10 of the struct, which is passed as the fallback.
    if (const json* box = r.Find(v, "box"))
    {
        const std::string bp = Reader::At(path, "box");
        if (r.Object(*box, bp, {"size", "offset"}))
        {
            level.box.size = r.Vec2(*box, "size", bp, level.box.size, 0.001f, kMaxSize);
            level.box.offset = r.Vec2(*box, "offset", bp, {});
        }
    }
    else if (r.Ok())
    {
        r.Fail(Reader::At(path, "box"), "the level box is required");
    }
    level.allowPlayersOutOfBounds = r.Bool(v, "allowPlayersOutOfBounds", path, false);
    level.isFallingApart = r.Bool(v, "isFallingApart", path, false);
    level.fallingApartDuration = r.Float(v, "fallingApartDuration", path, 0.5f, 0.0f, kMaxSeconds);
}

// The whole section is optional, and so is each field in it. A layer list that is left out stays
// empty here; no standard set is put in its place.
void ReadManager(Reader& r, const json& v, const std::string& path, LevelManagerDef& m)
{
    if (!r.Object(
            v, path,
            {"floorLayers", "extinguishingLayers", "spawnAvoidLayersClose", "spawnAvoidLayersFar",
             "numEnemies", "shrinkCurve", "obstacleLayer", "actorLayer", "waterLayer", "layerFloorLayers"}))
    {
        return;
    }
    m.floorLayers = r.Layers(v, "floorLayers", path);
    m.extinguishingLayers = r.Layers(v, "extinguishingLayers", path);
    m.spawnAvoidLayersClose = r.Layers(v, "spawnAvoidLayersClose", path);
    m.spawnAvoidLayersFar = r.Layers(v, "spawnAvoidLayersFar", path);
    m.numEnemies = r.Int(v, "numEnemies", path, 0, 0, 10000);
    r.Array(v, "shrinkCurve", path, LevelLimits::kMaxCurveKeys,
            [&](const json& k, const std::string& p, std::size_t)
            {
                const FloatVector2 key = r.Vec2Value(k, p, 0.0f, 1.0f);
                // Only a step back in time is refused. Keys at 0, 0.5, 0.5 and 1 pass, with two
                // values at the same time, while 0.5 followed by 0.4 fails. The test for an empty
                // list must come first, as back() needs a key to look at.
                if (r.Ok() && !m.shrinkCurve.keys.empty() && key.x < m.shrinkCurve.keys.back().x)
                {
                    r.Fail(p, "curve keys must come in ascending time");
                }
                m.shrinkCurve.keys.push_back(key);
            });
    m.obstacleLayer = r.Layers(v, "obstacleLayer", path);
    m.actorLayer = r.Layers(v, "actorLayer", path);
    m.waterLayer = r.Layers(v, "waterLayer", path);
    m.layerFloorLayers = r.Layers(v, "layerFloorLayers", path);
}

void ReadPathGraph(Reader& r, const json& v, const std::string& path, PathGraphDef& g, std::int64_t& nodes)
{
    if (!r.Object(v, path, {"main", "baked"}))
    {
        return;
    }
    if (const json* main = r.Find(v, "main"))
    {
        g.main = ReadGraph(r, *main, Reader::At(path, "main"), nodes);
    }
    // Base64 writes 4 characters for every 3 bytes, so the byte limit is scaled by 4/3 and one
    // more group of 4 is allowed. With 6291456 bytes that makes 8388612 characters.
    const std::string baked = r.String(v, "baked", path, {}, LevelLimits::kMaxBakedBytes / 3 * 4 + 4);
    // A "baked" field written as "" is treated like an absent one: the bytes stay empty and no
    // error is raised.
    if (r.Ok() && !baked.empty())
    {
        // Decode reports bad text by throwing. The exception is caught here and becomes an
        // ordinary located fault like the others.
        try
        {
            g.baked = dm::core::Base64::Decode(baked);
        }
        catch (const dm::core::CryptoError&)
        {
            r.Fail(Reader::At(path, "baked"), "not valid Base64");
        }
    }
}

// Runs after the whole list has been read, because its last test needs the final stop. An absent
// "stops" field also ends here, as a list of 0 stops.
void CheckStops(Reader& r, const std::vector<FloorStop>& stops, const std::string& path)
{
    if (!r.Ok())
    {
        return;
    }
    if (stops.size() < 2)
    {
        r.Fail(path, "a moving floor needs at least 2 stops");
        return;
    }
    // A leg between two equal stops has no length to divide the progress by.
    for (std::size_t i = 0; i < stops.size(); ++i)
    {
        const FloorStop& a = stops[i];
        // The index wraps, so the stops are checked as a closed round. With 3 stops, the last step
        // compares stop 2 with stop 0 and reports index 0 if they are equal.
        const FloorStop& b = stops[(i + 1) % stops.size()];
        // A leg is refused only if position and angle both match, so a floor may turn on the spot.
        // The values are already floats: 1 and 1.00000001 in the file have become the same number
        // and count as equal.
        if (a.x == b.x && a.y == b.y && a.angle == b.angle)
        {
            r.Fail(Reader::At(path, (i + 1) % stops.size()), "equals the stop before it");
            return;
        }
    }
}

// Reads the fields for all element types alike, so a field that matters to another type is still
// accepted and checked. The type comes from the caller, and parent stays -1 unless ReadMapElements
// sets it.
MapElementDef ReadElement(Reader& r, const json& v, const std::string& path, MapElementType type)
{
    MapElementDef e;
    e.type = type;
    if (!r.Object(
            v, path,
            {"name",           "active",           "position",    "rotation",    "teamType",    "isAssignd",
             "assigndTableID", "groupID",          "group",       "index",       "repeatLimit", "repeattimer",
             "applyCondition", "visibleCondition", "autoTrigger", "event_index", "eventID",     "eventStr",
             "triggerRadius",  "brushes"}))
    {
        return e;
    }
    // Element names are optional, but one that is given must still be unique in the level.
    e.name = r.Name(v, path, false);
    e.active = r.Bool(v, "active", path, true);
    e.position = r.Vec2(v, "position", path, {});
    e.rotation = r.Float(v, "rotation", path, 0.0f, -3600.0f, 3600.0f);
    e.teamType = r.Int(v, "teamType", path, 0, 0, 2);
    e.isAssignd = r.Bool(v, "isAssignd", path, false);
    e.assigndTableID = r.Int(v, "assigndTableID", path, 0, 0, std::numeric_limits<int>::max());
    e.groupID = r.Int(v, "groupID", path, 0, -1000000, 1000000);
    e.group = r.Int(v, "group", path, 0, -1000000, 1000000);
    e.index = r.Int(v, "index", path, -1, -1, 1000000);
    e.repeatLimit = r.Int(v, "repeatLimit", path, 0, -1000000, 1000000);
    e.repeattimer = r.Float(v, "repeattimer", path, 0.0f, -kMaxSeconds, kMaxSeconds);
    e.applyCondition = r.Condition(v, "applyCondition", path);
    e.visibleCondition = r.Condition(v, "visibleCondition", path);
    e.autoTrigger = r.Bool(v, "autoTrigger", path, true);
    e.event_index = r.Int(v, "event_index", path, 0, 0, 1000000);
    e.eventID = r.Int(v, "eventID", path, 0, 0, std::numeric_limits<int>::max());
    e.eventStr = r.String(v, "eventStr", path, {}, LevelLimits::kMaxNameLength);
    e.triggerRadius = r.Float(v, "triggerRadius", path, 0.0f, 0.0f, 100.0f);
    // "brushes" has to be on the list of allowed keys for the sake of brush groups, so the other
    // types are refused here. Brushes inside a group are read as type Brush and fall under the
    // same rule, which keeps the nesting to one level.
    if (type != MapElementType::BrushGroup && r.Find(v, "brushes") != nullptr)
    {
        r.Fail(Reader::At(path, "brushes"), "only a brush group has brushes");
    }
    return e;
}

// One entry of a kind of the level's objects: read, checked and added to the file.
void ReadMovingObstacle(Reader& r, const json& v, const std::string& p, LevelFile& f)
{
    MovingObstacleDef m;
    if (!r.Object(
            v, p,
            {"collider", "positions", "isSpring", "isRotatingObstacle", "isRotatingClockwise", "rollingPin",
             "rollingPinFactor", "moveDur", "springPauseDur", "rotatingDur", "springWindBackDur",
             "preMoveDur", "rotatingDurations", "rescanInQuadrants", "rescanPathsAfterMoving"}))
    {
        return;
    }
    if (const json* c = r.Find(v, "collider"))
    {
        // "Obstacle" and "MovingObstacle" are only defaults; the file may name another known layer
        // or tag for the collider.
        m.collider = ReadCollider(r, *c, Reader::At(p, "collider"), "Obstacle", "MovingObstacle");
    }
    else
    {
        r.Fail(Reader::At(p, "collider"), "a collider is required");
    }
    r.Array(v, "positions", p, LevelLimits::kMaxPositions,
            [&](const json& q, const std::string& qp, std::size_t)
            { m.positions.push_back(r.Vec2Value(q, qp)); });
    m.isSpring = r.Bool(v, "isSpring", p, false);
    m.isRotatingObstacle = r.Bool(v, "isRotatingObstacle", p, false);
    m.isRotatingClockwise = r.Bool(v, "isRotatingClockwise", p, true);
    m.rollingPin = r.Bool(v, "rollingPin", p, false);
    m.rollingPinFactor = r.Float(v, "rollingPinFactor", p, 1.0f, -1000.0f, 1000.0f);
    // The durations of a movement must be above zero, while the pauses, springPauseDur and
    // preMoveDur, may be zero.
    m.moveDur = r.Float(v, "moveDur", p, 0.5f, 0.001f, kMaxSeconds);
    m.springPauseDur = r.Float(v, "springPauseDur", p, 0.25f, 0.0f, kMaxSeconds);
    m.rotatingDur = r.Float(v, "rotatingDur", p, 4.0f, 0.001f, kMaxSeconds);
    m.springWindBackDur = r.Float(v, "springWindBackDur", p, 2.0f, 0.001f, kMaxSeconds);
    m.preMoveDur = r.Float(v, "preMoveDur", p, 0.35f, 0.0f, kMaxSeconds);
    m.rotatingDurations = ReadFloats(r, v, "rotatingDurations", p, 0.001f, kMaxSeconds);
    m.rescanInQuadrants = r.Bool(v, "rescanInQuadrants", p, false);
    m.rescanPathsAfterMoving = r.Bool(v, "rescanPathsAfterMoving", p, true);
    // A rotating obstacle may come without positions; any other needs at least one. The test
    // follows both reads, so the order of the two fields in the file does not matter.
    if (r.Ok() && !m.isRotatingObstacle && m.positions.empty())
    {
        r.Fail(Reader::At(p, "positions"), "a sliding obstacle needs at least one position");
    }
    f.movingObstacles.push_back(std::move(m));
}

void ReadRotatingController(Reader& r, const json& v, const std::string& p, LevelFile& f)
{
    RotatingControllerDef c;
    if (!r.Object(v, p,
                  {"name", "rotDurationDeltaMagnitude", "speedChangeRate", "obstacles",
                   "startingRotationDuration"}))
    {
        return;
    }
    c.name = r.Name(v, p, true);
    c.rotDurationDeltaMagnitude = r.Float(v, "rotDurationDeltaMagnitude", p, 2.0f, 0.0f, kMaxSeconds);
    c.speedChangeRate = r.Float(v, "speedChangeRate", p, 1.0f, 0.0f, 1000.0f);
    // The names are only collected here. CheckReferences later makes sure that each one belongs to
    // a moving obstacle.
    r.Array(v, "obstacles", p, LevelLimits::kMaxPositions,
            [&](const json& n, const std::string& np, std::size_t)
            { c.obstacles.push_back(r.StringValue(n, np, LevelLimits::kMaxNameLength)); });
    c.startingRotationDuration = ReadFloats(r, v, "startingRotationDuration", p, 0.001f, kMaxSeconds);
    f.rotatingControllers.push_back(std::move(c));
}

void ReadMovingFloor(Reader& r, const json& v, const std::string& p, LevelFile& f, std::int64_t& nodes)
{
    MovingFloorDef m;
    if (!r.Object(v, p,
                  {"collider", "stops", "useRotations", "counterClockwise", "movementType", "moveDurMin",
                   "moveDurMax", "cellGridWidth", "cellGridHeight", "graph"}))
    {
        return;
    }
    if (const json* c = r.Find(v, "collider"))
    {
        m.collider = ReadCollider(r, *c, Reader::At(p, "collider"), "MovingFloor", "MovingFloor");
    }
    else
    {
        r.Fail(Reader::At(p, "collider"), "a collider is required");
    }
    r.Array(v, "stops", p, LevelLimits::kMaxPositions,
            [&](const json& s, const std::string& sp, std::size_t)
            {
                // A stop is a bare triple, not an object. The size is tested before the elements
                // are indexed, and a stop of the wrong form is not added.
                if (!s.is_array() || s.size() != 3)
                {
                    r.Fail(sp, "a stop is [x, y, angle]");
                    return;
                }
                const double c = static_cast<double>(LevelLimits::kMaxCoordinate);
                m.stops.push_back({static_cast<float>(r.Number(s[0], Reader::At(sp, 0), -c, c)),
                                   static_cast<float>(r.Number(s[1], Reader::At(sp, 1), -c, c)),
                                   static_cast<float>(r.Number(s[2], Reader::At(sp, 2), -3600.0, 3600.0))});
            });
    CheckStops(r, m.stops, Reader::At(p, "stops"));
    m.useRotations = r.Bool(v, "useRotations", p, false);
    m.counterClockwise = r.Bool(v, "counterClockwise", p, false);
    m.movementType = r.Int(v, "movementType", p, 0, 0, 4);
    m.moveDurMin = r.Float(v, "moveDurMin", p, 0.5f, 0.001f, kMaxSeconds);
    m.moveDurMax = r.Float(v, "moveDurMax", p, 0.5f, 0.001f, kMaxSeconds);
    // Compares the values after defaults are applied. A file that sets only moveDurMin to 2 is
    // refused, because moveDurMax is then still 0.5. Equal values are allowed.
    if (r.Ok() && m.moveDurMax < m.moveDurMin)
    {
        r.Fail(Reader::At(p, "moveDurMax"), "must not be below moveDurMin");
    }
    m.cellGridWidth = r.Float(v, "cellGridWidth", p, 0.0f, 0.0f, 240.0f);
    m.cellGridHeight = r.Float(v, "cellGridHeight", p, 0.0f, 0.0f, 240.0f);
    if (const json* g = r.Find(v, "graph"))
    {
        // Passing the shared count on makes this graph draw on the same node limit as the main
        // one. Without a "graph" field the optional stays empty.
        m.graph = ReadGraph(r, *g, Reader::At(p, "graph"), nodes);
    }
    f.movingFloors.push_back(std::move(m));
}

void ReadTeleportal(Reader& r, const json& v, const std::string& p, LevelFile& f)
{
    TeleportalDef t;
    if (!r.Object(
            v, p,
            {"name", "position", "radius", "tradius", "prepare", "cd", "exit", "isSafeForAIs", "thickness"}))
    {
        return;
    }
    t.name = r.Name(v, p, true);
    t.position = r.Vec2(v, "position", p, {});
    // With four implied decimals, the limit of 10000000 stands for a radius of 1000.0.
    t.radius = r.Int(v, "radius", p, 20000, 0, 10000000);
    t.tradius = r.Int(v, "tradius", p, 20000, 0, 10000000);
    t.prepare = r.Int(v, "prepare", p, 10000, 0, 36000000);
    t.cd = r.Int(v, "cd", p, 10000, 0, 36000000);
    // Not looked up yet, because the partner may stand further down the list. An empty exit means
    // no partner and is not checked later.
    t.exit = r.String(v, "exit", p, {}, LevelLimits::kMaxNameLength);
    t.isSafeForAIs = r.Bool(v, "isSafeForAIs", p, true);
    t.thickness = r.Float(v, "thickness", p, 0.0f, 0.0f, 100.0f);
    f.teleportals.push_back(std::move(t));
}

// A furnace has no collider object in the file, only a radius, so layer and tag cannot be chosen
// there; its name is required and unique like a collider's.
void ReadEnergyFurnace(Reader& r, const json& v, const std::string& p, LevelFile& f)
{
    EnergyFurnaceDef e;
    if (!r.Object(v, p, {"name", "position", "scale", "cd", "colliderRadius"}))
    {
        return;
    }
    e.name = r.Name(v, p, true);
    e.position = r.Vec2(v, "position", p, {});
    e.scale = r.Vec2(v, "scale", p, {1.0f, 1.0f}, 0.001f, 1000.0f);
    e.cd = r.Int(v, "cd", p, 300000, 0, 36000000);
    e.colliderRadius = r.Float(v, "colliderRadius", p, 1.5f, 0.001f, 100.0f);
    f.energyFurnaces.push_back(std::move(e));
}

void ReadInteractiveObstacle(Reader& r, const json& v, const std::string& p, LevelFile& f)
{
    InteractiveObstacleDef o;
    if (!r.Object(v, p,
                  {"kind", "collider", "disguiseType", "obstacleMaterial", "hitsLeft", "particleEffect",
                   "debris", "movingFloor", "animationCooldown", "pfxType", "pfxPositionOffset", "pfxColor",
                   "pfxForceThreshold", "drag", "springForce", "maxSpringDistance"}))
    {
        return;
    }
    // An entry without a kind is a destructable one. The words are matched exactly, in lower case.
    const std::string kind = r.String(v, "kind", p, "destructable", 16);
    if (kind == "expressive")
    {
        o.kind = InteractiveKind::Expressive;
    }
    else if (kind == "animated")
    {
        o.kind = InteractiveKind::Animated;
    }
    else if (kind == "wobbly")
    {
        o.kind = InteractiveKind::Wobbly;
    }
    else if (kind == "destructable")
    {
        o.kind = InteractiveKind::Destructable;
    }
    else if (r.Ok())
    {
        r.Fail(Reader::At(p, "kind"), "must be \"expressive\", \"animated\", \"wobbly\" or \"destructable\"");
    }
    if (const json* c = r.Find(v, "collider"))
    {
        o.collider = ReadCollider(r, *c, Reader::At(p, "collider"), "Obstacle", "InteractiveObstacle");
    }
    else
    {
        r.Fail(Reader::At(p, "collider"), "a collider is required");
    }
    o.disguiseType = r.Int(v, "disguiseType", p, 0, 0, 255);
    o.obstacleMaterial = r.Int(v, "obstacleMaterial", p, 0, 0, 3);
    o.hitsLeft = r.Int(v, "hitsLeft", p, 1, 0, 1000000);
    o.particleEffect = r.Int(v, "particleEffect", p, 0, 0, 1000);
    r.Array(v, "debris", p, LevelLimits::kMaxDebris,
            [&](const json& d, const std::string& dp, std::size_t)
            {
                DebrisDef piece;
                if (r.Object(d, dp, {"name", "position"}))
                {
                    // Read with String and not with Name, so pieces of debris may repeat a name or
                    // have none, and they do not block names for other entries.
                    piece.name = r.String(d, "name", dp, {}, LevelLimits::kMaxNameLength);
                    piece.position = r.Vec2(d, "position", dp, {});
                }
                o.debris.push_back(std::move(piece));
            });
    o.movingFloor = r.String(v, "movingFloor", p, {}, LevelLimits::kMaxNameLength);
    o.animationCooldown = r.Float(v, "animationCooldown", p, 0.0f, 0.0f, kMaxSeconds);
    o.pfxType = r.Int(v, "pfxType", p, 0, 0, 1000);
    o.pfxPositionOffset = r.Vec2(v, "pfxPositionOffset", p, {});
    // The fallback is the value already in the struct, so the default tint is kept in one place,
    // the struct definition.
    o.pfxColor = ReadColour(r, v, "pfxColor", p, o.pfxColor);
    o.pfxForceThreshold = r.Float(v, "pfxForceThreshold", p, 45.0f, 0.0f, 100000.0f);
    o.drag = r.Float(v, "drag", p, 2.5f, 0.0f, 1000.0f);
    o.springForce = r.Float(v, "springForce", p, 80.0f, 0.0f, 100000.0f);
    o.maxSpringDistance = r.Float(v, "maxSpringDistance", p, 10.0f, 0.0f, 1000.0f);
    f.interactiveObstacles.push_back(std::move(o));
}

void ReadPlant(Reader& r, const json& v, const std::string& p, LevelFile& f)
{
    PlantDef plant;
    if (!r.Object(v, p, {"collider", "autumnLeaves", "tiltFactor"}))
    {
        return;
    }
    if (const json* c = r.Find(v, "collider"))
    {
        plant.collider = ReadCollider(r, *c, Reader::At(p, "collider"), "Plant", "Plant");
    }
    else
    {
        r.Fail(Reader::At(p, "collider"), "a collider is required");
    }
    plant.autumnLeaves = r.Bool(v, "autumnLeaves", p, false);
    // Limited to the range from upright to fully bent; a value such as 1.2 is refused, not
    // clamped.
    plant.tiltFactor = r.Float(v, "tiltFactor", p, 0.0f, 0.0f, 1.0f);
    f.plants.push_back(std::move(plant));
}

void ReadGrassPatch(Reader& r, const json& v, const std::string& p, LevelFile& f)
{
    GrassPatchDef g;
    if (!r.Object(v, p,
                  {"name", "position", "meshScale", "randomSeed", "xTileCount", "yTileCount", "xSpacing",
                   "ySpacing", "yOffset", "vOffset", "xTextureTiles", "yTextureTiles", "clusterSize",
                   "activePoints"}))
    {
        return;
    }
    g.name = r.Name(v, p, false);
    g.position = r.Vec2(v, "position", p, {});
    g.meshScale = r.Float(v, "meshScale", p, 0.5f, 0.001f, 100.0f);
    // The full int range is allowed, negative seeds included.
    g.randomSeed =
        r.Int(v, "randomSeed", p, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    g.xTileCount = r.Int(v, "xTileCount", p, 5, 1, 256);
    g.yTileCount = r.Int(v, "yTileCount", p, 5, 1, 256);
    g.xSpacing = r.Float(v, "xSpacing", p, 1.0f, 0.001f, 100.0f);
    g.ySpacing = r.Float(v, "ySpacing", p, 1.0f, 0.001f, 100.0f);
    g.yOffset = r.Float(v, "yOffset", p, 0.5f, -100.0f, 100.0f);
    g.vOffset = r.Float(v, "vOffset", p, 0.5f, -100.0f, 100.0f);
    g.xTextureTiles = r.Int(v, "xTextureTiles", p, 4, 1, 1024);
    g.yTextureTiles = r.Int(v, "yTextureTiles", p, 4, 1, 1024);
    g.clusterSize = r.Int(v, "clusterSize", p, 6, 1, 256);
    // Each side may be up to 256, but 256 by 256 would be 65536 tiles, so the product needs a
    // limit of its own. 64 by 64 gives 4096 and just passes.
    if (r.Ok() && static_cast<std::size_t>(g.xTileCount) * static_cast<std::size_t>(g.yTileCount) >
                      LevelLimits::kMaxGrassTiles)
    {
        r.Fail(p, "more than 4096 tiles");
    }
    const std::size_t tiles = static_cast<std::size_t>(g.xTileCount) * static_cast<std::size_t>(g.yTileCount);
    r.Array(v, "activePoints", p, LevelLimits::kMaxGrassTiles,
            [&](const json& a, const std::string& ap, std::size_t)
            {
                if (!a.is_boolean())
                {
                    r.Fail(ap, "must be true or false");
                    return;
                }
                g.activePoints.push_back(a.get<bool>());
            });
    // The flags are found by tile position, so a partial list would leave tiles without one: a 5
    // by 5 patch needs exactly 25 entries. A written [] passes too and means every tile, like an
    // absent field.
    if (r.Ok() && !g.activePoints.empty() && g.activePoints.size() != tiles)
    {
        r.Fail(Reader::At(p, "activePoints"), "needs one entry per tile (" + std::to_string(tiles) + ")");
    }
    f.grassPatches.push_back(std::move(g));
}

void ReadTriggerZone(Reader& r, const json& v, const std::string& p, LevelFile& f)
{
    TriggerZoneDef z;
    if (!r.Object(v, p, {"collider", "IsOnce", "callEvent", "para"}))
    {
        return;
    }
    if (const json* c = r.Find(v, "collider"))
    {
        z.collider = ReadCollider(r, *c, Reader::At(p, "collider"), "Default", "Trigger");
        // Set after the collider is read, so it overrides the file: a zone is a trigger even if
        // its collider says "trigger": false.
        z.collider.trigger = true;
    }
    else
    {
        r.Fail(Reader::At(p, "collider"), "a collider is required");
    }
    z.IsOnce = r.Bool(v, "IsOnce", p, false);
    z.callEvent = r.String(v, "callEvent", p, {}, LevelLimits::kMaxNameLength);
    // Looked up by hand to keep an absent payload apart from an empty one: without the field the
    // optional has no value, while "" gives it an empty string.
    if (const json* para = r.Find(v, "para"))
    {
        z.para = r.StringValue(*para, Reader::At(p, "para"), LevelLimits::kMaxStringLength);
    }
    f.triggerZones.push_back(std::move(z));
}

// Unlike the other kinds, the map elements are an object with one array per type, keyed by the
// type's name.
void ReadMapElements(Reader& r, const json& root, LevelFile& f, std::size_t many)
{
    if (const json* elements = r.Find(root, "mapElements"))
    {
        const std::string ep = "/mapElements";
        // The keys are listed one by one because Object takes an initializer list, which cannot be
        // built from the array. A new element type must be added here too, or its key is refused
        // as unknown.
        if (r.Object(*elements, ep,
                     {kElementKeys[0], kElementKeys[1], kElementKeys[2], kElementKeys[3], kElementKeys[4],
                      kElementKeys[5], kElementKeys[6], kElementKeys[7]}))
        {
            // Goes by the type table and not by the order of keys in the file, so the elements
            // come out grouped by type. The loop counter doubles as the type's number.
            for (int t = 0; t < kMapElementTypeCount; ++t)
            {
                r.Array(*elements, kElementKeys[static_cast<std::size_t>(t)], ep, many,
                        [&](const json& v, const std::string& p, std::size_t)
                        {
                            const auto type = static_cast<MapElementType>(t);
                            f.mapElements.push_back(ReadElement(r, v, p, type));
                            if (type != MapElementType::BrushGroup || !v.is_object())
                            {
                                return;
                            }
                            // A wave's brushes are made under its object.
                            const int group = static_cast<int>(f.mapElements.size()) - 1;
                            // The group's place is taken right after it was added and before its
                            // brushes follow. An index is kept because adding brushes may move the
                            // vector's contents, which would break a pointer or reference. A group
                            // at place 5 with two brushes gets them at 6 and 7, both with parent
                            // 5.
                            r.Array(v, "brushes", p, many,
                                    [&](const json& b, const std::string& bp, std::size_t)
                                    {
                                        MapElementDef brush = ReadElement(r, b, bp, MapElementType::Brush);
                                        brush.parent = group;
                                        f.mapElements.push_back(std::move(brush));
                                    });
                        });
            }
        }
    }
}

// Without the section the optional stays empty, which differs from a written {}: that one sets an
// environment made up of defaults.
void ReadEnvironment(Reader& r, const json& root, LevelFile& f)
{
    if (const json* env = r.Find(root, "environment"))
    {
        const std::string p = "/environment";
        EnvironmentDef e;
        if (r.Object(
                *env, p,
                {"reflectionIntensity", "ambientMode", "ambientLight", "ambientSkyColor", "equatorColor",
                 "groundColor", "isFog", "fogColor", "fogStartDistance", "fogEndDistance", "bakeGIColor"}))
        {
            e.reflectionIntensity = r.Float(*env, "reflectionIntensity", p, 1.0f, 0.0f, 16.0f);
            e.ambientMode = r.Int(*env, "ambientMode", p, 3, 0, 4);
            e.ambientLight = ReadColour(r, *env, "ambientLight", p, e.ambientLight);
            e.ambientSkyColor = ReadColour(r, *env, "ambientSkyColor", p, e.ambientSkyColor);
            e.equatorColor = ReadColour(r, *env, "equatorColor", p, e.equatorColor);
            e.groundColor = ReadColour(r, *env, "groundColor", p, e.groundColor);
            e.isFog = r.Bool(*env, "isFog", p, false);
            e.fogColor = ReadColour(r, *env, "fogColor", p, e.fogColor);
            e.fogStartDistance = r.Float(*env, "fogStartDistance", p, 1.0f, 0.0f, 100000.0f);
            e.fogEndDistance = r.Float(*env, "fogEndDistance", p, 1.0f, 0.0f, 100000.0f);
            e.bakeGIColor = ReadColour(r, *env, "bakeGIColor", p, e.bakeGIColor);
        }
        f.environment = e;
    }
}

void ReadObjects(Reader& r, const json& root, LevelFile& f, std::int64_t& nodes)
{
    // The root's path is empty, so the paths below start with a slash, as in "/plants/0".
    const std::string top;
    const std::size_t many = LevelLimits::kMaxObjectsPerKind;
    // The order of these calls decides which fault is reported when a file has several, and which
    // of two equal names counts as the duplicate. After a failure each remaining call finds
    // nothing and returns.
    r.Array(root, "colliders", top, LevelLimits::kMaxColliders,
            [&](const json& v, const std::string& p, std::size_t)
            { f.colliders.push_back(ReadCollider(r, v, p, "Obstacle", "Untagged")); });
    r.Array(root, "movingObstacles", top, many,
            [&](const json& v, const std::string& p, std::size_t) { ReadMovingObstacle(r, v, p, f); });
    r.Array(root, "rotatingControllers", top, many,
            [&](const json& v, const std::string& p, std::size_t) { ReadRotatingController(r, v, p, f); });
    r.Array(root, "movingFloors", top, many,
            [&](const json& v, const std::string& p, std::size_t) { ReadMovingFloor(r, v, p, f, nodes); });
    r.Array(root, "teleportals", top, many,
            [&](const json& v, const std::string& p, std::size_t) { ReadTeleportal(r, v, p, f); });
    r.Array(root, "energyFurnaces", top, many,
            [&](const json& v, const std::string& p, std::size_t) { ReadEnergyFurnace(r, v, p, f); });
    r.Array(root, "interactiveObstacles", top, many,
            [&](const json& v, const std::string& p, std::size_t) { ReadInteractiveObstacle(r, v, p, f); });
    r.Array(root, "plants", top, many,
            [&](const json& v, const std::string& p, std::size_t) { ReadPlant(r, v, p, f); });
    ReadMapElements(r, root, f, many);
    r.Array(root, "grassPatches", top, many,
            [&](const json& v, const std::string& p, std::size_t) { ReadGrassPatch(r, v, p, f); });
    r.Array(root, "triggerZones", top, many,
            [&](const json& v, const std::string& p, std::size_t) { ReadTriggerZone(r, v, p, f); });
    ReadEnvironment(r, root, f);
}

// Names that other entries refer to must exist, and must be of the right kind.
void CheckReferences(Reader& r, const LevelFile& f)
{
    // Searches the teleporters themselves, not the shared set of names, so an exit that names,
    // say, a collider is refused.
    auto isPortal = [&f](const std::string& n)
    {
        return std::any_of(f.teleportals.begin(), f.teleportals.end(),
                           [&n](const TeleportalDef& t) { return t.name == n; });
    };
    for (std::size_t i = 0; i < f.teleportals.size() && r.Ok(); ++i)
    {
        const TeleportalDef& t = f.teleportals[i];
        // A portal may not lead to itself. As names are unique in the level, an equal name can
        // only be the same portal.
        if (!t.exit.empty() && (!isPortal(t.exit) || t.exit == t.name))
        {
            r.Fail("/teleportals/" + std::to_string(i) + "/exit",
                   "no other teleporter is named \"" + dm::engine::text::Printable(t.exit) + "\"");
        }
    }
    for (std::size_t i = 0; i < f.interactiveObstacles.size() && r.Ok(); ++i)
    {
        // A moving floor has no name of its own; it goes by the name of its collider. An empty
        // reference means the prop stands on no moving floor.
        const std::string& floor = f.interactiveObstacles[i].movingFloor;
        if (!floor.empty() &&
            std::none_of(f.movingFloors.begin(), f.movingFloors.end(),
                         [&floor](const MovingFloorDef& m) { return m.collider.name == floor; }))
        {
            r.Fail("/interactiveObstacles/" + std::to_string(i) + "/movingFloor",
                   "no moving floor is named \"" + dm::engine::text::Printable(floor) + "\"");
        }
    }
    // Unlike an exit or a moving floor, an empty name is not skipped here: each entry in the list
    // must match the collider name of a moving obstacle. The path names both the controller and
    // the position in its list.
    for (std::size_t i = 0; i < f.rotatingControllers.size() && r.Ok(); ++i)
    {
        const auto& names = f.rotatingControllers[i].obstacles;
        for (std::size_t k = 0; k < names.size() && r.Ok(); ++k)
        {
            const std::string& n = names[k];
            if (std::none_of(f.movingObstacles.begin(), f.movingObstacles.end(),
                             [&n](const MovingObstacleDef& m) { return m.collider.name == n; }))
            {
                r.Fail("/rotatingControllers/" + std::to_string(i) + "/obstacles/" + std::to_string(k),
                       "no moving obstacle is named \"" + dm::engine::text::Printable(n) + "\"");
            }
        }
    }
}

}  // namespace

std::string LevelError::ToString() const
{
    // The field is empty for faults of the file as a whole, such as text that does not parse or a
    // file that cannot be read. Otherwise the text reads like "a.json: /level/box: the level box
    // is required".
    return field.empty() ? file + ": " + message : file + ": " + field + ": " + message;
}

// Uses the type as an index without a check, so it must be one of the enum's own values. The view
// points to constant text and stays valid.
std::string_view MapElementKey(MapElementType type)
{
    return kElementKeys[static_cast<std::size_t>(type)];
}

// Compares the whole name exactly, including upper and lower case, with the first part of each
// standard layer entry.
bool IsLevelLayerName(std::string_view name)
{
    return std::any_of(kStandardLayers.begin(), kStandardLayers.end(),
                       [name](const auto& l) { return l.first == name; });
}

std::optional<LevelFile> ReadLevelFile(std::string_view text, std::string_view fileName, LevelError& error)
{
    dm::engine::text::JsonError jsonError;
    // Size and depth are limited while parsing, before any of the field checks below can run.
    const std::optional<json> root = dm::engine::text::ParseJson(
        text, jsonError, {.maxBytes = LevelLimits::kMaxBytes, .maxDepth = LevelLimits::kMaxDepth});
    if (!root)
    {
        error = LevelError{std::string(fileName), {}, jsonError.message};
        return std::nullopt;
    }
    Reader r(fileName, error);
    LevelFile f;
    if (!r.Object(
            *root, "",
            {"format", "version", "name", "level", "manager", "graph", "colliders", "movingObstacles",
             "rotatingControllers", "movingFloors", "teleportals", "energyFurnaces", "interactiveObstacles",
             "plants", "mapElements", "grassPatches", "triggerZones", "environment"}))
    {
        return std::nullopt;
    }
    // An absent format comes back empty and fails the same test as a wrong one.
    if (r.String(*root, "format", "", {}, 64) != "drakmoor-level")
    {
        r.Fail("/format", "must be \"drakmoor-level\"");
    }
    // An absent version reads as 0 and is then reported as unsupported version 0, so the field is
    // required in effect.
    const int version = r.Int(*root, "version", "", 0, 0, 1000);
    if (r.Ok() && version != 1)
    {
        r.Fail("/version", "unsupported version " + std::to_string(version) + " (this client reads 1)");
    }
    // Read without registering it, so an object in the level may bear the level's own name.
    f.name = r.String(*root, "name", "", {}, LevelLimits::kMaxNameLength);
    if (r.Ok() && f.name.empty())
    {
        r.Fail("/name", "a level name is required");
    }
    if (const json* level = r.Find(*root, "level"))
    {
        ReadRoot(r, *level, "/level", f.level);
    }
    else if (r.Ok())
    {
        r.Fail("/level", "the level root is required");
    }
    if (const json* manager = r.Find(*root, "manager"))
    {
        ReadManager(r, *manager, "/manager", f.manager);
    }
    // Starts at zero for each level and is passed by reference through the main graph and then the
    // moving floors.
    std::int64_t nodes = 0;
    if (const json* graph = r.Find(*root, "graph"))
    {
        ReadPathGraph(r, *graph, "/graph", f.graph, nodes);
    }
    ReadObjects(r, *root, f, nodes);
    CheckReferences(r, f);
    // This one test covers all the sections above, none of which reports its failure by a return
    // value. It must stay before the return of the result, because after a fault that holds
    // half-read entries.
    if (!r.Ok())
    {
        return std::nullopt;
    }
    return f;
}

std::optional<LevelFile> ReadLevelFileFromDisk(const std::string& path, LevelError& error)
{
    const auto read = dm::engine::text::ReadFile(path, LevelLimits::kMaxBytes);
    // Tested ahead of the general failure because it has its own message, which states the limit.
    if (read.fault == dm::engine::text::FileFault::TooLarge)
    {
        error =
            LevelError{path, {}, "larger than " + dm::engine::text::ByteLimitText(LevelLimits::kMaxBytes)};
        return std::nullopt;
    }
    if (!read)
    {
        error = LevelError{path, {}, dm::engine::text::CauseOf(read.error, path)};
        return std::nullopt;
    }
    // The path serves as the file name, so faults in the content are reported under the same name
    // as faults in reading.
    return ReadLevelFile(read.bytes, path, error);
}

}  // namespace GamePlay
