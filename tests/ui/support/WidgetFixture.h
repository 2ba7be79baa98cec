#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include "ui/text/TextRe.h"

#include "tests/ui/support/WindowHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace dm::tests
{

/// A window-layer harness with one screen canvas (1920 x 1080, no scaling) to put widgets on, and
/// labels that keep a fixed-metric font (every glyph one em) so layouts are exact.
class WidgetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>(1920, 1080);
        fixed = std::make_shared<engine::ui::FixedMetricFont>();
        TextRe::SetUiFontSource([font = fixed] { return font; });
        canvas = &h->World().CreateGameObject({.name = "Canvas"});
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
    }
    void TearDown() override { h.reset(); }

    /// A node under `parent` (the canvas by default) of that size, centred at `position`.
    engine::scene::GameObject& Node(const std::string& name, engine::render::Vector2 size = {200, 100},
                                    engine::render::Vector2 position = {},
                                    engine::scene::GameObject* parent = nullptr)
    {
        auto& go = h->World().CreateGameObject(
            {.name = name, .parent = &(parent != nullptr ? parent : canvas)->GetTransform()});
        auto& rt = go.AddComponent<engine::ui::RectTransform>();
        rt.sizeDelta = size;
        rt.anchoredPosition = position;
        return go;
    }

    /// A label with the fixed font at size 10.
    TextRe& Label(const std::string& name, engine::render::Vector2 size = {200, 100},
                  engine::scene::GameObject* parent = nullptr)
    {
        auto& label = Node(name, size, {}, parent).AddComponent<TextRe>();
        label.font = fixed;
        label.fontSize = 10;
        return label;
    }

    std::unique_ptr<WindowHarness> h;
    std::shared_ptr<engine::ui::FixedMetricFont> fixed;
    engine::scene::GameObject* canvas = nullptr;
};

}  // namespace dm::tests
