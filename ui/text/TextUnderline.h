#pragma once

#include "engine/loop/Routine.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

#include "core/pools/IPoolObject.h"

#include "ui/text/TextRe.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Tool
{

/// One link of a text being parsed. Pooled.
class TextUnderlineBlock : public Quillmere::Resource::IPoolObject
{
public:
    int startindex = 0;  ///< where the link starts in the original text (code points)
    int mlen = 0;        ///< the link markup's length, then the content's
    std::string content;
    std::string color;
    std::string href;
    std::string blockstr;
    bool hasHref = false;
    int contentStart = 0;  ///< where the content starts in the shown text (code points)

    void Cleanup() override;
};

/// On a label with links: the link words' underline images, their targets and their clickable
/// rectangles (in the label's rect space, from its top-left corner, y up).
class TextUnderlineComponent : public dm::engine::scene::Component,
                               public dm::engine::ui::IPointerClickHandler
{
public:
    std::vector<dm::engine::scene::Ref<dm::engine::ui::Image>> lines;
    std::vector<std::string> hrefs;
    std::vector<dm::engine::render::Rect> hotrects;
    std::function<void(const std::string&)> clickcallback;

    void ResetUnderline();
    /// With a callback the label answers clicks on its links; without, it answers none.
    void SetClickHandler(std::function<void(const std::string&)> callback);
    /// A point of the label's rect space: the target of the last rectangle holding it gets the call.
    void ClickHandler(dm::engine::render::Vector2 local);
    void OnPointerClick(dm::engine::ui::PointerEventData& e) override;

private:
    bool clickable_ = false;
};

/// Turns link markup in a text into coloured link words: "<a>word</a>" (no target), "<a href=T>word</a>"
/// and "<a href=T color=#rrggbb>word</a>". After the label has laid the text out, each link word gets an
/// underline image and, with a target, a clickable rectangle whose click calls back with the target.
/// Link positions are measured in the shown text itself, whatever the colours and kinds. Pooled.
class TextUnderline : public Quillmere::Resource::IPoolObject
{
public:
    static constexpr const char* DEFAULT_COLOR = "#00900e";
    static constexpr int UNDERLINE_HEIGHT = 3;

    std::string builder;
    std::vector<std::shared_ptr<TextUnderlineBlock>> blocks;

    /// Nothing for a missing label or one outside any canvas. A text without links is shown as it is
    /// and the label's links are reset.
    static void TryParseUnderline(TextRe* label, const std::string& text,
                                  std::function<void(const std::string&)> clickcallback);
    /// Finds the links of `text` (all without target, then with target, then with target and colour)
    /// and the text they make.
    void Find(const std::string& text);
    void Recycle();
    void Cleanup() override;
    bool hasTarget = false;

private:
    dm::engine::loop::Routine Parse(dm::engine::scene::Ref<TextRe> label, std::string text,
                                    std::function<void(const std::string&)> clickcallback,
                                    std::shared_ptr<TextUnderline> self);
};

}  // namespace Quillmere::Tool
