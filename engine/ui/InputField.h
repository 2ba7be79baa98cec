#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace dm::engine::ui
{

/// Text typed into a label. A click focuses it; typed text arrives through Insert and Backspace (the
/// platform's text input, or a test). The placeholder shows while the text is empty.
class InputField : public Selectable, public IPointerClickHandler
{
public:
    scene::Ref<Text> textComponent;
    scene::Ref<scene::GameObject> placeholder;
    int characterLimit = 0;  ///< code points; 0: no limit
    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& utf8);
    bool IsFocused() const { return focused_; }
    void ActivateInputField() { focused_ = IsInteractable(); }
    /// Ends editing and runs onEndEdit.
    void DeactivateInputField();
    /// Appends typed text (bad UTF-8 becomes U+FFFD) up to the limit; ignored while not focused.
    void Insert(const std::string& utf8);
    void Backspace();

    void OnPointerClick(PointerEventData& e) override;

private:
    void Apply(std::u32string text);
    std::string text_;
    bool focused_ = false;
};

}  // namespace dm::engine::ui
