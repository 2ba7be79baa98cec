/*
 * Teaches a component registry to build the battle's view components from JSON: each type is
 * registered under a name, with plain fields bound to members and custom readers for values that
 * need checking or a lookup in the art. The readers share one convention, an empty string for
 * success and otherwise a message for whoever wrote the data. Names of materials, controllers and
 * sprites are resolved while reading, but a material set's renderer is another object in the
 * model, so that link is deferred. The model types share templated helpers, so their common fields
 * are declared once.
 */
#include "battle/view/scene/ViewComponents.h"

#include "engine/render/Animator.h"
#include "engine/render/Renderers.h"

#include "battle/view/decals/Decals.h"
#include "battle/view/effects/ParticleEffects.h"
#include "battle/view/entity/ActorAppear.h"
#include "battle/view/entity/Appearance.h"
#include "battle/view/model/Character.h"
#include "battle/view/model/ModelBase.h"
#include "battle/view/model/ModelParts.h"
#include "battle/view/model/MonsterModel.h"
#include "battle/view/model/ProjectileModel.h"
#include "battle/view/util/TextureUtilities.h"
#include "ui/effects/EffectTrigger.h"
#include "ui/effects/PlayDataFields.h"

#include <memory>

namespace GamePlay
{

using dm::engine::render::Material;
using dm::engine::scene::ComponentRegistry;
using dm::engine::scene::FieldReadContext;
using dm::engine::scene::GameObject;
using nlohmann::json;

namespace
{

// Names of the art's materials, each an instance for the one renderer.
std::string ReadMaterials(const ViewArt& art, const json& j, TransformMaterial::Materials& out)
{
    if (!j.is_array())
    {
        return "expected a list of material names";
    }
    // The list is gathered locally and handed over at the end, so a bad name halfway through
    // leaves `out` as it was.
    TransformMaterial::Materials list;
    for (const auto& name : j)
    {
        if (!name.is_string())
        {
            return "expected a list of material names";
        }
        // An unknown material is an error that stops the read, stricter than sprites, which fall
        // back to a placeholder, and controllers, which may be missing.
        auto found = art.FindMaterial(name.get<std::string>());
        if (!found)
        {
            return "no material \"" + name.get<std::string>() + "\"";
        }
        // Each entry gets its own copy, even when a name appears twice, so replacing a setting on
        // one renderer's material does not alter the art's shared original.
        list.push_back(std::make_shared<Material>(*found));
    }
    out = std::move(list);
    return {};
}

// Looks a controller up by name. Only a value that is not a string counts as an error, and it
// leaves `out` untouched; an unknown name sets `out` to null, is reported through the art and
// still returns success.
std::string ReadController(const ViewArt& art, const json& j,
                           std::shared_ptr<const dm::engine::render::AnimatorController>& out)
{
    if (!j.is_string())
    {
        return "expected a controller name";
    }
    out = art.FindController(j.get<std::string>());
    if (!out)
    {
        // A model without its controller still stands; the missing name is reported once.
        art.ReportMissing("animator controller", j.get<std::string>());
    }
    return {};
}

// The material sets of a model: one entry per renderer, each mode a list of material names.
std::string ReadMaterialSets(const ViewArt& art, ModelBase& model, const json& j, FieldReadContext& ctx)
{
    if (!j.is_array())
    {
        return "expected a list of material sets";
    }
    // Clearing before resizing gives fresh entries; resizing alone would keep modes filled by an
    // earlier read. The full size is set before the loop, so the reference to a set taken below
    // stays valid while its entry is read.
    model.rendererMaterial.clear();
    model.rendererMaterial.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
    {
        const json& entry = j[i];
        // The index prefixes the messages so that the faulty entry can be found: an unknown
        // material "skin" under "normal" in the second entry reads `[1].normal: no material
        // "skin"`.
        const std::string at = "[" + std::to_string(i) + "]";
        if (!entry.is_object())
        {
            return at + ": expected an object";
        }
        TransformMaterial& set = model.rendererMaterial[i];
        for (const auto& [key, value] : entry.items())
        {
            std::string error;
            if (key == "renderer")
            {
                if (!value.is_string())
                {
                    return at + ".renderer: expected a path under the model";
                }
                ModelBase* owner = &model;
                // The renderer is named as an object in the model and linked in a deferred step,
                // so the set's pointer is not filled when this reader returns. The callback
                // captures the model and the index and looks the set up again, which means the
                // model must still exist when it runs.
                ctx.Defer(value,
                          [owner, i](GameObject& target) -> std::string
                          {
                              // The reference leads to an object, not to a component, so an object
                              // without a renderer has to be caught here, by name, instead of
                              // leaving a null pointer in the set.
                              auto* r = target.GetComponent<dm::engine::render::Renderer>();
                              if (r == nullptr)
                              {
                                  return "object \"" + target.Name() + "\" has no renderer";
                              }
                              owner->rendererMaterial[i].renderer = r;
                              return {};
                          });
                continue;
            }
            // Maps the key to the optional it fills. A mode that is left out stays without a
            // value, while an empty list gives it a value with no materials, so the two cases
            // remain distinguishable.
            std::optional<TransformMaterial::Materials>* mode = key == "normal"         ? &set.normal
                                                                : key == "uinormal"     ? &set.uinormal
                                                                : key == "transparent"  ? &set.transparent
                                                                : key == "doppelganger" ? &set.doppelganger
                                                                                        : nullptr;
            // Any other key is refused, so a misspelt mode such as "Normal" is reported instead of
            // being silently dropped.
            if (mode == nullptr)
            {
                return at + ": unknown material mode \"" + key +
                       "\" (normal, uinormal, transparent or doppelganger)";
            }
            TransformMaterial::Materials list;
            error = ReadMaterials(art, value, list);
            if (!error.empty())
            {
                return at + "." + key + ": " + error;
            }
            *mode = std::move(list);
        }
        // Tested after the keys, so an unknown mode or a bad material in the same entry is
        // reported first. An empty object also ends up here, since a set is of no use without a
        // renderer to apply it to.
        if (!entry.contains("renderer"))
        {
            return at + ": expected the \"renderer\" the set switches";
        }
    }
    return {};
}

// Adds the fields common to the models to a builder that is already open. T has to be ModelBase or
// derive from it, because the reader takes the model as a ModelBase.
template <class T>
void ModelFields(ComponentRegistry::TypeBuilder<T>& b, const ViewArt& art)
{
    b.Custom("rendererMaterial",
             [&art](T& m, const json& j, FieldReadContext& ctx) { return ReadMaterialSets(art, m, j, ctx); })
        .Field("PFXtrans", &T::PFXtrans);
}

// Registers one character type under `name` with the model fields and the character's own. Each
// concrete type needs its own call, since the builder works on members of T.
template <class T>
void CharacterFields(ComponentRegistry& registry, const std::string& name, const ViewArt& art)
{
    // The builder is kept in a named variable because ModelFields takes it by non-const reference,
    // which a temporary could not bind to; the fields below then continue on the same type.
    auto b = registry.Register<T>(name);
    ModelFields(b, art);
    b.Custom("characterType",
             [](T& c, const json& j, FieldReadContext&) -> std::string
             {
                 // The kind is stored as a whole number: 2 is accepted, but 2.0 and "2" are
                 // refused.
                 if (!j.is_number_integer())
                 {
                     return "expected the kind's number";
                 }
                 c.characterType = static_cast<CharacterType>(j.get<std::int32_t>());
                 return {};
             })
        .Custom("animControllerGameplay", [&art](T& c, const json& j, FieldReadContext&)
                { return ReadController(art, j, c.animControllerGameplay); })
        .Custom("animControllerUI", [&art](T& c, const json& j, FieldReadContext&)
                { return ReadController(art, j, c.animControllerUI); })
        .Field("characterOffset", &T::characterOffset)
        .Field("shadowOffset", &T::shadowOffset)
        .Field("shadowScale", &T::shadowScale)
        .Field("hudJoint", &T::hudJoint)
        .Field("hatJoint", &T::hatJoint)
        .Field("leftHandJoint", &T::leftHandJoint)
        .Field("rightHandJoint", &T::rightHandJoint)
        .Field("neckJoint", &T::neckJoint)
        .Field("hipJoint", &T::hipJoint)
        .Field("leftArmsJoint", &T::leftArmsJoint)
        .Field("rightArmsJoint", &T::rightArmsJoint)
        .Field("root", &T::root)
        .Field("shadow", &T::shadow)
        .Field("hipJointPosZ", &T::hipJointPosZ)
        .Field("groundSlamDelayOnSpawn", &T::groundSlamDelayOnSpawn);
}

}  // namespace

// The readers registered here keep `art` by reference and use it later, when components are read,
// so the art must outlive the registry's use of them. Capturing the reference parameter is sound
// even inside the helpers, because it refers to the caller's object and not to the helper's own
// variable.
void RegisterViewComponents(ComponentRegistry& registry, const ViewArt& art)
{
    using dm::engine::render::SpriteRenderer;
    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Custom("sprite",
                [&art](SpriteRenderer& r, const json& j, FieldReadContext&) -> std::string
                {
                    if (!j.is_string())
                    {
                        return "expected a sprite name";
                    }
                    // A name the art does not know still lets the component load; only a value of
                    // the wrong type fails the read.
                    r.sprite = art.SpriteOrPlaceholder(j.get<std::string>());
                    return {};
                })
        .Custom("color",
                [](SpriteRenderer& r, const json& j, FieldReadContext&) { return ReadColor(j, r.color); })
        .Custom("drawMode",
                [](SpriteRenderer& r, const json& j, FieldReadContext&) -> std::string
                {
                    // A value that is not a string matches none of the names and so ends in the
                    // same message as an unknown mode. The comparison is case-sensitive: "sliced"
                    // is refused.
                    const std::string mode = j.is_string() ? j.get<std::string>() : std::string();
                    if (mode == "Simple")
                    {
                        r.drawMode = dm::engine::render::SpriteDrawMode::Simple;
                    }
                    else if (mode == "Sliced")
                    {
                        r.drawMode = dm::engine::render::SpriteDrawMode::Sliced;
                    }
                    else if (mode == "Tiled")
                    {
                        r.drawMode = dm::engine::render::SpriteDrawMode::Tiled;
                    }
                    else
                    {
                        return "expected \"Simple\", \"Sliced\" or \"Tiled\"";
                    }
                    return {};
                })
        .Custom("materials",
                [&art](SpriteRenderer& r, const json& j, FieldReadContext&) -> std::string
                {
                    TransformMaterial::Materials list;
                    std::string error = ReadMaterials(art, j, list);
                    // The renderer's materials change only when the whole list has been read;
                    // after an error it keeps those it had.
                    if (error.empty())
                    {
                        r.SetSharedMaterials(std::move(list));
                    }
                    return error;
                })
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("size", &SpriteRenderer::size)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);

