#include "app/shell/StartupErrorUI.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"

#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

namespace
{

ExtensionUtil::ClickCallback Retry(StartupErrorUI* ui)
{
    return ExtensionUtil::ClickCallback::Bind<&StartupErrorUI::ClickRetryHandler>(ui);
}

ExtensionUtil::ClickCallback Quit(StartupErrorUI* ui)
{
    return ExtensionUtil::ClickCallback::Bind<&StartupErrorUI::ClickQuitHandler>(ui);
}

void SetPlain(dm::engine::ui::Text* label, const std::string& text)
{
    if (label != nullptr)
    {
        label->term.clear();
        label->SetText(text);
    }
}

}  // namespace

void StartupErrorUI::Init(BaseWindow& win)
{
    BaseDialog::Init(win);
    auto* canvas = windowRoot.Get();
    if (canvas == nullptr)
    {
        return;
    }
    auto& t = canvas->GetTransform();
    stittle = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "ComPanel/title");
    sdesp = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "tipdesp");
    retrybtn = ExtensionUtil::FindGo(t, "btng/retrybtn");
    quitbtn = ExtensionUtil::FindGo(t, "btng/quitbtn");
    ExtensionUtil::AddClickEvent(retrybtn.Get(), Retry(this));
    ExtensionUtil::AddClickEvent(quitbtn.Get(), Quit(this));
    using Quillmere::Define::GlobleDefine;
    SetPlain(stittle.Get(), GlobleDefine::GetCurrentLanString(11));
    SetPlain(ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "btng/retrybtn/TextRe"),
             GlobleDefine::GetCurrentLanString(5));
    SetPlain(ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "btng/quitbtn/TextRe"),
             GlobleDefine::GetCurrentLanString(4));
}

void StartupErrorUI::Show(const std::string& text, std::function<void()> retry, std::function<void()> quit)
{
    text_ = text;
    retry_ = std::move(retry);
    quit_ = std::move(quit);
    SetPlain(sdesp.Get(), text);
}

void StartupErrorUI::Close()
{
    WindowManager::CloseWindow(std::string(UINAME), WindowType::TopDialog, false);
}

void StartupErrorUI::ClickRetryHandler()
{
    auto retry = std::exchange(retry_, {});
    quit_ = {};
    Close();
    if (retry)
    {
        retry();
    }
}

void StartupErrorUI::ClickQuitHandler()
{
    auto quit = std::exchange(quit_, {});
    retry_ = {};
    Close();
    if (quit)
    {
        quit();
    }
}

void StartupErrorUI::Destroy()
{
    ExtensionUtil::RemoveClickEvent(retrybtn.Get(), Retry(this));
    ExtensionUtil::RemoveClickEvent(quitbtn.Get(), Quit(this));
    retry_ = {};
    quit_ = {};
    BaseDialog::Destroy();
}

}  // namespace Quillmere::UI
