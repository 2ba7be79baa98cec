/*
 * Picks objects or sprites by comparing each entry's language with UiLanguage::Current, which asks
 * the installed source anew at each call. GameObjectLocalization hands itself to the registrar on
 * waking and switches objects when UpdateLanguage is called; UIImageLocalization applies its
 * choice on enabling.
 */
#include "ui/system/UiLocalization.h"

#include "engine/scene/GameObject.h"

#include "core/util/MonoUtils.h"

namespace Quillmere::UI
{

namespace
{

// A function-local static is built at first use, so a setter may run during static initialisation
// of another unit.
std::function<std::string()>& Source()
{
    static std::function<std::string()> source;
    return source;
}

std::function<void(GameObjectLocalization&)>& Registrar()
{
    static std::function<void(GameObjectLocalization&)> registrar;
    return registrar;
}

}  // namespace

void UiLanguage::SetSource(std::function<std::string()> source)
{
    Source() = std::move(source);
}

std::string UiLanguage::Current()
{
    return Source() ? Source()() : std::string();
}

void GameObjectLocalization::SetRegistrar(std::function<void(GameObjectLocalization&)> registrar)
{
    Registrar() = std::move(registrar);
}

void GameObjectLocalization::Awake()
{
    // Waking only registers; nothing is switched until UpdateLanguage runs.
    if (auto registrar = Registrar())
    {
        registrar(*this);
    }
}

void GameObjectLocalization::UpdateLanguage()
{
    // With no entries the default object keeps whatever state it has.
    if (gameObjectOverrides.empty())
    {
        return;
    }
    const std::string language = UiLanguage::Current();
    bool matched = false;
    // The walk does not stop at a match: several entries for one language are all shown, and the
    // others are switched off. The default shows only if none matched.
    for (const LocalizedGameObject& entry : gameObjectOverrides)
    {
        const bool mine = entry.language == language;
        matched = matched || mine;
        MonoUtils::SetActive(entry.go.Get(), mine);
    }
    MonoUtils::SetActive(defaultGO.Get(), !matched);
}

void UIImageLocalization::OnEnable()
{
    if (spriteOverrides.empty())
    {
        return;
    }
    image = GetGameObject().GetComponent<dm::engine::ui::Image>();
    dm::engine::ui::Image* target = image.Get();
    if (target == nullptr)
    {
        return;
    }
    // The default is taken anew at each enabling.
    defaultSprite = target->sprite;
    const std::string language = UiLanguage::Current();
    target->sprite = defaultSprite;
    for (const LocalizedSprite& entry : spriteOverrides)
    {
        if (entry.language == language)
        {
            target->sprite = entry.sprite;
            // Unlike the object walk above, the first matching entry wins.
            break;
        }
    }
    target->SetVerticesDirty();
}

}  // namespace Quillmere::UI
