/*
 * Draws the normal and hard model tabs and decides whether a press may change the shown model. The
 * lock is asked of the module unlock manager on each call and never stored here, so Switch and
 * RefreshLock judge by the same source. Switch only flips the caller's flag; drawing the new state
 * is left to the caller, through Tabs::Paint. Bind has to run first, since Paint skips a tab or
 * label whose reference is empty.
 */
#include "lobby/breakthrough/ui/ILBreakthroughTabs.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "ui/system/UtilWindows.h"

#include "lobby/base/unlock/ModuleUnlockMgr.h"

namespace Quillmere::UI::BreakthroughTabs
{

namespace
{

constexpr dm::engine::scene::Color kLightText{255.0F / 255.0F, 250.0F / 255.0F, 231.0F / 255.0F, 1.0F};
constexpr dm::engine::scene::Color kDarkText{227.0F / 255.0F, 241.0F / 255.0F, 224.0F / 255.0F, 1.0F};
// The sample atlases lack the tab faces: the tint tells the tabs apart.
constexpr dm::engine::scene::Color kSelectedTab{0.91F, 0.70F, 0.20F, 1.0F};
constexpr dm::engine::scene::Color kOtherTab{0.36F, 0.41F, 0.49F, 1.0F};

}  // namespace

std::string HardLock()
{
    auto* unlocks = Quillmere::Core::ModuleUnlockMgr::Instance().get();
    // A missing manager and an absent value both come out as the empty string, which Switch and
    // RefreshLock read as "open".
    return unlocks != nullptr ? unlocks->IsUnlock(kHardModule).value_or(std::string()) : std::string();
}

bool Switch(bool& isDiff, bool toHard)
{
    if (toHard)
    {
        if (const std::string tip = HardLock(); !tip.empty())
        {
            Util::ShowAlert(tip, Quillmere::Define::AlertType::Top);
            return false;
        }
    }
    // A press on the tab already shown returns false, so the caller can skip rebuilding its
    // content.
    if (isDiff == toHard)
    {
        return false;
    }
    isDiff = toHard;
    return true;
}

void Paint(dm::engine::ui::Image* tab, dm::engine::ui::Text* label, bool selected,
           std::string_view selectedSprite, std::string_view otherSprite)
{
    if (tab != nullptr)
    {
        KernoExt::SetSprite(*tab, selected ? selectedSprite : otherSprite);
        tab->color = selected ? kSelectedTab : kOtherTab;
        tab->SetVerticesDirty();
    }
    if (label != nullptr)
    {
        label->color = selected ? kLightText : kDarkText;
        label->SetVerticesDirty();
    }
}

void Tabs::Bind(dm::engine::scene::Transform& t)
{
    btn_normal_model = ExtensionUtil::GetButton(t, "btn_normal_model");
    btn_noraml_txt = ExtensionUtil::GetText(t, "btn_normal_model/TextRe");
    img_normal_tab = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "btn_normal_model");
    btn_hard_model = ExtensionUtil::GetButton(t, "btn_hard_model");
    btn_hard_txt = ExtensionUtil::GetText(t, "btn_hard_model/TextRe");
    img_hard_tab = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "btn_hard_model");
    obj_hard_lock = ExtensionUtil::FindGo(t, "btn_hard_model/lock");
}

void Tabs::Paint(bool isDiff, std::string_view selectedSprite, std::string_view otherSprite) const
{
    // The namespace has to be spelled out: inside Tabs a bare Paint finds the member, which hides
    // the free function.
    BreakthroughTabs::Paint(img_normal_tab.Get(), btn_noraml_txt.Get(), !isDiff, selectedSprite, otherSprite);
    BreakthroughTabs::Paint(img_hard_tab.Get(), btn_hard_txt.Get(), isDiff, selectedSprite, otherSprite);
}

void Tabs::RefreshLock() const
{
    MonoUtils::SetActive(obj_hard_lock.Get(), !HardLock().empty());
}

}  // namespace Quillmere::UI::BreakthroughTabs
