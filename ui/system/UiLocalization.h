#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// The localisation system's current language name, as the components below compare it. Set by the
/// settings system; without it the language is empty and no entry matches.
class UiLanguage
{
public:
    static void SetSource(std::function<std::string()> source);
    static std::string Current();
};

/// Shows the object made for the current language, or `defaultGO` when none is.
class GameObjectLocalization : public dm::engine::scene::Component
{
public:
    struct LocalizedGameObject
    {
        std::string language;
        dm::engine::scene::Ref<dm::engine::scene::GameObject> go;
    };

    dm::engine::scene::Ref<dm::engine::scene::GameObject> defaultGO;
    std::vector<LocalizedGameObject> gameObjectOverrides;

    /// Where a waking component registers: the settings system's list, walked on every language change.
    /// Unset: not registered.
    static void SetRegistrar(std::function<void(GameObjectLocalization&)> registrar);

    void UpdateLanguage();

protected:
    void Awake() override;
};

/// Swaps an image's sprite for the current language each time it is enabled.
class UIImageLocalization : public dm::engine::scene::Component
{
public:
    struct LocalizedSprite
    {
        std::string language;
        std::shared_ptr<dm::engine::render::Sprite> sprite;
    };

    std::vector<LocalizedSprite> spriteOverrides;
    dm::engine::scene::Ref<dm::engine::ui::Image> image;
    std::shared_ptr<dm::engine::render::Sprite> defaultSprite;

protected:
    void OnEnable() override;
};

}  // namespace Quillmere::UI
