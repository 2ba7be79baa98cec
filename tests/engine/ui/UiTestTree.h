/*
 * Builds a canvas root in a world the caller owns and hangs rects under it, so the world must
 * outlive the tree.
 */
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace dm::tests
{

/// A root canvas (1080 x 1920 reference, matching height) and a helper to hang rects under it.
struct UiTestTree
{
    explicit UiTestTree(engine::scene::World& w) : world(w)
    {
        root = &world.CreateGameObject({.name = "Canvas"});
        root->AddComponent<engine::ui::RectTransform>();
        root->AddComponent<engine::ui::Canvas>();
        root->AddComponent<engine::ui::CanvasScaler>().referenceResolution = {1080, 1920};
    }

    engine::ui::RectTransform& Add(const std::string& name, engine::scene::GameObject* parent,
                                   engine::ui::Vector2 anchorMin, engine::ui::Vector2 anchorMax,
                                   engine::ui::Vector2 position, engine::ui::Vector2 size)
    {
        // A null parent means the canvas root.
        auto& go =
            world.CreateGameObject({.name = name, .parent = &(parent ? parent : root)->GetTransform()});
        auto& rt = go.AddComponent<engine::ui::RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.anchoredPosition = position;
        // Added to the span between the anchors: with equal anchors it is the size itself, while
        // anchors {0, 0} to {1, 1} and a zero size fill the parent.
        rt.sizeDelta = size;
        return rt;
    }

    engine::scene::World& world;
    engine::scene::GameObject* root = nullptr;
};

}  // namespace dm::tests
