#pragma once

#include "engine/ui/Text.h"

#include "ui/windows/BaseWindow.h"
#include "ui/windows/WindowManager.h"

#include <string>
#include <string_view>

namespace Quillmere::UI
{

/// What every lobby window does with its labels and panels: a translated or a plain label, a filled
/// translation, the controller of a shown window by its name and a copy of a panel template. Main thread.
namespace WindowText
{

/// The label translates `key` (now and at every language change).
void SetKey(dm::engine::ui::Text* label, std::string_view key);
/// The label shows `text` as it is.
void SetRaw(dm::engine::ui::Text* label, std::string_view text);
/// The translation of `key` with its parameters filled by `param`.
std::string Param(std::string_view key, std::string_view param);

/// The controller of the shown window of that name and class, or null.
template <class T>
T* Open(std::string_view name, WindowType layer = WindowType::Window)
{
    BaseWindow* window = WindowManager::GetWindowCacheByName(layer, std::string(name));
    return window != nullptr && window->Active() ? dynamic_cast<T*>(window->ILWin.get()) : nullptr;
}

/// A new copy of the panel template (a window-relative path such as "Character/ILCharacterIcon") under
/// `parent`; null without a parent or a window layer.
dm::engine::scene::GameObject* Instantiate(std::string_view panel, dm::engine::scene::GameObject* parent);

}  // namespace WindowText

}  // namespace Quillmere::UI
