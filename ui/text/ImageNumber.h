#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGenerator.h"

#include <string>
#include <vector>

/// An integer drawn with one sprite per character (sprite names from `imageNameFormat` with the
/// character), optionally after an icon, in a row fitted into the widget's rect. Images are made on
/// demand and kept; surplus ones are only switched off.
class ImageNumber : public dm::engine::scene::Component
{
public:
    dm::engine::render::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string imageNameFormat = "{0}";
    dm::engine::render::Vector2 size{100.0f, 100.0f};
    /// Left (0), centre (1) or right (anything else).
    int alignment = 0;
    float space = 0.0f;
    bool bestfit = true;
    int zeroFill = 0;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> recttransf;
    std::vector<dm::engine::scene::Ref<dm::engine::ui::Image>> imgs;

    void SetData(int number, const std::string& headIcon);
    void Clear();
    void FindRect();
    dm::engine::ui::Image* CreateImage();
    void Adjust();
    float preferredWidth() const { return size.x; }
    float preferredHeight() const { return size.y; }

    /// "{0:D<zeroFill>}": a minus sign for negative numbers, at least zeroFill digits.
    static std::string Format(int number, int zeroFill);

protected:
    void Awake() override;

private:
    dm::engine::ui::Image* EnsureImage(std::size_t index);
};
