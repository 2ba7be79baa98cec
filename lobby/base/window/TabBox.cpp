/*
 * Turns a list of rows into clickable tabs and repaints them as the selection moves. Init pairs
 * row i with gameObjects[i], and painting, labelling and takedown rely on that pairing. A click
 * goes through OnClick, which drops a click on the selected tab, to OnClickList, which paints,
 * stores the index and runs the callback.
 */
#include "lobby/base/window/TabBox.h"

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/log/BDebug.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

namespace
{

// The first label among the tab's children (the tab itself first).
dm::engine::ui::Text* FirstLabel(dm::engine::scene::GameObject& tab)
{
    if (auto* text = tab.GetComponent<dm::engine::ui::Text>())
    {
        return text;
    }
    // The search goes depth first: a label deep under the first child wins over one directly on
    // the second.
    for (dm::engine::scene::Transform* child : tab.GetTransform().Children())
    {
        if (auto* text = FirstLabel(child->GetGameObject()))
        {
            return text;
        }
    }
    return nullptr;
}

}  // namespace

void TabBox::Init(dm::engine::scene::Transform* parent, std::vector<TabBoxData>& list, ClickCallback callback)
{
    if (list.empty() || parent == nullptr)
    {
        return;
    }
    // Each row gets a slot even when no tab can be made for it, so indices stay in step with the
    // list; such a row keeps an empty reference.
    gameObjects.assign(list.size(), {});
    tabBoxsList = &list;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        dm::engine::scene::GameObject* tab = nullptr;
        // With two children and four rows, rows 0 and 1 reuse the children, and rows 2 and 3 need
        // the template.
        if (i < parent->Children().size())
        {
            tab = &parent->Children()[i]->GetGameObject();
        }
        else if (!tabTemplate.empty() && WindowManager::IsInited() && WindowManager::Services().templates)
        {
            tab = WindowManager::Services().templates->Instantiate("Panel/" + tabTemplate, parent);
        }
        if (tab == nullptr)
        {
            BDebug::LogError("TabBox: no tab for row " + std::to_string(i));
            continue;
        }
        gameObjects[i] = tab;
        tab->SetActive(true);
        if (auto* button = tab->GetComponent<dm::engine::ui::Button>())
        {
            const int index = static_cast<int>(i);
            // The listener holds the box's address, so the box must neither move nor die while it
            // is attached. Listeners also add up, so Destory comes before a second Init on the
            // same tabs.
            button->onClick.AddListener([this, index, callback] { OnClick(index, callback); });
        }
    }
}

void TabBox::OnClick(int index, const ClickCallback& callback)
{
    if (index != selectIndex)
    {
        OnClickList(index, callback);
    }
}

void TabBox::Paint(int index, bool selected)
{
    // The owner can change its list after Init, so the index is checked against both lengths.
    if (tabBoxsList == nullptr || index < 0 || index >= static_cast<int>(gameObjects.size()) ||
        index >= static_cast<int>(tabBoxsList->size()))
    {
        return;
    }
    dm::engine::scene::GameObject* tab = gameObjects[static_cast<std::size_t>(index)].Get();
    if (tab == nullptr)
    {
        return;
    }
    const TabBoxData& row = (*tabBoxsList)[static_cast<std::size_t>(index)];
    if (auto* image = tab->GetComponent<dm::engine::ui::Image>())
    {
        KernoExt::SetSprite(*image, selected ? row.selectImage : row.noSelectImage);
    }
    if (auto* label = FirstLabel(*tab))
    {
        label->color = selected ? row.selectColor : row.noSelectColor;
        label->SetVerticesDirty();
    }
}

void TabBox::OnClickList(int index, const ClickCallback& callback)
{
    // Unpainting comes first: when index equals selectIndex, as at the end of ShowLabels, the tab
    // still ends up selected.
    Paint(selectIndex, false);
    Paint(index, true);
    // Stored before the callback runs, so a callback that reads selectIndex sees the new tab.
    selectIndex = index;
    if (callback)
    {
        callback(index);
    }
}

void TabBox::SetTabSelect(std::vector<TabBoxData>& list)
{
    ShowLabels(list, false);
}

void TabBox::SetTabSelectByIndex(std::vector<TabBoxData>& list)
{
    ShowLabels(list, true);
}

void TabBox::ShowLabels(std::vector<TabBoxData>& list, bool numbered)
{
    for (std::size_t i = 0; i < list.size() && i < gameObjects.size(); ++i)
    {
        auto* tab = gameObjects[i].Get();
        if (tab == nullptr)
        {
            continue;
        }
        if (auto* image = tab->GetComponent<dm::engine::ui::Image>())
        {
            KernoExt::SetSprite(*image, list[i].noSelectImage);
        }
        auto* label = tab->GetTransform().Find("Text");
        auto* text = label != nullptr ? label->GetGameObject().GetComponent<dm::engine::ui::Text>() : nullptr;
        if (text == nullptr)
        {
            continue;
        }
        if (numbered)
        {
            // The text is composed here, so no key may stay behind to be translated over it. Row 0
            // is given the number "1".
            text->term.clear();
            text->text = Util::FormatLocalizationWord(list[i].name, std::to_string(i + 1));
        }
        else
        {
            // A key: translated, and again whenever the language changes.
            text->term = list[i].name;
        }
        text->SetVerticesDirty();
    }
    // The empty callback brings back the look of the selection without reporting a click to the
    // owner.
    OnClickList(selectIndex, {});
}

void TabBox::Destory()
{
    for (auto& ref : gameObjects)
    {
        if (auto* tab = ref.Get())
        {
            if (auto* button = tab->GetComponent<dm::engine::ui::Button>())
            {
                // This drops every listener on the button, including those the box did not add.
                button->onClick.RemoveAllListeners();
            }
            tab->SetActive(false);
        }
    }
    gameObjects.clear();
    if (tabBoxsList != nullptr)
    {
        // This empties the owner's own vector, which must be filled again before another Init,
        // since Init ignores an empty list.
        tabBoxsList->clear();
    }
    selectIndex = 0;
}

}  // namespace Quillmere::UI
