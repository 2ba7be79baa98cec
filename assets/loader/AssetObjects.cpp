#include "assets/loader/AssetObjects.h"

#include "engine/platform/LogConsole.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/text/SafeJson.h"

#include "core/pools/SceneWorld.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Resvault
{

namespace
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;
using dm::engine::scene::World;

// Templates wait, inactive, under one holder that survives scene loads, so they never wake.
Transform* TemplateHolder(World& world)
{
    static dm::engine::scene::Ref<GameObject> holder;
    static std::uint64_t generation = 0;
    if (generation != Quillmere::Core::SceneWorld::Generation() || holder.IsDestroyed())
    {
        GameObject& go = world.CreateGameObject({.name = "[AssetTemplates]", .active = false});
        world.DontDestroyOnLoad(go);
        holder = &go;
        generation = Quillmere::Core::SceneWorld::Generation();
    }
    return &holder->GetTransform();
}

std::string_view Extension(std::string_view name)
{
    const auto slash = name.rfind('/');
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)
               ? std::string_view{}
               : name.substr(dot + 1);
}

bool Finite(const nlohmann::json& v)
{
    return v.is_number() &&
           std::abs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

bool ReadFloats(const nlohmann::json& v, std::size_t count, float* out)
{
    if (!v.is_array() || v.size() != count)
    {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!Finite(v[i]))
        {
            return false;
        }
        out[i] = static_cast<float>(v[i].get<double>());
    }
    return true;
}

std::shared_ptr<dm::engine::render::Material> ParseMaterial(const nlohmann::json& doc,
                                                            const std::string& name, std::string& error)
{
    if (!doc.is_object() || !doc.contains("shader") || !doc["shader"].is_string())
    {
        error = "shader: expected a material object with a \"shader\" name";
        return nullptr;
    }
    int queue = dm::engine::render::kTransparentQueue;
    if (const auto q = doc.find("renderQueue"); q != doc.end())
    {
        if (!q->is_number_integer())
        {
            error = "renderQueue: expected an integer";
            return nullptr;
        }
        queue = q->get<int>();
    }
    const auto slash = name.rfind('/');
    auto material = std::make_shared<dm::engine::render::Material>(
        name.substr(slash == std::string::npos ? 0 : slash + 1), doc["shader"].get<std::string>(), queue);
    for (const auto& [key, value] : doc.items())
    {
        if (key == "shader" || key == "renderQueue")
        {
            continue;
        }
        if (key == "keywords" && value.is_array())
        {
            for (const auto& k : value)
            {
                if (!k.is_string())
                {
                    error = "keywords: expected names";
                    return nullptr;
                }
                material->EnableKeyword(k.get<std::string>());
            }
            continue;
        }
        if (!value.is_object() || (key != "floats" && key != "ints" && key != "colors" && key != "vectors"))
        {
            error = key + ": unknown key";
            return nullptr;
        }
        for (const auto& [prop, v] : value.items())
        {
            float f[4]{};
            if (key == "floats" && Finite(v))
            {
                material->SetFloat(prop, static_cast<float>(v.get<double>()));
            }
            else if (key == "ints" && v.is_number_integer())
            {
                material->SetInt(prop, v.get<int>());
            }
            else if (key == "colors" && ReadFloats(v, 4, f))
            {
                material->SetColor(prop, {f[0], f[1], f[2], f[3]});
            }
            else if (key == "vectors" && ReadFloats(v, 4, f))
            {
                material->SetVector(prop, {f[0], f[1], f[2], f[3]});
            }
            else
            {
                error = key + "." + prop + ": bad value";
                return nullptr;
            }
        }
    }
    return material;
}

std::optional<nlohmann::json> ParseJsonEntry(std::span<const std::uint8_t> bytes, std::string& error)
{
    dm::engine::text::JsonError failure;
    auto doc = dm::engine::text::ParseJson(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), failure);
    if (!doc)
    {
        error = "not valid JSON: " + failure.message;
    }
    return doc;
}

}  // namespace

