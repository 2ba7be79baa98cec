#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// One tab of a TabBox: its sprites and label colours when selected and not, and its label's key.
struct TabBoxData
{
    std::string selectImage;
    std::string noSelectImage;
    dm::engine::scene::Color selectColor{1.0f, 1.0f, 1.0f, 1.0f};
    dm::engine::scene::Color noSelectColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string name;

    TabBoxData() = default;
    TabBoxData(std::string select, std::string noSelect, dm::engine::scene::Color selectedColour,
               dm::engine::scene::Color unselectedColour, std::string key)
        : selectImage(std::move(select)),
          noSelectImage(std::move(noSelect)),
          selectColor(selectedColour),
          noSelectColor(unselectedColour),
          name(std::move(key))
    {
    }
};

/// A row of tab buttons built over a parent's children. The canvas toolkit copies trees only from
/// templates, so rows past the parent's children are new instances of `tabTemplate` (a panel holding
/// one tab), not copies of its "tab" child; without a template such rows get no tab (logged). Main thread.
class TabBox
{
public:
    using ClickCallback = std::function<void(int index)>;

    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> gameObjects;
    /// The owner's list, not a copy; it must outlive the box.
    std::vector<TabBoxData>* tabBoxsList = nullptr;
    int selectIndex = 0;
    /// The panel extra tabs are made from ("Panel/" + this); empty: none are made.
    std::string tabTemplate;

    /// Reuses the parent's children in order and adds tabs for the rest; an empty list does nothing.
    /// The selection is shown only by SetTabSelect or SetTabSelectByIndex.
    void Init(dm::engine::scene::Transform* parent, std::vector<TabBoxData>& list, ClickCallback callback);
    /// Selects the tab unless it is the selected one.
    void OnClick(int index, const ClickCallback& callback);
    /// Selects the tab unconditionally, then runs the callback when given.
    void OnClickList(int index, const ClickCallback& callback);
    /// Every tab unselected with its label's translation, then the selection again.
    void SetTabSelect(std::vector<TabBoxData>& list);
    /// The same, each label the translation of its key with the tab's one-based number.
    void SetTabSelectByIndex(std::vector<TabBoxData>& list);
    /// Takes the tabs down: listeners removed, tabs off, the owner's list emptied, selection 0.
    void Destory();

private:
    void Paint(int index, bool selected);
    void ShowLabels(std::vector<TabBoxData>& list, bool numbered);
};

}  // namespace Quillmere::UI
