/*
 * Builds and drives a confirmation panel with two buttons. Build instantiates the template, gives
 * it its sorting depth and leaves it inactive; Awake finds the labels and buttons by path and
 * hooks up the clicks. Show refreshes the texts and activates the object, cancel deactivates it,
 * and OK hands over to quitApplication, which the owner has to assign.
 */
#include "ui/system/ExitGameUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"

#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

using Quillmere::Define::GlobleDefine;

namespace
{

// A label missing from the template is skipped, so the other texts are still written.
void Write(dm::engine::ui::Text* label, int index)
{
    if (label != nullptr)
    {
        label->term.clear();
        label->SetText(GlobleDefine::GetCurrentLanString(index));
    }
}

ExtensionUtil::ClickCallback Ok(ExitGameUI* ui)
{
    return ExtensionUtil::ClickCallback::Bind<&ExitGameUI::ClickOkbtnHandler>(ui);
}

ExtensionUtil::ClickCallback Cancel(ExitGameUI* ui)
{
    return ExtensionUtil::ClickCallback::Bind<&ExitGameUI::ClickCancelbtnHandler>(ui);
}

}  // namespace

void ExitGameUI::Awake()
{
    auto& t = GetTransform();
    title = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "confirm/title");
    oktxt = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "confirm/btns/okbtn/TextRe");
    canceltxt = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "confirm/btns/cancelbtn/TextRe");
    desp = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "confirm/desp");
    cancelbtn = ExtensionUtil::FindComponent<dm::engine::ui::Button>(t, "confirm/btns/cancelbtn");
    okbtn = ExtensionUtil::FindComponent<dm::engine::ui::Button>(t, "confirm/btns/okbtn");
    ExtensionUtil::AddClickEvent(okbtn.Get(), Ok(this));
    ExtensionUtil::AddClickEvent(cancelbtn.Get(), Cancel(this));
}

void ExitGameUI::OnDestroy()
{
    // Removal passes a newly bound callback with the same method and object as the one added in
    // Awake, so both must go on using the Ok and Cancel helpers.
    ExtensionUtil::RemoveClickEvent(okbtn.Get(), Ok(this));
    ExtensionUtil::RemoveClickEvent(cancelbtn.Get(), Cancel(this));
}

void ExitGameUI::Show()
{
    // Texts are looked up on every showing, so a language change since the last one is picked up.
    Write(title.Get(), 11);
    Write(desp.Get(), 8);
    Write(oktxt.Get(), 4);
    Write(canceltxt.Get(), 9);
    GetGameObject().SetActive(true);
}

void ExitGameUI::Close()
{
    GetGameObject().SetActive(false);
}

void ExitGameUI::ClickOkbtnHandler()
{
    if (quitApplication)
    {
        // The copy keeps the callable alive even if quitting clears the member or destroys this
        // component; nothing of this object is touched after the call.
        auto quit = quitApplication;
        quit();
        return;
    }
    BDebug::LogWarning("ExitGameUI: no quit is wired; the game goes on");
}

void ExitGameUI::ClickCancelbtnHandler()
{
    Close();
}

ExitGameUI* ExitGameUI::Build(IWindowTemplates& templates, dm::engine::scene::Transform* parent)
{
    dm::engine::scene::GameObject* go = templates.InstantiateBuiltIn(TEMPLATE, parent);
    if (go == nullptr)
    {
        return nullptr;
    }
    go->SetName(std::string(UINAME));
    auto& canvas = go->GetOrAddComponent<dm::engine::ui::Canvas>();
    // The depth is the top-dialog base plus the exit-dialog step, which fixes its place relative
    // to that layer's base.
    WindowManager::SetCanvasDepth(canvas, WindowManager::GetBaseDepth(WindowType::TopDialog) +
                                              static_cast<int>(TopDialogLayer::ExitDialog));
    go->GetOrAddComponent<dm::engine::ui::CanvasScaler>();
    auto& ui = go->AddComponent<ExitGameUI>();
    go->SetActive(false);
    return &ui;
}

}  // namespace Quillmere::UI
