#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

#include "ui/windows/BaseDialog.h"

#include <functional>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

/// The core's message box: a title, a text, OK, an optional cancel and a close button. OK closes the box
/// and then runs the callback; cancel and close only close it.
class MessageBoxUI : public BaseDialog
{
public:
    static constexpr std::string_view UINAME = "Common/MessageBoxUI";

    dm::engine::scene::Ref<dm::engine::ui::Text> sdesp;
    dm::engine::scene::Ref<dm::engine::ui::Text> stittle;
    std::function<void()> _clickCallback;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> okbtn;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> cancelbtn;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> closebtn;

    void Init(BaseWindow& win) override;
    void Enter() override { BaseDialog::Enter(); }
    void Hiding() override;
    void Destroy() override;

    /// The texts as given (not translated); the cancel button exactly when two buttons are asked for.
    void Show(const std::string& text, std::function<void()> callback, const std::string& title,
              bool twoButtons);
    void ClickOkbtnHandler();
    void ClickCancelbtnHandler();
    /// Closes this box without history on whichever layer it is shown (not another box of the name).
    void Close();
};

}  // namespace Quillmere::UI
