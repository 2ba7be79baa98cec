#pragma once

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/scene/LoadError.h"
#include "engine/scene/Ref.h"

#include "assets/loader/AssetType.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::scene
{
class GameObject;
class Transform;
class World;
}  // namespace dm::engine::scene

namespace Resvault
{

/// Bytes shared between a loaded bundle and the assets read from it.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

/// A loaded asset, as the engine's objects are: it belongs to the bundle it came from and is destroyed
/// with it. A destroyed asset holds nothing and answers IsDestroyed. Main thread only.
class Asset
{
public:
    Asset(AssetType type, std::string name) : type_(type), name_(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    AssetType Type() const { return type_; }
    /// The project path it was stored under.
    const std::string& Name() const { return name_; }
    bool IsDestroyed() const { return destroyed_; }
    /// Drops what the asset holds (a template also destroys its prefab object). Idempotent.
    void Destroy();

protected:
    virtual void Release() {}

private:
    AssetType type_;
    std::string name_;
    bool destroyed_ = false;
};

/// Raw bytes ("Cfgs/total", ability data, the lobby module).
class TextAsset : public Asset
{
public:
    static constexpr AssetType kType = AssetType::TextAsset;
    TextAsset(std::string name, SharedBytes buffer, std::size_t offset, std::size_t length);
    std::span<const std::uint8_t> bytes() const;
    std::string_view text() const;

private:
    void Release() override { buffer_.reset(); }
    SharedBytes buffer_;
    std::size_t offset_;
    std::size_t length_;
};

/// An object template. Its prefab is one inactive object tree kept aside in the bound world, which
/// copies are made from (directly or through the scene-object pool).
class TemplateAsset : public Asset
{
public:
    static constexpr AssetType kType = AssetType::GameObject;
    /// Builds a window panel from its parsed JSON under `parent` (null: a root); the UI layer sets it.
    /// The document is held, so what the panel keeps of it (its row factories) may hold it too.
    using PanelBuilder = std::function<dm::engine::scene::GameObject*(
        const std::shared_ptr<const nlohmann::json>& doc, const std::string& file,
        dm::engine::scene::Transform* parent, std::string& error)>;
    static inline PanelBuilder panelBuilder;

    /// `form` is GameObject (scene-template JSON) or Panel (window-panel JSON).
    TemplateAsset(std::string name, AssetType form, std::string source, nlohmann::json json);

