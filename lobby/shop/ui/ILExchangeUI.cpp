/*
 * Converts universal pieces into the pieces an upgrade needs, through a shared dialog body whose
 * two forms supply the source item, texts and request. A form's Show leads to Fill, which reads
 * the counts held, resets the controls and may preset the shortfall. From then on the text of the
 * number field is the chosen amount: plus, minus and the exchange parse it afresh, while the
 * slider and the toggle write it. Fill has to run before an exchange, because until then no target
 * is set and OnExchange returns without sending.
 */
#include "lobby/shop/ui/ILExchangeUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/Transform.h"

#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/widgets/ILViewInit.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/heroes/ILCharacterMsg.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/shop/inventory/ILItemMsg.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quillmere::UI
{

namespace
{

// A free function with no hold on the dialog: OnExchange closes the window right after sending, so
// the reply may come when the dialog is gone.
void Succeeded()
{
    Util::ShowAlert(Util::FormatLocalizationWord("ROLE_EXCHANGE_PROMPT_3"));
}

}  // namespace

void ILExchangeBaseUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    auto* body = root.Get();
    // Without a body nothing is bound. The two cells are nodes of that layout, so BindLayout has
    // to come before InitOn.
    if (body == nullptr)
    {
        return;
    }
    BindLayout(body);
    InitOn(genview, genCell.Get());
    InitOn(exchangeview, exchangeCell.Get());
}

void ILExchangeBaseUI::OnSubscribe(bool on)
{
    HookClicks({{closebtn.Get(), Click::Bind<&ILExchangeBaseUI::OnClose>(this)},
                {addbtn.Get(), Click::Bind<&ILExchangeBaseUI::OnAdd>(this)},
                {subbtn.Get(), Click::Bind<&ILExchangeBaseUI::OnSub>(this)},
                {selbtn.Get(), Click::Bind<&ILExchangeBaseUI::OnToggle>(this)},
                {exchangebtn.Get(), Click::Bind<&ILExchangeBaseUI::OnExchange>(this)}},
               on);
    // The values returned by AddListener are kept because RemoveListener needs them to find the
    // same listeners again.
    if (on)
    {
        if (sliderbtn)
        {
            sliderListener_ = sliderbtn->onValueChanged.AddListener([this](float value) { OnSlider(value); });
        }
        if (inputField)
        {
            editListener_ =
                inputField->onEndEdit.AddListener([this](const std::string& text) { OnEndEdit(text); });
        }
        return;
    }
    if (sliderbtn)
    {
        sliderbtn->onValueChanged.RemoveListener(sliderListener_);
    }
    if (inputField)
    {
        inputField->onEndEdit.RemoveListener(editListener_);
    }
}

void ILExchangeBaseUI::Destroy()
{
    genview.Cleanup();
    exchangeview.Cleanup();
    ILHookedWindow::Destroy();
}

// Example: 30 needed, 12 of the target owned and 10 universal pieces held make a shortfall of 18.
// The tip shows 18, and with the toggle on the number is preset to 10, the most that can be
// converted. With 35 owned the shortfall is -5, so the tip shows 0 and the number stays 0.
void ILExchangeBaseUI::Fill(std::int32_t target, std::int32_t needed)
{
    targetItem = target;
    needcount = needed;
    const std::int32_t source = SourceItem();
    ILItemSystem& items = *ILItemSystem::Instance();
    genfcount = items.ItemCount(source);
    citemcount = items.GetItemCountByItemID(target);
    genview.SetData(source, genfcount);
    exchangeview.SetData(target, 0);
    ShowNames(source, target);
    WindowText::SetRaw(tiptxt.Get(), Util::FormatLocalizationWord(ShortfallTerm(),
                                                                  std::to_string(std::max(0, Shortfall()))));
    if (inputField)
    {
        inputField->SetText("0");
    }
    if (sliderbtn)
    {
        sliderbtn->SetValueWithoutNotify(0.0f);
    }
    ShowSelected();
    // The toggle keeps its state from one fill to the next, so the preset is applied here as well
    // as in OnToggle.
    if (isSelected && Shortfall() > 0)
    {
        SetNumStatus(Shortfall());
    }
}

void ILExchangeBaseUI::ShowSelected()
{
    if (selimg)
    {
        selimg->SetActive(isSelected);
    }
}

