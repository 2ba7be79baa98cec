/*
 * Builds a list of name and number rows at Init and fills it at each Enter from the hero system
 * and the property tables. Init and Enter read the same constant, one to size the list and the
 * other to give row i its property, with one extra row at the end for the total. Rows are reused
 * between openings until Destroy drops them.
 */
#include "lobby/heroes/ui/ILPowerDetailsUI.h"

#include "engine/ui/Text.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "ui/windows/WindowManager.h"

#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/heroes/ui/ILHeroWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

namespace Quillmere::UI
{

namespace HeroText = Quillmere::UI::HeroWindowText;

void ILPowerDetailsUI::Init(BaseWindowPtr win)
{
    InitBound<ILPowerDetailsUINodes>(win, *this);
    const auto& shown = ILConstCfg::powerPanelPropDisp();
    // Three ids give four rows; an absent constant still gives one, for the total.
    InstantiatePropert((shown ? shown->size() : 0) + 1);
}

void ILPowerDetailsUI::InstantiatePropert(std::size_t count)
{
    // Tops the list up to `count` and never shrinks it, so a repeated call adds just what is
    // missing.
    while (property_List.size() < count)
    {
        auto* made = HeroText::Instantiate(ROW_TEMPLATE, parent_obj.Get());
        if (made == nullptr)
        {
            // Without this return, a template that keeps failing would loop forever, because the
            // list would not grow.
            return;
        }
        Row& row = property_List.emplace_back();
        row.go = made;
        row.BindLayout(made);
    }
}

void ILPowerDetailsUI::OnSubscribe(bool on)
{
    HookClicks({{closeBtn.Get(), Click::Bind<&ILPowerDetailsUI::ExitOnClick>(this)}}, on);
}

void ILPowerDetailsUI::Enter()
{
    ILHookedWindow::Enter();
    const auto heroes = ILCharacterSystem::Instance();
    ILCharacterData* hero = heroes->GetCharacterData(ILHeroNeighbours::Get().CharacterId());
    const ILPropertyMap& properties = heroes->GetCharacterPveProperties();
    const auto& shown = ILConstCfg::powerPanelPropDisp();
    const std::size_t count = shown ? shown->size() : 0;
    for (std::size_t i = 0; i < property_List.size(); ++i)
    {
        auto* row = property_List[i].go.Get();
        if (row == nullptr)
        {
            continue;
        }
        // With three ids, rows 0 to 2 carry properties, row 3 carries the total, and a later row
        // would be hidden.
        row->SetActive(i <= count);
        auto* name = property_List[i].name.Get();
        auto* num = property_List[i].num.Get();
        if (i < count)
        {
            const std::int32_t id = (*shown)[i];
            const ILPropertiesCfg* property = ILCfgMgr::GetILPropertiesCfg(id);
            if (property != nullptr)
            {
                HeroText::SetKey(name, property->nameText);
            }
            else
            {
                HeroText::SetRaw(name, std::to_string(id));
            }
            HeroText::SetRaw(num, std::to_string(HeroText::Shown(id, properties.Find(id))));
        }
        else if (i == count)
        {
            HeroText::SetKey(name, "PART_TOTAL_POWER");
            // The hero may be null, in which case the total is shown as 0.
            HeroText::SetRaw(num, Util::GetTextNumberLongKMBT(hero != nullptr ? hero->power : 0));
            // Keeps the total below the property rows, whatever their order under the parent was
            // before.
            row->GetTransform().SetAsLastSibling();
        }
    }
}

std::vector<std::pair<std::string, std::string>> ILPowerDetailsUI::Rows() const
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Row& row : property_List)
    {
        if (row.go.Get() == nullptr || !row.go->ActiveSelf())
        {
            continue;
        }
        const auto* name = row.name.Get();
        const auto* num = row.num.Get();
        // A name label that has a term reports the term, otherwise its text. A missing label gives
        // an empty string, so the shown row still appears in the result.
        rows.emplace_back(name != nullptr ? (name->term.empty() ? name->text : name->term) : "",
                          num != nullptr ? num->text : "");
    }
    return rows;
}

void ILPowerDetailsUI::ExitOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILPowerDetailsUI::Destroy()
{
    property_List.clear();
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
