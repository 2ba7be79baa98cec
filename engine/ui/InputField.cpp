/*
 * Edits the text of an input field. SetText, Insert and Backspace decode to code points and end in
 * Apply, which stores the result, updates label and placeholder, and then tells the listeners.
 */
#include "engine/ui/InputField.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Utf8.h"

namespace dm::engine::ui
{

void InputField::Apply(std::u32string text)
{
    if (characterLimit > 0 && text.size() > static_cast<std::size_t>(characterLimit))
    {
        text.resize(static_cast<std::size_t>(characterLimit));
    }
    std::string encoded = EncodeUtf8(text);
    // Compared after the cut to the limit, so typing into a full field raises no change event.
    bool changed = encoded != text_;
    text_ = std::move(encoded);
    if (Text* label = textComponent.Get())
    {
        label->SetText(text_);
    }
    if (scene::GameObject* p = placeholder.Get())
    {
        p->SetActive(text_.empty());
    }
    if (changed)
    {
        onValueChanged.Invoke(text_);
    }
}

void InputField::SetText(const std::string& utf8)
{
    Apply(DecodeUtf8(utf8));
}

void InputField::DeactivateInputField()
{
    if (focused_)
    {
        // Cleared before the listeners run, so a nested call does not end the edit twice.
        focused_ = false;
        onEndEdit.Invoke(text_);
    }
}

void InputField::Insert(const std::string& utf8)
{
    if (!focused_)
    {
        return;
    }
    Apply(DecodeUtf8(text_) + DecodeUtf8(utf8));
}

void InputField::Backspace()
{
    if (!focused_ || text_.empty())
    {
        return;
    }
    std::u32string t = DecodeUtf8(text_);
    // Removes one code point, however many bytes it takes in UTF-8.
    t.pop_back();
    Apply(std::move(t));
}

void InputField::OnPointerClick(PointerEventData&)
{
    ActivateInputField();
}

}  // namespace dm::engine::ui
