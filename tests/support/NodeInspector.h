#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace dm::engine::ui
{
class Text;
}  // namespace dm::engine::ui

namespace dm::tests
{

/// Reads what a window shows by node path below a root (a window's canvas, a page's panel, a row), as a
/// script's `expect` does: a label's text, whether a node is switched on. Paths are read as the scripted
/// driver reads them ("item[2]" for the third of the rows named item, a page's panel in double quotes);
/// "" is the root itself. Reading at a path that names no node fails the test, so a node that moved cannot
/// pass for a hidden one. Read-only: nothing is rebuilt or translated first.
class NodeInspector
{
public:
    explicit NodeInspector(engine::scene::Transform* root) : root_(root) {}
    explicit NodeInspector(engine::scene::GameObject* root)
        : root_(root != nullptr ? &root->GetTransform() : nullptr)
    {
    }
    /// A window's canvas, a page's panel or any bound part.
    template <class T>
    explicit NodeInspector(const engine::scene::Ref<T>& root) : NodeInspector(NodeOf(root.Get()))
    {
    }

    /// The node at `path`; null when a name or index is not there.
    engine::scene::Transform* Find(std::string_view path) const;
    /// The inspector of the node at `path` (finding nothing there when it is missing).
    NodeInspector At(std::string_view path) const { return NodeInspector(Find(path)); }
    /// The row the recycling list at `list` shows for its item `index` (finding nothing there when the
    /// item is out of view or there is no list).
    NodeInspector Row(std::string_view list, int index) const;

    /// The label at `path` (for its colour, alignment, ...); null when the node there has none.
    const engine::ui::Text* Label(std::string_view path = {}) const;
    /// The text of the label at `path`; "" when the node there has no label.
    std::string Text(std::string_view path = {}) const;
    /// The part `T` on the node at `path` (a bar's image, a cell's animation); null when it has none.
    template <class T>
    T* Part(std::string_view path = {}) const
    {
        engine::scene::Transform* at = Expect(path);
        return at != nullptr ? at->GetGameObject().GetComponent<T>() : nullptr;
    }
    /// Whether the node at `path` is switched on itself, whatever its parents.
    bool Shown(std::string_view path = {}) const;
    /// Whether the node at `path` and every node above it are switched on.
    bool Visible(std::string_view path = {}) const;
    /// How many children of the node at `path` are switched on (the cells a row shows).
    std::size_t ShownChildren(std::string_view path = {}) const;

private:
    engine::scene::Transform* Expect(std::string_view path) const;
    template <class T>
    static engine::scene::Transform* NodeOf(T* part)
    {
        if constexpr (std::is_same_v<std::remove_const_t<T>, engine::scene::GameObject>)
        {
            return part != nullptr ? &part->GetTransform() : nullptr;
        }
        else
        {
            return part != nullptr ? &part->GetGameObject().GetTransform() : nullptr;
        }
    }

    engine::scene::Transform* root_;
};

}  // namespace dm::tests