    AssetType Form() const { return form_; }
    /// The JSON text as stored.
    const std::string& Source() const { return source_; }
    const nlohmann::json& Json() const;
    /// The parsed JSON, held (null once released).
    const std::shared_ptr<const nlohmann::json>& Document() const { return json_; }
    /// The template object (inactive, parked aside), built on first use in the bound world; null (logged
    /// once) when there is no world, no panel builder for a panel, or the template does not build.
    dm::engine::scene::GameObject* Prefab();
    /// Why the last Prefab() failed.
    const std::string& PrefabError() const { return prefabError_; }

private:
    void Release() override;
    std::string source_;
    std::shared_ptr<const nlohmann::json> json_;
    AssetType form_;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> prefab_;
    std::string prefabError_;
    bool tried_ = false;
};

class Texture2DAsset : public Asset
{
public:
    static constexpr AssetType kType = AssetType::Texture2D;
    Texture2DAsset(std::string name, std::shared_ptr<dm::engine::render::Texture> texture)
        : Asset(kType, std::move(name)), texture_(std::move(texture))
    {
    }
    const std::shared_ptr<dm::engine::render::Texture>& texture() const { return texture_; }

private:
    void Release() override { texture_.reset(); }
    std::shared_ptr<dm::engine::render::Texture> texture_;
};

class SpriteAsset : public Asset
{
public:
    static constexpr AssetType kType = AssetType::Sprite;
    SpriteAsset(std::string name, std::shared_ptr<dm::engine::render::Sprite> sprite)
        : Asset(kType, std::move(name)), sprite_(std::move(sprite))
    {
    }
    const std::shared_ptr<dm::engine::render::Sprite>& sprite() const { return sprite_; }

private:
    void Release() override { sprite_.reset(); }
    std::shared_ptr<dm::engine::render::Sprite> sprite_;
};

class SpriteAtlasAsset : public Asset
{
public:
    static constexpr AssetType kType = AssetType::SpriteAtlas;
    SpriteAtlasAsset(std::string name, dm::engine::render::SpriteAtlas atlas)
        : Asset(kType, std::move(name)), atlas_(std::move(atlas))
    {
    }
    /// Null when the atlas has no sprite of that name (or is destroyed).
    std::shared_ptr<dm::engine::render::Sprite> GetSprite(std::string_view name) const;
    const dm::engine::render::SpriteAtlas& atlas() const { return atlas_; }

private:
    void Release() override { atlas_ = {}; }
    dm::engine::render::SpriteAtlas atlas_;
};

class MaterialAsset : public Asset
{
public:
    static constexpr AssetType kType = AssetType::Material;
    MaterialAsset(std::string name, std::shared_ptr<dm::engine::render::Material> material)
        : Asset(kType, std::move(name)), material_(std::move(material))
    {
    }
    const std::shared_ptr<dm::engine::render::Material>& material() const { return material_; }

private:
    void Release() override { material_.reset(); }
    std::shared_ptr<dm::engine::render::Material> material_;
};

/// Bytes of a stored file kept as they are (fonts, audio clips).
class BytesAsset : public Asset
{
public:
    BytesAsset(AssetType type, std::string name, SharedBytes buffer, std::size_t offset, std::size_t length);
    std::span<const std::uint8_t> bytes() const;

private:
    void Release() override { buffer_.reset(); }
    SharedBytes buffer_;
    std::size_t offset_;
    std::size_t length_;
};

class FontAsset : public BytesAsset
{
public:
    static constexpr AssetType kType = AssetType::Font;
    using BytesAsset::BytesAsset;
};

class AudioClipAsset : public BytesAsset
{
public:
    static constexpr AssetType kType = AssetType::AudioClip;
    using BytesAsset::BytesAsset;
    /// "ogg", "mp3" or "wav", from the stored name.
    std::string format() const;
};

/// A JSON document (animation clips, animator controllers, data assets, behaviour trees).
class JsonAsset : public Asset
{
public:
    JsonAsset(AssetType type, std::string name, nlohmann::json json)
        : Asset(type, std::move(name)), json_(std::move(json))
    {
    }
    const nlohmann::json& json() const { return json_; }

private:
    void Release() override { json_ = nullptr; }
    nlohmann::json json_;
};

class AnimationClipAsset : public JsonAsset
{
public:
    static constexpr AssetType kType = AssetType::AnimationClip;
    using JsonAsset::JsonAsset;
};

class AnimatorControllerAsset : public JsonAsset
{
public:
    static constexpr AssetType kType = AssetType::AnimatorController;
    using JsonAsset::JsonAsset;
};

class ScriptableObjectAsset : public JsonAsset
{
public:
    static constexpr AssetType kType = AssetType::ScriptableObject;
    using JsonAsset::JsonAsset;
};

/// Makes the asset of one bundle entry. The stored type decides the class; a texture asked for as a
/// sprite becomes a sprite of the whole picture. Null (and `error` naming the entry) for bytes that do
/// not decode.
std::shared_ptr<Asset> DecodeAsset(const std::string& name, AssetType stored, AssetType requested,
                                   const SharedBytes& buffer, std::size_t offset, std::size_t length,
                                   std::string& error);

/// The payload of a stored atlas: atlas JSON length u32 (little-endian), the JSON, then the PNG.
std::vector<std::uint8_t> EncodeAtlasPayload(std::string_view json, std::span<const std::uint8_t> png);

}  // namespace Resvault
