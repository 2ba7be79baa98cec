#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include "core/pools/ILObject.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/player/ILViewPool.h"

#include "generated/lobby/layout/ILLanguageCutUINodes.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// One language button.
class ILBtnView : public ILPickCell
{
public:
    dm::engine::scene::Ref<TextRe> languageText;

    void Init(dm::engine::scene::GameObject& cell, Click click);
    /// The label translates `term` (an empty term shows an empty button).
    void SetData(const std::string& term, int termIndex);
    void Cleanup() override;
};

/// One row of two language buttons.
class ILBtnListView : public ILCellRow<ILBtnView, 2>
{
public:
    using Click = ILBtnView::Click;
};

/// "Player/ILLanguageCutUI": the languages the channel offers (the first two, by their display terms);
/// a press on another than the current one switches the game's language through the settings, which
/// save it, and closes the dialog. The server hears of it with the next log-in. Main thread.
class ILLanguageCutUI : public ILHookedWindow<ILDialog>, public ILLanguageCutUINodes
{
public:
    static constexpr std::string_view ITEM = "Player/ILLanguageItem";
    static constexpr int languageCount = 2;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void Hiding() override;
    void Destroy() override;

    void BtnOnClick(int index);
    void ChangeLanguage(int selection, bool force);
    void SetSelectByIndex(int index, bool selected);
    void ExitOnClick();

    int SelectedIndex() const { return _curSelIndex; }
    const std::array<std::string, languageCount>& Terms() const { return languagesShow; }
    ILBtnListView* Row(int row) const { return btnListView.At(row); }

private:
    void OnSubscribe(bool on) override;
    void SetLanguageScroll();
    void OnGetItemByIndex(int rowIndex);

    std::vector<int> languages;
    std::array<std::string, languageCount> languagesShow;
    ILGridRows<ILBtnListView> btnListView;
    int _curSelIndex = -1;
    int _lastSelIndex = -1;
};

/// The display term of a system-language name ("English" → "LANGUAGE_2"), empty for one without.
std::string LanguageTerm(const std::string& languageName);

}  // namespace Quillmere::UI
