/*
 * Shows the channel's languages as buttons and switches the game to the one pressed. Init copies
 * the language numbers, turns the first two into terms and fills the rows; Enter then finds the
 * current language and marks its button. A press runs through BtnOnClick and ChangeLanguage into
 * the settings, and then the dialog closes. One index addresses `languages`, `languagesShow` and
 * the buttons alike, so their order must stay the same.
 */
#include "lobby/player/ILLanguageCutUI.h"

#include "engine/scene/GameObject.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"

#include "ui/windows/WindowManager.h"

#include "app/config/PChannelConfig.h"
#include "app/settings/SettingsSystem.h"
#include "app/shell/GameManager.h"
#include "lobby/player/ILViewPool.h"

namespace Quillmere::UI
{

namespace
{

std::string TermOfNumber(int number)
{
    const auto& dic = Quillmere::Define::GlobleDefine::LANGUAGE_DIC;
    const auto it = dic.find(number);
    return it != dic.end() ? it->second : std::string();
}

}  // namespace

std::string LanguageTerm(const std::string& languageName)
{
    // Searches by name because the dictionary is keyed by number; the first entry whose name
    // matches wins.
    for (const auto& [number, term] : Quillmere::Define::GlobleDefine::LANGUAGE_DIC)
    {
        if (GameManager::LanguageName(number) == languageName)
        {
            return term;
        }
    }
    return {};
}

void ILBtnView::Init(dm::engine::scene::GameObject& cell, Click click)
{
    Bind(cell, "select", "btn", std::move(click));
    languageText = ExtensionUtil::GetComponent<TextRe>(cell.GetTransform(), "btn/TextRe");
}

void ILBtnView::SetData(const std::string& term, int termIndex)
{
    if (auto* label = languageText.Get())
    {
        label->SetText(term);
    }
    index = termIndex;
    // Filling a button clears its mark, so a selection has to be set again after the rows are
    // filled.
    SetSelectShow(false);
}

void ILBtnView::Cleanup()
{
    languageText = nullptr;
    ILPickCell::Cleanup();
}

void ILLanguageCutUI::Init(BaseWindowPtr win)
{
    InitBound<ILLanguageCutUINodes>(win, *this);
    languages = Quillmere::Config::PChannelConfig::languages;
    for (int i = 0; i < languageCount; ++i)
    {
        // A slot past the end of the channel's list gets an empty term: with one language, slot 0
        // has its term and slot 1 is blank. SetLanguageScroll hands these terms to the rows, so it
        // runs after this loop.
        languagesShow[static_cast<std::size_t>(i)] =
            static_cast<std::size_t>(i) < languages.size()
                ? TermOfNumber(languages[static_cast<std::size_t>(i)])
                : std::string();
    }
    SetLanguageScroll();
}

void ILLanguageCutUI::SetLanguageScroll()
{
    // Two terms, two a row: one row.
    const std::size_t rows = (languageCount + ILBtnListView::ICON_COUNT - 1) / ILBtnListView::ICON_COUNT;
    btnListView.SetShown(rows);
    for (std::size_t r = 0; r < rows; ++r)
    {
        OnGetItemByIndex(static_cast<int>(r));
    }
}

void ILLanguageCutUI::OnGetItemByIndex(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= languageCount)
    {
        return;
    }
    // The click handler captures this window, so the rows must not outlive it; Destroy releases
    // them.
    ILBtnListView* row = btnListView.Ensure(static_cast<std::size_t>(rowIndex), group_part.Get(), ITEM, 0.0f,
                                            [this](int index) { BtnOnClick(index); });
    if (row != nullptr)
    {
        row->SetData(languagesShow, rowIndex);
    }
}

void ILLanguageCutUI::Enter()
{
    ILHookedWindow::Enter();
    // Starts from no selection, so a language the channel does not offer leaves both indices at -1
    // instead of one from an earlier showing.
    _curSelIndex = -1;
    _lastSelIndex = -1;
    const std::string& current = SettingsSystem::instance().data().language;
    for (std::size_t i = 0; i < languages.size(); ++i)
    {
        if (GameManager::LanguageName(languages[i]) == current)
        {
            _curSelIndex = static_cast<int>(i);
            _lastSelIndex = _curSelIndex;
        }
    }
    SetSelectByIndex(_curSelIndex, true);
}

void ILLanguageCutUI::Refresh()
{
    ILDialog::Refresh();
    SetSelectByIndex(_curSelIndex, true);
}

void ILLanguageCutUI::OnSubscribe(bool on)
{
    // Only the exit button is hooked here; the language buttons got their handler when their row
    // was made.
    HookClicks({{exitBtn.Get(), ExtensionUtil::ClickCallback::Bind<&ILLanguageCutUI::ExitOnClick>(this)}},
               on);
}

void ILLanguageCutUI::SetSelectByIndex(int index, bool selected)
{
    btnListView.SelectShow(index, selected);
}

void ILLanguageCutUI::BtnOnClick(int index)
{
    // Pressing the current language changes nothing and leaves the dialog open.
    if (index == _curSelIndex)
    {
        return;
    }
    ChangeLanguage(index, false);
    ExitOnClick();
}

void ILLanguageCutUI::ChangeLanguage(int selection, bool force)
{
    if (selection == _curSelIndex && !force)
    {
        return;
    }
    // `force` skips the check for an unchanged selection but not this one: -1, or index 1 when the
    // channel has one language, stops before `languages` is read.
    if (selection < 0 || static_cast<std::size_t>(selection) >= languages.size())
    {
        return;
    }
    _curSelIndex = selection;
    btnListView.MoveSelection(_lastSelIndex, _curSelIndex);
    SettingsSystem::instance().ChangeLanguage(
        GameManager::LanguageName(languages[static_cast<std::size_t>(selection)]));
}

void ILLanguageCutUI::ExitOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILLanguageCutUI::Hiding()
{
    _curSelIndex = -1;
    _lastSelIndex = -1;
    ILHookedWindow::Hiding();
}

void ILLanguageCutUI::Destroy()
{
    btnListView.Release();
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
