#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "ui/windows/BaseActivity.h"

#include <functional>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

/// The loading and update screen of start-up: a progress bar with a handle riding on it, a progress
/// text, a tip line and a board for the update check's three questions. Its texts come from the
/// start-up text table; its template from the built-in resources.
class HotfixLoadingUI : public BaseActivity
{
public:
    static constexpr std::string_view UINAME = "Prefabs/HotfixLoadingUI";
    static constexpr float PROGRESS_W = 1566.0f;
    static constexpr float PROGRESS_WHALF = 783.0f;

    dm::engine::scene::Ref<dm::engine::ui::Slider> progress;
    dm::engine::scene::Ref<dm::engine::ui::Text> ratio;
    dm::engine::scene::Ref<dm::engine::ui::Text> tip;
    dm::engine::scene::Ref<dm::engine::ui::Text> title;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> confirm;
    dm::engine::scene::Ref<dm::engine::ui::Text> confirmdesp;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> confirmOkbtn;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> confirmCancelbtn;
    dm::engine::scene::Ref<dm::engine::ui::Text> confirmOktxt;
    dm::engine::scene::Ref<dm::engine::ui::Text> confirmCanceltxt;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> handlep;
    dm::engine::scene::Vector2 handlepos{};
    std::function<void()> _confirmOkCallback;
    std::function<void()> _confirmCancelCallback;
    bool isCloseTipboard = true;

    void Init(BaseWindow& win) override;
    void Enter() override { BaseActivity::Enter(); }
    void Destroy() override;

    void SetTip(const std::string& text);
    void SetProgressTip(const std::string& text);
    /// The bar takes the value (clamped to its range) and the handle moves to value × 1566 − 783.
    void SetProgress(float value);
    /// OK retries; one button.
    void ShowResourceError(std::function<void()> ok, std::function<void()> cancel);
    /// OK leaves the board up; one button.
    void ShowNewPackageTip(std::function<void()> ok, std::function<void()> cancel);
    /// Text 3, the size (at least 1) and "MB"; OK and cancel.
    void ShowResourceNeedDownload(std::function<void()> ok, std::function<void()> cancel, int sizeMB);
    void CloseConfirm();
    void ClickConfirmOKHandle();
    void ClickConfirmCancelHandle();

private:
    void Ask(std::string text, std::string okCaption, bool cancelShown, bool closeOnOk,
             std::function<void()> ok, std::function<void()> cancel);
};

}  // namespace Quillmere::UI
