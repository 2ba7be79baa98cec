#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"

#include <cstdint>
#include <functional>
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
    /// Shows the translation of `key` from the next term pass, even when `key` is the term translated
    /// last (the text may have been changed since).
    void SetTerm(std::string key);
    /// The layout of the last rebuild.
    const TextLayout& Layout() const { return layout_; }
    /// Laid out for the current rect now (before any rebuild). The text is laid out again only when it
    /// or a setting changed since the last time.
    const TextLayout& Generate();
    /// Laid out with these settings (kept for the next call).
    const TextLayout& Generate(const TextSettings& settings);
    TextSettings Settings() const;
    std::shared_ptr<render::Texture> MainTexture() const override;
    /// Moves on each time the layout is made anew.
    std::uint64_t LayoutRevision() const { return revision_; }

    /// The translation of `term` for a localisation revision, remembered so a frame translates nothing
    /// that did not change (the UI system's term pass).
    void TranslateTerm(std::uint64_t revision, const std::function<std::string()>& translate);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    /// The glyph quads of the current layout into the mesh, in the rect's space.
    void BuildMesh(VertexHelper& vh) const;

    TextLayout layout_;

private:
    std::string generatedText_;
    TextSettings generatedSettings_;
    bool generated_ = false;
    std::uint64_t revision_ = 0;
    std::uint64_t termRevision_ = 0;
    std::string translatedTerm_;
    std::map<std::string, std::string> translatedParams_;
};

}  // namespace dm::engine::ui
