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

/// The blocking error board of start-up: what went wrong, Retry and Quit. It comes from the built-in
/// resources, so it shows even before any content is loaded, and the back key does not close it.
class StartupErrorUI : public BaseDialog
{
public:
    static constexpr std::string_view UINAME = "Prefabs/StartupErrorUI";

    dm::engine::scene::Ref<dm::engine::ui::Text> stittle;
    dm::engine::scene::Ref<dm::engine::ui::Text> sdesp;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> retrybtn;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> quitbtn;

    void Init(BaseWindow& win) override;
    void Destroy() override;
    bool AbleCancelClose() override { return false; }

    void Show(const std::string& text, std::function<void()> retry, std::function<void()> quit);
    void ClickRetryHandler();
    void ClickQuitHandler();
    const std::string& Text() const { return text_; }

private:
    void Close();
    std::string text_;
    std::function<void()> retry_;
    std::function<void()> quit_;
};

}  // namespace Quillmere::UI
