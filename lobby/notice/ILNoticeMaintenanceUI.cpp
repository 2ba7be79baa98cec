/*
 * Shows one of two maintenance boards and ends the game when its close button is pressed. Init
 * looks both boards up and hides them, then ShowUI chooses one by the refusal code and writes its
 * text. Lookups that find nothing leave a null that the later steps check, so Init has to run
 * before ShowUI for anything to appear.
 */
#include "lobby/notice/ILNoticeMaintenanceUI.h"

#include "engine/scene/GameObject.h"

#include "core/time/UtilDates.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "app/shell/GameManager.h"

namespace Quillmere::UI
{

namespace
{

// A null root or an unknown path both give null, so callers can chain lookups without checking the
// root first.
dm::engine::scene::GameObject* Child(dm::engine::scene::GameObject* root, std::string_view path)
{
    auto* found = root != nullptr ? root->GetTransform().Find(path) : nullptr;
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

// A text of the server's: shown as it is, never as markup.
void SetPlain(dm::engine::ui::Text* label, std::string text)
{
    // The label's fields are written directly, so SetVerticesDirty has to follow for the new text
    // to be drawn.
    if (label != nullptr)
    {
        label->term.clear();
        label->supportRichText = false;
        label->text = std::move(text);
        label->SetVerticesDirty();
    }
}

void SetShown(dm::engine::scene::GameObject* board, bool shown)
{
    if (board != nullptr)
    {
        board->SetActive(shown);
    }
}

}  // namespace

void ILNoticeMaintenanceUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    mainboard = Child(root.Get(), "mainboard");
    minboard = Child(root.Get(), "minboard");
    if (auto* board = mainboard.Get())
    {
        desp = ExtensionUtil::GetText(board->GetTransform(), "ScrollView/Viewport/desp");
        closebtn = ExtensionUtil::GetButton(board->GetTransform(), "closebtn");
    }
    if (auto* board = minboard.Get())
    {
        tipdesp = ExtensionUtil::GetText(board->GetTransform(), "tipdesp");
        mclosebtn = ExtensionUtil::GetButton(board->GetTransform(), "ComPanel/closebtn");
    }
    // Both boards stay hidden until ShowUI knows the code and turns exactly one on.
    SetShown(mainboard.Get(), false);
    SetShown(minboard.Get(), false);
}

void ILNoticeMaintenanceUI::OnSubscribe(bool on)
{
    const auto exit = ExtensionUtil::ClickCallback::Bind<&ILNoticeMaintenanceUI::ExitOnClick>(this);
    HookClicks({{closebtn.Get(), exit}, {mclosebtn.Get(), exit}}, on);
}

void ILNoticeMaintenanceUI::ShowUI(std::int32_t code, const std::string& maintenanceKey,
                                   std::int64_t timestamp)
{
    const std::string when = Util::ConvertMillTimeToYearHour(timestamp);
    const bool large = code == 401;
    SetShown(mainboard.Get(), large);
    SetShown(minboard.Get(), !large);
    if (large)
    {
        // The large text is the time sentence, a blank line, then the words found under the
        // server's key.
        SetPlain(desp.Get(), Util::FormatLocalizationWord("GAME_MAINTENANCE", when) + "\n\n" +
                                 Util::FormatLocalizationWord(maintenanceKey));
    }
    else if (code == 10)
    {
        SetPlain(tipdesp.Get(), Util::FormatLocalizationWord("GAME_MAINTENANCE", when));
    }
    else
    {
        // Code 9, for example, ends here: it is neither 401 nor 10, so the small board shows a
        // fixed sentence and the time is left out.
        SetPlain(tipdesp.Get(), Util::FormatLocalizationWord("GAME_MAINTENANCE_02"));
    }
}

void ILNoticeMaintenanceUI::ExitOnClick()
{
    GameManager::QuitApplication();
}

}  // namespace Quillmere::UI
