#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "core/pools/ILObject.h"

#include <string_view>

namespace Quillmere::UI
{

/// A short text bubble placed above the middle of a target's top edge; the hall's chapter-reward tip.
/// The text is shown as given, never translated. Main thread.
class ILTxtTipsView : public Quillmere::Core::ILObject
{
public:
    void Init(dm::engine::ui::RectTransform& bubble);
    /// `canvas` is the rectangle the bubble is placed in (x right, y up from its centre).
    void SetContent(std::string_view text, const dm::engine::ui::RectTransform& target,
                    const dm::engine::ui::RectTransform& canvas, float offsetX, float offsetY);
    void SetActive(bool active);
    void Cleanup() override;

    dm::engine::scene::Vector2 Position() const;
    std::string Text() const;

private:
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> root;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_tip;
};

}  // namespace Quillmere::UI