void Asset::Destroy()
{
    if (!destroyed_)
    {
        destroyed_ = true;
        Release();
    }
}

TextAsset::TextAsset(std::string name, SharedBytes buffer, std::size_t offset, std::size_t length)
    : Asset(kType, std::move(name)), buffer_(std::move(buffer)), offset_(offset), length_(length)
{
}

std::span<const std::uint8_t> TextAsset::bytes() const
{
    return buffer_ ? std::span<const std::uint8_t>(buffer_->data() + offset_, length_)
                   : std::span<const std::uint8_t>{};
}

std::string_view TextAsset::text() const
{
    const auto b = bytes();
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

BytesAsset::BytesAsset(AssetType type, std::string name, SharedBytes buffer, std::size_t offset,
                       std::size_t length)
    : Asset(type, std::move(name)), buffer_(std::move(buffer)), offset_(offset), length_(length)
{
}

std::span<const std::uint8_t> BytesAsset::bytes() const
{
    return buffer_ ? std::span<const std::uint8_t>(buffer_->data() + offset_, length_)
                   : std::span<const std::uint8_t>{};
}

std::string AudioClipAsset::format() const
{
    return std::string(Extension(Name()));
}

std::shared_ptr<dm::engine::render::Sprite> SpriteAtlasAsset::GetSprite(std::string_view name) const
{
    return IsDestroyed() ? nullptr : atlas_.GetSprite(name);
}

TemplateAsset::TemplateAsset(std::string name, AssetType form, std::string source, nlohmann::json json)
    : Asset(kType, std::move(name)),
      source_(std::move(source)),
      json_(std::make_shared<const nlohmann::json>(std::move(json))),
      form_(form)
{
}

const nlohmann::json& TemplateAsset::Json() const
{
    static const nlohmann::json released;
    return json_ != nullptr ? *json_ : released;
}

GameObject* TemplateAsset::Prefab()
{
    if (IsDestroyed())
    {
        return nullptr;
    }
    if (GameObject* built = prefab_.Get())
    {
        return built;
    }
    World* world = Quillmere::Core::SceneWorld::TryGet();
    const auto* registry = Quillmere::Core::SceneWorld::Registry();
    GameObject* built = nullptr;
    if (world == nullptr)
    {
        prefabError_ = Name() + ": no scene world to build the template in";
    }
    else if (form_ == AssetType::Panel)
    {
        if (!panelBuilder)
        {
            prefabError_ = Name() + ": no panel builder installed";
        }
        else
        {
            prefabError_.clear();
            built = panelBuilder(Document(), Name(), TemplateHolder(*world), prefabError_);
        }
    }
    else if (registry == nullptr)
    {
        prefabError_ = Name() + ": no component registry bound";
    }
    else
    {
        dm::engine::scene::LoadError loadError;
        auto tmpl = dm::engine::scene::Template::Parse(source_, Name(), loadError);
        dm::engine::scene::Instantiator instantiator(*world, *registry);
        built = tmpl ? instantiator.Instantiate(*tmpl, TemplateHolder(*world), loadError) : nullptr;
        if (built == nullptr)
        {
            prefabError_ = loadError.Describe();
        }
    }
    if (built == nullptr && !tried_)
    {
        dm::engine::platform::LogConsole::Global().LogError("Template " + prefabError_);
    }
    tried_ = true;
    prefab_ = built;
    return built;
}

void TemplateAsset::Release()
{
    if (GameObject* built = prefab_.Get())
    {
        built->GetWorld().Destroy(*built);
    }
    prefab_ = {};
    json_.reset();
    source_.clear();
}

std::vector<std::uint8_t> EncodeAtlasPayload(std::string_view json, std::span<const std::uint8_t> png)
{
    std::vector<std::uint8_t> out(4);
    const auto length = static_cast<std::uint32_t>(json.size());
    std::memcpy(out.data(), &length, 4);
    out.insert(out.end(), json.begin(), json.end());
    out.insert(out.end(), png.begin(), png.end());
    return out;
}

std::shared_ptr<Asset> DecodeAsset(const std::string& name, AssetType stored, AssetType requested,
                                   const SharedBytes& buffer, std::size_t offset, std::size_t length,
                                   std::string& error)
{
    const std::span<const std::uint8_t> bytes(buffer->data() + offset, length);
    auto failed = [&](const std::string& why) -> std::shared_ptr<Asset>
    {
        error = name + ": " + why;
        return nullptr;
    };
    switch (stored)
    {
        case AssetType::TextAsset:
            return std::make_shared<TextAsset>(name, buffer, offset, length);
        case AssetType::Font:
            return std::make_shared<FontAsset>(stored, name, buffer, offset, length);
        case AssetType::AudioClip:
            return std::make_shared<AudioClipAsset>(stored, name, buffer, offset, length);
        case AssetType::GameObject:
        case AssetType::Panel:
        case AssetType::AnimationClip:
        case AssetType::AnimatorController:
        case AssetType::ScriptableObject:
        {
            std::string why;
            auto doc = ParseJsonEntry(bytes, why);
            if (!doc)
            {
                return failed(why);
            }
            if (stored == AssetType::GameObject || stored == AssetType::Panel)
            {
                if (!doc->is_object())
                {
                    return failed("expected a template object");
                }
                return std::make_shared<TemplateAsset>(
                    name, stored, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    std::move(*doc));
            }
            if (stored == AssetType::AnimationClip)
            {
                return std::make_shared<AnimationClipAsset>(stored, name, std::move(*doc));
            }
            if (stored == AssetType::AnimatorController)
            {
                return std::make_shared<AnimatorControllerAsset>(stored, name, std::move(*doc));
            }
            return std::make_shared<ScriptableObjectAsset>(stored, name, std::move(*doc));
        }
        case AssetType::Texture2D:
        {
            std::string why;
            auto texture = dm::engine::render::Texture::DecodePng(bytes, name, why);
            if (!texture)
            {
                error = why;
                return nullptr;
            }
            if (requested == AssetType::Sprite)
            {
                return std::make_shared<SpriteAsset>(
                    name, dm::engine::render::Sprite::Whole(name, std::move(texture)));
            }
            return std::make_shared<Texture2DAsset>(name, std::move(texture));
        }
        case AssetType::SpriteAtlas:
        {
            std::uint32_t jsonLength = 0;
            if (bytes.size() < 4 ||
                (std::memcpy(&jsonLength, bytes.data(), 4), jsonLength > bytes.size() - 4))
            {
                return failed("atlas payload shorter than its JSON");
            }
            std::string why;
            auto texture = dm::engine::render::Texture::DecodePng(bytes.subspan(4 + jsonLength), name, why);
            if (!texture)
            {
                error = why;
                return nullptr;
            }
            auto atlas = dm::engine::render::SpriteAtlas::Parse(
                std::string_view(reinterpret_cast<const char*>(bytes.data() + 4), jsonLength),
                std::move(texture), name, why);
            if (!atlas)
            {
                error = why;
                return nullptr;
            }
            return std::make_shared<SpriteAtlasAsset>(name, std::move(*atlas));
        }
        case AssetType::Material:
        {
            std::string why;
            auto doc = ParseJsonEntry(bytes, why);
            auto material = doc ? ParseMaterial(*doc, name, why) : nullptr;
            if (!material)
            {
                return failed(why);
            }
            return std::make_shared<MaterialAsset>(name, std::move(material));
        }
        case AssetType::Scene:
            return failed("a scene loads through a scene request, not as an asset");
        case AssetType::Any:
        case AssetType::Sprite:
            break;
    }
    return failed("stored type " + std::string(AssetTypeName(stored)) + " cannot be loaded");
}

}  // namespace Resvault
