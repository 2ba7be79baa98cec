/*
 * Resolves node paths through the scripted UI driver and reads the state of the node found. Find
 * and Row answer quietly with nothing when a node is missing, whereas the readers go through
 * Expect, which records a test failure. An inspector without a root is therefore harmless to
 * create and fails at the first read.
 */
#include "tests/support/NodeInspector.h"

#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"

#include "ui/windows/ScriptedUiDriver.h"

#include <gtest/gtest.h>

namespace dm::tests
{

engine::scene::Transform* NodeInspector::Find(std::string_view path) const
{
    return root_ != nullptr ? Quillmere::UI::ScriptedUiDriver::FindPath(*root_, path) : nullptr;
}

// A path that names nothing is the test's own slip (or a node moved): it fails the test rather than read
// as hidden or empty.
engine::scene::Transform* NodeInspector::Expect(std::string_view path) const
{
    engine::scene::Transform* at = Find(path);
    if (at == nullptr)
    {
        // This failure doesn't stop the test, so callers still have to handle the null returned
        // below.
        ADD_FAILURE() << "no node at \"" << path << "\"" << (root_ == nullptr ? " (and no root)" : "");
    }
    return at;
}

NodeInspector NodeInspector::Row(std::string_view list, int index) const
{
    const engine::scene::Transform* at = Find(list);
    const auto* rows =
        at != nullptr ? at->GetGameObject().GetComponent<engine::ui::RecyclingListView>() : nullptr;
    // A missing list, a node without the list component and an item with no row all give an
    // inspector with a null root.
    return NodeInspector(rows != nullptr ? rows->RowFor(index) : nullptr);
}

const engine::ui::Text* NodeInspector::Label(std::string_view path) const
{
    const engine::scene::Transform* at = Expect(path);
    return at != nullptr ? at->GetGameObject().GetComponent<engine::ui::Text>() : nullptr;
}

std::string NodeInspector::Text(std::string_view path) const
{
    const engine::ui::Text* label = Label(path);
    // A node that exists but has no label gives "" without a failure.
    return label != nullptr ? label->text : std::string();
}

bool NodeInspector::Shown(std::string_view path) const
{
    const engine::scene::Transform* at = Expect(path);
    return at != nullptr && at->GetGameObject().ActiveSelf();
}

bool NodeInspector::Visible(std::string_view path) const
{
    const engine::scene::Transform* at = Expect(path);
    return at != nullptr && at->GetGameObject().ActiveInHierarchy();
}

std::size_t NodeInspector::ShownChildren(std::string_view path) const
{
    const engine::scene::Transform* at = Expect(path);
    std::size_t shown = 0;
    // Counts direct children by their own switch: three children with one off give 2, even under a
    // hidden parent.
    for (std::size_t i = 0; at != nullptr && i < at->ChildCount(); ++i)
    {
        shown += at->GetChild(i)->GetGameObject().ActiveSelf() ? 1 : 0;
    }
    return shown;
}

}  // namespace dm::tests