// Accepts a field only if the whole text is one number: "12" gives 12, while an empty field,
// "12a", a leading space or a value beyond 32 bits gives nullopt. A minus sign parses, so callers
// set their own lower bound.
std::optional<std::int32_t> ILExchangeBaseUI::Typed() const
{
    const std::string text = FieldText();
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

void ILExchangeBaseUI::SetNumStatus(std::int32_t n)
{
    n = std::min(genfcount, n);
    exchangeview.SetNum(n);
    // The slider holds the fraction held, 5 of 20 being 0.25; with nothing held the division is
    // skipped. Setting it without notice keeps OnSlider from running, whose truncation could write
    // a smaller number into the field.
    if (sliderbtn && genfcount > 0)
    {
        sliderbtn->SetValueWithoutNotify(static_cast<float>(n) / static_cast<float>(genfcount));
    }
    if (inputField)
    {
        inputField->SetText(std::to_string(n));
    }
}

void ILExchangeBaseUI::OnAdd()
{
    // Comparing before adding keeps the sum within the pieces held. A typed 25 with 20 held takes
    // the other branch, where SetNumStatus pulls it down to 20.
    if (const auto v = Typed(); v && *v < genfcount)
    {
        SetNumStatus(*v + 1);
    }
    else if (v)
    {
        SetNumStatus(*v);
    }
}

void ILExchangeBaseUI::OnSub()
{
    if (const auto v = Typed())
    {
        SetNumStatus(std::max(0, *v - 1));
    }
}

void ILExchangeBaseUI::OnSlider(float value)
{
    // Rounds down, so the number never exceeds what the slider covers: 0.5 of 7 pieces is 3.5 and
    // becomes 3.
    const auto n = std::max(0, static_cast<std::int32_t>(std::trunc(static_cast<float>(genfcount) * value)));
    exchangeview.SetNum(n);
    if (inputField)
    {
        inputField->SetText(std::to_string(n));
    }
}

void ILExchangeBaseUI::OnEndEdit(const std::string& /*text*/)
{
    const auto v = Typed();
    if (!v)
    {
        return;
    }
    // Only the preview and the slider take the bounded number; the field keeps its text. With 20
    // held, a typed 50 previews 20, and OnExchange applies the same cap when it reads the field.
    const std::int32_t n = std::max(0, std::min(genfcount, *v));
    exchangeview.SetNum(n);
    if (sliderbtn && genfcount > 0)
    {
        sliderbtn->SetValueWithoutNotify(static_cast<float>(n) / static_cast<float>(genfcount));
    }
}

void ILExchangeBaseUI::OnToggle()
{
    isSelected = !isSelected;
    ShowSelected();
    // Switching the toggle off leaves the current number alone, as does switching it on when
    // nothing is lacking.
    if (isSelected && Shortfall() > 0)
    {
        SetNumStatus(Shortfall());
    }
}

void ILExchangeBaseUI::OnExchange()
{
    const auto v = Typed();
    if (targetItem == 0 || !v)
    {
        return;
    }
    const std::int32_t n = std::min(genfcount, *v);
    // Catches a zero, a negative entry and an empty stock alike. The dialog stays open after the
    // alert, so the player can choose again.
    if (n < 1)
    {
        Util::ShowAlert(Util::FormatLocalizationWord(NothingTerm()));
        return;
    }
    Send(targetItem, n);
    WindowManager::CloseDialog(std::string(WindowName()), false);
}

void ILExchangeBaseUI::OnClose()
{
    WindowManager::CloseDialog(std::string(WindowName()), false);
}

std::string ILExchangeBaseUI::FieldText() const
{
    return inputField ? inputField->GetText() : std::string();
}

std::string ILExchangeBaseUI::TipText() const
{
    return tiptxt ? tiptxt->text : std::string();
}

void ILExchangeUI::Show(const ILCharacterLvCfg& row)
{
    const std::int32_t index = ILCharacterSystem::FindDebrisIndex(row.item);
    // The two lists run in parallel, the same index giving a piece and its count: with items {5,
    // 9}, counts {100, 30} and index 1, Fill gets 9 and 30. The index is checked against both
    // lists because their lengths are separate.
    if (index < 0 || !row.item || !row.itemNnumber || static_cast<std::size_t>(index) >= row.item->size() ||
        static_cast<std::size_t>(index) >= row.itemNnumber->size())
    {
        return;  // a level that asks for no hero pieces has nothing to exchange
    }
    Fill((*row.item)[static_cast<std::size_t>(index)], (*row.itemNnumber)[static_cast<std::size_t>(index)]);
}

std::int32_t ILExchangeUI::SourceItem() const
{
    return ILConstCfg::universalCharacterFragmentsItemId();
}

void ILExchangeUI::ShowNames(std::int32_t source, std::int32_t target)
{
    WindowText::SetRaw(gentxt.Get(), ILItemSystem::ItemName(source));
    WindowText::SetRaw(exctxt.Get(), ILItemSystem::ItemName(target));
}

void ILExchangeUI::Send(std::int32_t target, std::int32_t count)
{
    ILCharacterMsg::SendExchangeCharacterPieceRequest(target, count, &Succeeded);
}

void ILExchangeUI::Define(dm::engine::module::ModuleDomain& domain)
{
    // The hero window calls "Show" by name: the hero windows stand below the shop's.
    domain.DefineClass<ILExchangeUI>(WindowClassName(UINAME), domain.FindClass(ILDialog::kClassName))
        .Method("Show", &ILExchangeUI::ShowRow);
}

void ILExchangeUI::ShowRow(const ILCharacterLvCfg* row)
{
    if (row != nullptr)
    {
        Show(*row);
    }
}

void ILExchangemDrawingUI::Show(std::int32_t itemId, std::int32_t needed)
{
    Fill(itemId, needed);
}

std::int32_t ILExchangemDrawingUI::SourceItem() const
{
    return ILConstCfg::universalPartFragmentsItemId();
}

void ILExchangemDrawingUI::ShowNames(std::int32_t source, std::int32_t target)
{
    WindowText::SetKey(gentxt.Get(), ILItemSystem::ItemName(source));
    WindowText::SetKey(exctxt.Get(), ILItemSystem::ItemName(target));
}

std::string_view ILExchangemDrawingUI::NothingTerm() const
{
    // Tells an empty stock apart from a chosen number below one, which the hero form answers with
    // a single text.
    return Held() == 0 ? "ROLE_UI_5" : "ROLE_EXCHANGE_PROMPT_2";
}

void ILExchangemDrawingUI::Send(std::int32_t target, std::int32_t count)
{
    ILItemMsg::SendExchangeDrawingPieceRequest(target, count, &Succeeded);
}

void ILExchangemDrawingUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILExchangemDrawingUI>(WindowClassName(UINAME), domain.FindClass(ILDialog::kClassName))
        .Method("Show", &ILExchangemDrawingUI::Show);
}

}  // namespace Quillmere::UI
