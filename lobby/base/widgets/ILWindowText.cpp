/*
 * Sets lobby labels to a translation key or to plain text, fills parameters into translations, and
 * copies panel templates into the scene.
 */
#include "lobby/base/widgets/ILWindowText.h"

#include "engine/scene/GameObject.h"

#include "core/util/UtilText.h"

namespace Quillmere::UI::WindowText
{

void SetKey(dm::engine::ui::Text* label, std::string_view key)
{
    if (label != nullptr)
    {
        label->term = std::string(key);
        label->SetVerticesDirty();
    }
}

void SetRaw(dm::engine::ui::Text* label, std::string_view text)
{
    if (label != nullptr)
    {
        // A key left over from SetKey would keep the label tied to its translation, which could
        // replace this text at a language change.
        label->term.clear();
        label->text = std::string(text);
        label->SetVerticesDirty();
    }
}

std::string Param(std::string_view key, std::string_view param)
{
    return Util::FormatLocalizationWord(key, param);
}

dm::engine::scene::GameObject* Instantiate(std::string_view panel, dm::engine::scene::GameObject* parent)
{
    // The order matters: Services is asked for only once the window manager is initialised.
    if (parent == nullptr || !WindowManager::IsInited() || !WindowManager::Services().templates)
    {
        return nullptr;
    }
    return WindowManager::Services().templates->Instantiate("Panel/" + std::string(panel),
                                                            &parent->GetTransform());
}

}  // namespace Quillmere::UI::WindowText
