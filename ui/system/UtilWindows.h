#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include "ui/system/AlertType.h"
#include "ui/windows/WindowType.h"

#include <functional>
#include <string>

/// The short ways every layer opens the shared message box and the floating alerts, and shows a 3D
/// scene behind the UI. Texts are shown as passed (callers translate them). Main thread.
namespace Util
{

using ClickCallback = std::function<void()>;

/// "Common/MessageBoxUI" as a dialog; OK closes it and then runs the callback, cancel only closes it.
void MessageBoxTwoBtn(const std::string& desp, ClickCallback clickCallback);
void MessageBoxTwoBtn(const std::string& desp, const std::string& title, ClickCallback clickCallback);
void MessageBoxOneBtn(const std::string& desp, ClickCallback clickCallback);
void MessageBoxOneBtn(const std::string& desp, const std::string& title, ClickCallback clickCallback);
/// As a top dialog on that layer.
void MessageBoxTwoBtn(const std::string& desp, ClickCallback clickCallback,
                      Quillmere::UI::TopDialogLayer layer);
void MessageBoxTwoBtn(const std::string& desp, const std::string& title, ClickCallback clickCallback,
                      Quillmere::UI::TopDialogLayer layer);
void MessageBoxOneBtn(const std::string& desp, ClickCallback clickCallback,
                      Quillmere::UI::TopDialogLayer layer);
void MessageBoxOneBtn(const std::string& desp, const std::string& title, ClickCallback clickCallback,
                      Quillmere::UI::TopDialogLayer layer);

/// A notice in the top or bottom row of "Common/AlertUI" (a top dialog at SystemNotice); a second one
/// joins the open window.
void ShowAlert(const std::string& str,
               Quillmere::Define::AlertType alert = Quillmere::Define::AlertType::Top);
/// A number counting from start to end between the texts, in the NumberJump row.
void ShowNumberAlert(int start, int end, const std::string& pre, const std::string& suf);

/// isShow: the UI camera becomes an overlay of sceneCamera, so the scene renders behind the UI;
/// otherwise a base camera again. Then the scene object is switched on or off when given.
void ShowUIScene(bool isShow, dm::engine::scene::GameObject* sceneTransform,
                 dm::engine::render::Camera* sceneCamera);

}  // namespace Util
