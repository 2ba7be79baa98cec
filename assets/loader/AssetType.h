#pragma once

#include <cstdint>
#include <string_view>

namespace Resvault
{

/// What a stored asset is, and what a load asks for. The values are the type tags of the bundle file,
/// so they never change.
enum class AssetType : std::uint8_t
{
    Any = 0,                  ///< a load that takes whatever is stored
    GameObject = 1,           ///< object template: scene-template JSON
    Panel = 2,                ///< object template in the window-panel JSON form
    Scene = 3,                ///< scene JSON (".kerno")
    TextAsset = 4,            ///< raw bytes
    Texture2D = 5,            ///< PNG
    Sprite = 6,               ///< PNG used whole as one sprite
    SpriteAtlas = 7,          ///< atlas JSON and its PNG
    Material = 8,             ///< material JSON
    Font = 9,                 ///< TrueType / OpenType bytes
    AudioClip = 10,           ///< ogg, mp3 or wav bytes
    AnimationClip = 11,       ///< JSON
    AnimatorController = 12,  ///< JSON
    ScriptableObject = 13,    ///< JSON data asset (also external behaviour trees)
};

inline constexpr std::uint8_t kLastAssetType = 13;

/// "TextAsset", "GameObject", ...; "Unknown" for a value outside the enumeration.
std::string_view AssetTypeName(AssetType type);

/// Whether an asset stored as `stored` may be handed out to a load that asks for `requested`.
/// Templates of both forms are object templates; a stored texture also serves as a whole-picture sprite.
bool AssetTypeServes(AssetType stored, AssetType requested);

}  // namespace Resvault
