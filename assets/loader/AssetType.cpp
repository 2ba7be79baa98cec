#include "assets/loader/AssetType.h"

namespace Resvault
{

std::string_view AssetTypeName(AssetType type)
{
    switch (type)
    {
        case AssetType::Any:
            return "Any";
        case AssetType::GameObject:
            return "GameObject";
        case AssetType::Panel:
            return "Panel";
        case AssetType::Scene:
            return "Scene";
        case AssetType::TextAsset:
            return "TextAsset";
        case AssetType::Texture2D:
            return "Texture2D";
        case AssetType::Sprite:
            return "Sprite";
        case AssetType::SpriteAtlas:
            return "SpriteAtlas";
        case AssetType::Material:
            return "Material";
        case AssetType::Font:
            return "Font";
        case AssetType::AudioClip:
            return "AudioClip";
        case AssetType::AnimationClip:
            return "AnimationClip";
        case AssetType::AnimatorController:
            return "AnimatorController";
        case AssetType::ScriptableObject:
            return "ScriptableObject";
    }
    return "Unknown";
}

bool AssetTypeServes(AssetType stored, AssetType requested)
{
    if (requested == AssetType::Any || stored == requested)
    {
        return true;
    }
    if (requested == AssetType::GameObject && stored == AssetType::Panel)
    {
        return true;
    }
    return requested == AssetType::Sprite && stored == AssetType::Texture2D;
}

}  // namespace Resvault
