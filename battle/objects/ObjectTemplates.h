#pragma once

#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/Entity.h"
#include "battle/level/LevelFile.h"
#include "battle/world/BattleManager.h"
#include "battle/world/EntityControl.h"
#include "battle/world/GameWorld.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace GamePlay
{

/// The kinds of map-object template: which entity class a short name makes.
enum class TemplateKind : std::uint8_t
{
    Area,
    Totem,
    Trap,
    Snowstorm,
    Spikes,
    Explosion,
    AmuletBallGroup,
    AmuletBall,
    ExpOrb,
    Item,
    ItemExp,
    Debris,
};

/// The file's name of a kind ("area", "explosion", "expOrb", ...).
std::string_view TemplateKindName(TemplateKind kind);

/// One object template: what the map objects' entity of a short name takes from its scene asset.
struct ObjectTemplate
{
    std::string name;
    TemplateKind kind = TemplateKind::Area;
    /// The collider's tag and radius (balls, pickups, debris; a totem's trigger is its record's radius).
    std::string tag;
    float colliderRadius = 0.5f;
    /// Seconds an area's model animations run after its last attack.
    float disposeDelay = 0.0f;
    // Explosions: every value is required.
    float explosionDuration = 0.0f;
    float fadeDuration = 0.0f;
    CurveDef radiusCurve;
    std::vector<std::string> killLayers;
    std::vector<std::string> obstacleLayer;
    // Experience orbs.
    float attract = 3.0f;
    // Debris pieces.
    float speed = 18.0f;
    float speedZ = 10.0f;
    float lifetimeDuration = 0.5f;
    float vanishDuration = 0.75f;
    float drag = 2.0f;
};

/// The map objects' templates of a battle (a context slot): read from the templates file, checked as a
/// whole (unknown kinds or fields, values out of range, explosions without a catch window are refused,
/// and every template the battle makes by name must be there) when the first level loads.
class ObjectTemplates
{
public:
    /// The short names the battle makes by name and must find.
    static constexpr std::string_view kRequired[] = {
        "Area",      "Totem",           "Trap",       "Snowstorm",     "Spikes",
        "Explosion", "AmuletBallGroup", "AmuletBall", "HatDebrisCrown"};

    static ObjectTemplates& Current();

    /// Where the file is read from (set by the battle host; tests point it elsewhere).
    std::string path = "content/objects/MapObjects.json";

    /// Reads and checks the file unless it was read already; the fault names the file, the field and why.
    std::optional<LevelError> Load();
    /// Checks and takes a file's text; on a fault nothing changes.
    std::optional<LevelError> Parse(std::string_view text, std::string_view fileName);
    bool Loaded() const { return loaded_; }

    /// The template of a short name, or none (with one log line per name).
    const ObjectTemplate* Find(std::string_view name) const;
    const std::map<std::string, ObjectTemplate, std::less<>>& All() const { return templates_; }

private:
    std::map<std::string, ObjectTemplate, std::less<>> templates_;
    mutable std::vector<std::string> missingLogged_;
    bool loaded_ = false;
};

/// The map-object entities of a battle (a context slot). They stay in memory until the battle ends, as
/// pooled objects would: whoever still holds one that went (a drop rule's list, a powerup's ring, an
/// ultimate's area) finds it disposed, and disposing it again does nothing. What is still live when the
/// slot goes is disposed first.
///
/// A class that knows nobody holds its disposed entities may give them back (GiveBack); Make of that
/// class then makes one of them again rather than a new one: it gets a new entity's state (Renew) and
/// joins the world as a new one would, at the end of its entities.
class MapObjectEntities
{
public:
    MapObjectEntities() = default;
    ~MapObjectEntities();
    MapObjectEntities(const MapObjectEntities&) = delete;
    MapObjectEntities& operator=(const MapObjectEntities&) = delete;

    template <class T>
    T* Make(std::string_view shortName, dm::engine::fixmath::FloatVector3 at)
    {
        T* raw = TakeSpare<T>();
        if (raw != nullptr)
        {
            raw->Renew();
        }
        else
        {
            auto made = std::make_shared<T>();
            raw = made.get();
            kept_.push_back(std::move(made));
        }
        if constexpr (requires { raw->KeptBy(*this); })
        {
            raw->KeptBy(*this);
        }
        raw->appearPath.assign(shortName);
        raw->position(at);
        raw->Init();
        return raw;
    }
    /// Makes `count` entities of class T ahead of play, each readied by T::Prepare, as spares: one is taken
    /// only when no given-back T is left, where a new one would have been made (so every guid, list place
    /// and collider number stays a new entity's).
    template <class T>
    void Prefill(std::size_t count)
    {
        kept_.reserve(kept_.size() + 2 * count);
        spare_.reserve(kept_.capacity());
        for (std::size_t i = 0; i < count; ++i)
        {
            auto made = std::make_shared<T>();
            made->Prepare();
            spare_.push_back(SpareOf(*made));
            kept_.push_back(std::move(made));
        }
    }
    /// Takes back a disposed entity of this slot that nobody holds any more. T::ReleaseKept lets go of
    /// what it kept for its next life (a physics body) when the slot goes.
    template <class T>
    void GiveBack(T& entity)
    {
        spare_.push_back(SpareOf(entity));
    }
    std::size_t Count() const { return kept_.size(); }
    std::size_t SpareCount() const { return spare_.size(); }

private:
    struct Spare
    {
        Entity* entity = nullptr;
        void (*release)(Entity&) = nullptr;
    };

    template <class T>
    static Spare SpareOf(T& entity)
    {
        return {&entity, [](Entity& e) { static_cast<T&>(e).ReleaseKept(); }};
    }

    template <class T>
    T* TakeSpare()
    {
        for (std::size_t i = spare_.size(); i > 0; --i)
        {
            Entity* e = spare_[i - 1].entity;
            if (typeid(*e) == typeid(T))
            {
                spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(i - 1));
                return static_cast<T*>(e);
            }
        }
        return nullptr;
    }

    std::vector<std::shared_ptr<Entity>> kept_;
    std::vector<Spare> spare_;
};

/// A map-object entity of class T from the template of a short name (found already, or looked up),
/// placed at a scene point and initialised (it joins the world's entities); none without a world or
/// the template, or when the template's kind is not `kind`.
template <class T>
T* SpawnObject(const ObjectTemplate& t, std::string_view shortName, TemplateKind kind,
               dm::engine::fixmath::FloatVector3 at)
{
    World::GameWorld* world = BattleManager::world();
    if (t.kind != kind || world == nullptr || !world->entityControl)
    {
        return nullptr;
    }
    T* made = BattleContext::Current().Slot<MapObjectEntities>().Make<T>(shortName, at);
    made->ApplyTemplate(t);
    return made;
}
template <class T>
T* SpawnObject(std::string_view shortName, TemplateKind kind, dm::engine::fixmath::FloatVector3 at)
{
    const ObjectTemplate* t = ObjectTemplates::Current().Find(shortName);
    return t != nullptr ? SpawnObject<T>(*t, shortName, kind, at) : nullptr;
}

}  // namespace GamePlay
