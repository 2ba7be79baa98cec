#pragma once

#include "engine/scene/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "lobby/base/window/ILDialog.h"

#include "generated/lobby/layout/ILMessageBoxUINodes.h"

#include <array>
#include <functional>
#include <string>

namespace Quillmere::UI
{

/// The lobby's message box: a title, a text, OK, an optional cancel and a close button, three panel
/// sizes. One per layer: a second request while it is shown refills it. Given texts are shown as they
/// are; empty ones show the translated defaults. Buttons close the box first, then run their callback.
class ILMessageBoxUI : public ILDialog, public ILMessageBoxUINodes
{
public:
    static constexpr std::array<dm::engine::scene::Vector2, 3> BOX_SIZE{
        dm::engine::scene::Vector2{652.0f, 544.0f}, {974.0f, 695.0f}, {1182.0f, 827.0f}};
    static constexpr int MIDDLE_CENTER = 4;

    using Callback = std::function<void()>;

    Callback _clickCallback;
    Callback _clickCancelCallback;
    int topDialogLayer = -1;
    bool ableCancelClosed = true;

    void Init(BaseWindowPtr win) override;
    void Hiding() override;
    void Destroy() override;
    bool AbleCancelClose() override { return ableCancelClosed; }
    void ClickMaskUI(dm::engine::ui::PointerEventData& evt) override;

    /// The full form; `size` is 0, 1 or 2 (another value is logged and taken as 0).
    void Show(const std::string& desp, Callback clickCallback, Callback clickCancelCallback,
              const std::string& title, bool is2btn, const std::string& okbtntxt,
              const std::string& cancelbtntxt, int size, bool ableCancelClose);
    void Show(const std::string& desp, Callback clickCallback, const std::string& title, bool is2btn,
              int size);
    void Show(const std::string& desp, Callback clickCallback, const std::string& title, bool is2btn,
              const std::string& okbtntxt, const std::string& cancelbtntxt, int size);
    /// In the canvas toolkit's anchor codes (4: middle centre).
    void SetDesAlignment(int alignment);
    void SetTopDialogLayer(int layer) { topDialogLayer = layer; }
    /// Closes the box on the layer it stands on.
    void Close();

    void ClickOk();
    void ClickCancel();

private:
    void Hook(bool on);
};

}  // namespace Quillmere::UI