    using dm::engine::render::Animator;
    registry.Register<Animator>("Animator")
        .Custom("controller",
                [&art](Animator& a, const json& j, FieldReadContext&) -> std::string
                {
                    std::shared_ptr<const dm::engine::render::AnimatorController> controller;
                    std::string error = ReadController(art, j, controller);
                    // Runs whatever the outcome, so an unknown name leaves the animator with a
                    // null controller while the read itself succeeds.
                    a.SetController(controller);
                    return error;
                })
        .Field("speed", &Animator::speed);

    using dm::engine::render::Animation;
    registry.Register<Animation>("Animation")
        .Custom("clips",
                [](Animation& a, const json& j, FieldReadContext&) -> std::string
                {
                    if (!j.is_array())
                    {
                        return "expected a list of clips";
                    }
                    for (const auto& c : j)
                    {
                        // The order matters: each key is tested for presence and type before it is
                        // read, because indexing a const JSON object with a missing key is
                        // undefined. A length of 0 passes and 1000000 does not. The type test on
                        // "loop" also protects the default lookup below, which throws on a value
                        // of another type.
                        const bool shaped = c.is_object() && c.contains("name") && c["name"].is_string() &&
                                            c.contains("length") && c["length"].is_number() &&
                                            c["length"].get<double>() >= 0.0 &&
                                            c["length"].get<double>() < 1e6 &&
                                            (!c.contains("loop") || c["loop"].is_boolean());
                        if (!shaped)
                        {
                            return "expected clips of {\"name\", \"length\", \"loop\"}";
                        }
                        // Clips are appended to those already there, and ones read before a faulty
                        // entry stay. Without "loop" a clip repeats: {"name": "spin", "length":
                        // 1.5} becomes a looping clip of 1.5.
                        a.clips.push_back({c["name"].get<std::string>(),
                                           static_cast<float>(c["length"].get<double>()),
                                           c.value("loop", true),
                                           {}});
                    }
                    return {};
                });

