/*
 * Opens lobby message boxes and item tips, and formats small values. The message box helpers pack
 * their texts and callbacks into a fill function for OpenBox, which runs it once the window is
 * shown. Tips open by window name and get their anchor and content through SetTip. Filling can
 * happen after the helper has returned, so the lambdas own copies of what they use.
 */
#include "lobby/base/tool/ILUtil.h"

#include "engine/ui/RectTransform.h"

#include "core/util/UtilText.h"

#include "ui/system/EventTriggerListener.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/window/ILMessageBoxUI.h"
#include "lobby/base/window/WindowCalls.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

#include <charconv>
#include <limits>

namespace Quillmere::Tool
{

using Quillmere::UI::BaseWindow;
using Quillmere::UI::ILMessageBoxUI;
using Quillmere::UI::WindowManager;

namespace
{

// Stands for an ordinary dialog; any other value is passed on as a top-dialog layer.
constexpr int kNoLayer = -1;

// Opens the box (a top dialog when a layer is given) and fills it once it is shown.
void OpenBox(int topDialogLayer, std::function<void(ILMessageBoxUI&)> fill)
{
    auto callback = [topDialogLayer, fill = std::move(fill)](BaseWindow& record)
    {
        auto box = std::dynamic_pointer_cast<ILMessageBoxUI>(record.ILWin);
        // A window of another type yields null from the cast and is left unfilled.
        if (!box)
        {
            return;
        }
        if (topDialogLayer != kNoLayer)
        {
            box->SetTopDialogLayer(topDialogLayer);
        }
        fill(*box);
    };
    if (topDialogLayer == kNoLayer)
    {
        WindowManager::OpenDialog(std::string(ILMessageBoxUI::UINAME), std::move(callback));
    }
    else
    {
        WindowManager::OpenTopDialog(std::string(ILMessageBoxUI::UINAME), topDialogLayer,
                                     std::move(callback));
    }
}

// Calls the tip window's "SetTip" by name: the tip windows come with their features.
void SetTip(BaseWindow& record, std::any anchor, std::any what)
{
    // The order is fixed: anchor, then content. A receiver has to any_cast to the exact stored
    // type: a RectTransform pointer for the anchor, and an int, a vector of int or a vector of int
    // pairs for the content.
    const std::any args[] = {std::move(anchor), std::move(what)};
    Quillmere::UI::WindowCalls::Call(record, "SetTip", args);
}

// Gives null both for an object that is gone and for one without a RectTransform; SetTip is still
// called then, with a null anchor pointer.
dm::engine::ui::RectTransform* RectOf(const dm::engine::scene::Ref<dm::engine::scene::GameObject>& target)
{
    auto* go = target.Get();
    return go != nullptr ? go->GetComponent<dm::engine::ui::RectTransform>() : nullptr;
}

}  // namespace

// The [=] capture copies the strings behind the reference parameters, not the references. The
// false passed to Show sets the one-button helpers apart; the two-button ones pass true.
void ILUtil::MessageBoxOneBtn(const std::string& desp, Callback clickCallback, int size)
{
    OpenBox(kNoLayer,
            [=](ILMessageBoxUI& box) { box.Show(desp, clickCallback, std::string(), false, size); });
}

void ILUtil::MessageBoxOneBtn(const std::string& desp, const std::string& title, Callback clickCallback,
                              int size, int alignment)
{
    OpenBox(kNoLayer,
            [=](ILMessageBoxUI& box)
            {
                box.Show(desp, clickCallback, title, false, size);
                box.SetDesAlignment(alignment);
            });
}

// In this shorter overload the second string is the button text; in the ones with a title it is
// the title, and the button text comes third.
void ILUtil::MessageBoxOneBtnText(const std::string& desp, const std::string& okbtntxt,
                                  Callback clickCallback, int size)
{
    OpenBox(kNoLayer, [=](ILMessageBoxUI& box)
            { box.Show(desp, clickCallback, std::string(), false, okbtntxt, {}, size); });
}

void ILUtil::MessageBoxOneBtnText(const std::string& desp, const std::string& title,
                                  const std::string& okbtntxt, Callback clickCallback, int size)
{
    OpenBox(kNoLayer,
            [=](ILMessageBoxUI& box) { box.Show(desp, clickCallback, title, false, okbtntxt, {}, size); });
}

// Unlike the shorter overloads this one can open as a top dialog, and it hands Show a separate
// cancel callback and the ableCancelClose choice. The cancel text stays empty.
void ILUtil::MessageBoxOneBtnText(const std::string& desp, const std::string& title,
                                  const std::string& okbtntxt, Callback clickCallback,
                                  Callback clickCancelCallback, int topDialogLayer, int size,
                                  bool ableCancelClose)
{
    OpenBox(topDialogLayer,
            [=](ILMessageBoxUI& box) {
                box.Show(desp, clickCallback, clickCancelCallback, title, false, okbtntxt, {}, size,
                         ableCancelClose);
            });
}

void ILUtil::MessageBoxTwoBtnText(const std::string& desp, const std::string& title,
                                  const std::string& okbtntxt, const std::string& cancelbtntxt,
                                  Callback clickCallback, Callback clickCancelCallback, int topDialogLayer,
                                  int size, bool ableCancelClose)
{
    OpenBox(topDialogLayer,
            [=](ILMessageBoxUI& box)
            {
                box.Show(desp, clickCallback, clickCancelCallback, title, true, okbtntxt, cancelbtntxt, size,
                         ableCancelClose);
            });
}

void ILUtil::MessageBoxTwoBtn(const std::string& desp, Callback clickCallback, int size)
{
    OpenBox(kNoLayer, [=](ILMessageBoxUI& box) { box.Show(desp, clickCallback, std::string(), true, size); });
}

void ILUtil::MessageBoxTwoBtn(const std::string& desp, const std::string& title, Callback clickCallback,
                              int topDialogLayer, int size)
{
    OpenBox(topDialogLayer, [=](ILMessageBoxUI& box) { box.Show(desp, clickCallback, title, true, size); });
}

// The second string here is the OK text, not a title; the title goes in empty.
void ILUtil::MessageBoxTwoBtnText(const std::string& desp, const std::string& okbtntxt,
                                  const std::string& cancelbtntxt, Callback clickCallback, int size)
{
    OpenBox(kNoLayer, [=](ILMessageBoxUI& box)
            { box.Show(desp, clickCallback, std::string(), true, okbtntxt, cancelbtntxt, size); });
}

void ILUtil::MessageBoxTwoBtnText(const std::string& desp, const std::string& title,
                                  const std::string& okbtntxt, const std::string& cancelbtntxt,
                                  Callback clickCallback, int size)
{
    OpenBox(kNoLayer, [=](ILMessageBoxUI& box)
            { box.Show(desp, clickCallback, title, true, okbtntxt, cancelbtntxt, size); });
}

void ILUtil::DiamondNotEnough()
{
    static const Callback openTopUp = [] { WindowManager::OpenDialog("TopUpUI/ILTopUpUI"); };
    MessageBoxTwoBtnText(Util::FormatLocalizationWord("CONSUME_TEXT_01"),
                         Util::FormatLocalizationWord("COMMON_TIPS_TITLE"),
                         Util::FormatLocalizationWord("MISSION_GROW_UI_2"), std::string(), openTopUp, 0);
}

std::string ILUtil::TipsWindowOf(int itemId)
{
    const ILItemCfg* item = ILCfgMgr::GetILItemCfg(itemId);
    // An unknown item gets type 0 and goes through the same comparisons; a type that matches none
    // of them ends at the prop tip.
    const int type = item != nullptr ? item->type : 0;
    if (type == ILConstCfg::partType())
    {
        return "Common/ILPartTipsUI";
    }
    if (type == ILConstCfg::treasureType())
    {
        return "Common/ILTreasureTipsUI";
    }
    if (type == ILConstCfg::treasurePiecesType())
    {
        return "Common/ILTreasureDebrisTipsUI";
    }
    return "Common/ILPropTipsUI";
}

void ILUtil::RegisterTips(dm::engine::scene::GameObject& target, int itemId)
{
    dm::engine::scene::Ref<dm::engine::scene::GameObject> kept(&target);
    // The handler keeps a Ref instead of the reference, because a click can come after the object
    // is gone. The window name is worked out at the click, not at registration.
    Quillmere::UI::EventTriggerListener::Get(target).onClick = [kept, itemId](dm::engine::scene::GameObject&)
    {
        if (!kept)
        {
            return;
        }
        // RectOf looks the target up again when the window is shown, since it may vanish between
        // click and showing.
        WindowManager::OpenTopDialog(TipsWindowOf(itemId), Quillmere::UI::TopDialogLayer::Tips,
                                     [kept, itemId](BaseWindow& record)
                                     { SetTip(record, RectOf(kept), itemId); });
    };
}

// Opens the tip during the call itself; no click handler is installed, unlike RegisterTips.
void ILUtil::RegisterChestBoxTips(dm::engine::scene::GameObject& target, const std::vector<int>& itemIds)
{
    dm::engine::scene::Ref<dm::engine::scene::GameObject> kept(&target);
    WindowManager::OpenTopDialog("Common/ILChestBoxTipsUI", Quillmere::UI::TopDialogLayer::ScrollTips,
                                 [kept, itemIds](BaseWindow& record)
                                 { SetTip(record, RectOf(kept), itemIds); });
}

void ILUtil::RegisterChestBoxTips(dm::engine::scene::GameObject& target,
                                  const std::vector<std::pair<int, int>>& itemCounts)
{
    dm::engine::scene::Ref<dm::engine::scene::GameObject> kept(&target);
    WindowManager::OpenTopDialog("Common/ILChestBoxTipsUI", Quillmere::UI::TopDialogLayer::ScrollTips,
                                 [kept, itemCounts](BaseWindow& record)
                                 { SetTip(record, RectOf(kept), itemCounts); });
}

// The type equal to property_cal_abs() is shown as the plain number. Other values are hundredths
// of a percent: 1250 becomes 12.5 and then "12.5%", while 1200 gives "12%".
std::string ILUtil::ParsePropertyValueShow(int type, int value)
{
    if (type == ILConstCfg::property_cal_abs())
    {
        return std::to_string(value);
    }
    const float shown = Util::RoundFloat(static_cast<float>(value) / 100.0f, 2);
    char text[32];
    // to_chars writes the shortest form and no terminating zero, so the string is built from the
    // written range.
    const auto written = std::to_chars(text, text + sizeof text, shown);
    return std::string(text, written.ptr) + "%";
}

// Gives the whole part of the base-2 logarithm for 2 and up: 10 goes to 5, then 2, and the count
// ends at 3. Input below 4, zero and negatives included, answers 1.
int ILUtil::Log2Uint(int a)
{
    int count = 1;
    while (a >= 4)
    {
        a >>= 1;
        ++count;
    }
    return count;
}

int ILUtil::Abs(int a)
{
    // The smallest int has no positive counterpart and negating it would overflow, so it comes
    // back unchanged and still negative.
    return a == std::numeric_limits<int>::min() ? a : (a < 0 ? -a : a);
}

}  // namespace Quillmere::Tool
