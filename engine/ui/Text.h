#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"

#include <map>
#include <memory>
#include <string>

namespace dm::engine::ui
{

/// A label laid out by the TextGenerator. With a `term` set, the UI system writes the term's translation
/// (with `termParams`) into `text` whenever the language or the term changes.
class Text : public Graphic
{
public:
    Text() { color = {0.0f, 0.0f, 0.0f, 1.0f}; }

    std::string text;
    std::shared_ptr<Font> font;  ///< null: the placeholder font
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncateVertical = true;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    std::string term;
    std::map<std::string, std::string> termParams;

    void SetText(std::string value);
    /// The layout of the last rebuild.
    const TextLayout& Layout() const { return layout_; }
    /// Laid out for the current rect now (before any rebuild).
    const TextLayout& Generate();
    TextSettings Settings() const;
    std::shared_ptr<render::Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    TextLayout layout_;
};

}  // namespace dm::engine::ui