    {
        auto b = registry.Register<ModelBase>("ModelBase");
        ModelFields(b, art);
    }
    CharacterFields<Character>(registry, "Character", art);
    CharacterFields<PlayerModel>(registry, "PlayerModel", art);
    CharacterFields<CharacterFairy>(registry, "CharacterFairy", art);
    CharacterFields<CharacterHuman>(registry, "CharacterHuman", art);
    CharacterFields<CharacterSavage>(registry, "CharacterSavage", art);
    {
        // Monsters take the model fields and a HUD joint but none of the character's hand, hat or
        // shadow settings, so they do not go through CharacterFields.
        auto b = registry.Register<MonsterModel>("MonsterModel");
        ModelFields(b, art);
        b.Field("hudJoint", &MonsterModel::hudJoint);
    }
    {
        auto b = registry.Register<ProjectileModel>("ProjectileModel");
        ModelFields(b, art);
    }
    {
        auto b = registry.Register<DiscModel>("DiscModel");
        ModelFields(b, art);
        b.Field("hand_left_offset", &DiscModel::hand_left_offset)
            .Field("hand_left_quaternion", &DiscModel::hand_left_quaternion)
            .Field("hand_right_offset", &DiscModel::hand_right_offset)
            .Field("hand_right_quaternion", &DiscModel::hand_right_quaternion)
            .Field("throw_offset", &DiscModel::throw_offset)
            .Field("throw_quaternion", &DiscModel::throw_quaternion)
            .Field("unlock_show_offset", &DiscModel::unlock_show_offset)
            .Field("unlock_show_quaternion", &DiscModel::unlock_show_quaternion)
            .Field("throwEffect", &DiscModel::throwEffect);
    }
    // Types registered without fields, like this one, can be created by name but take no settings
    // from the data here.
    registry.Register<PlayerModelAnimEvents>("PlayerModelAnimEvents");
    registry.Register<AnimatorFootsteps>("AnimatorFootsteps")
        .Field("character", &AnimatorFootsteps::character);
    registry.Register<SpringBones>("SpringBones");
    registry.Register<FlyingHat>("FlyingHat")
        .Field("gravity", &FlyingHat::gravity)
        .Field("spin", &FlyingHat::spin);
    registry.Register<XRayReplacement>("XRayReplacement").Field("XRayShader", &XRayReplacement::XRayShader);
    registry.Register<PlayerTimerUIClock>("PlayerTimerUIClock")
        .Field("fillAmount", &PlayerTimerUIClock::fillAmount);
    registry.Register<ViewAnchor>("ViewAnchor");
    registry.Register<KeepUpright>("KeepUpright");
    registry.Register<Spinner>("Spinner").Field("degreesPerTurn", &Spinner::degreesPerTurn);
    registry.Register<StateSprite>("StateSprite")
        .Custom("sprites",
                [&art](StateSprite& s, const json& j, FieldReadContext&) -> std::string
                {
                    if (!j.is_object())
                    {
                        return "expected {\"state\": \"sprite\", ...}";
                    }
                    for (const auto& [state, name] : j.items())
                    {
                        if (!name.is_string())
                        {
                            return "expected {\"state\": \"sprite\", ...}";
                        }
                        // Assigns by state name: a state already in the map gets the new sprite,
                        // and states the data does not mention keep theirs.
                        s.sprites[state] = art.SpriteOrPlaceholder(name.get<std::string>());
                    }
                    return {};
                });
    registry.Register<ScrollingUV>("ScrollingUV")
        .Field("textureName", &ScrollingUV::textureName)
        .Field("scrollSpeed", &ScrollingUV::scrollSpeed);
    registry.Register<TextureTiling>("TextureTiling")
        .Custom("texture",
                [&art](TextureTiling& t, const json& j, FieldReadContext&) -> std::string
                {
                    if (!j.is_string())
                    {
                        return "expected a sprite name";
                    }
                    auto sprite = art.SpriteOrPlaceholder(j.get<std::string>());
                    // Only the sprite's texture is kept, and the test covers a lookup that yields
                    // no sprite, which leaves the tiling without a texture.
                    t.texture = sprite ? sprite->texture : nullptr;
                    return {};
                })
        .Field("textureToMeshZ", &TextureTiling::textureToMeshZ);
    registry.Register<TovrinVertex8>("TovrinVertex8");
    // The remaining groups register their own types into the same registry. The effect components
    // also receive the art, so its lifetime matters to that call as well.
    RegisterEffectComponents(registry, art);
    Quillmere::Tool::RegisterParticlePlayData(registry);
    Framework::RegisterTriggerComponents(registry);
    RegisterDecalComponents(registry);
}

}  // namespace GamePlay
