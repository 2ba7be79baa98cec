/*
 * Measures a label's preferred height and switches between two layouts: growing with the text, or
 * a fixed height with best fit. Start looks up the components and applies the choice once; text
 * set later needs another SetState call.
 */
#include "ui/text/ILTextImpose.h"

#include "engine/scene/GameObject.h"

void ILTextImpose::Start()
{
    text = GetGameObject().GetComponent<TextRe>();
    fitter = GetGameObject().GetComponent<dm::engine::ui::ContentSizeFitter>();
    rect = GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    SetState();
}

void ILTextImpose::SetState()
{
    TextRe* label = text.Get();
    if (label == nullptr)
    {
        return;
    }
    const float preferred = dm::engine::ui::LayoutGroup::PreferredSizeOf(label->GetGameObject()).y;
    auto* f = fitter.Get();
    if (preferred >= kTallest)
    {
        // The fitter goes off before the height is set, as it would otherwise drive the height
        // itself. A preferred height of 65 or more ends up as 50, with font sizes 16 to 24.
        if (f != nullptr)
        {
            f->SetEnabled(false);
        }
        if (auto* r = rect.Get())
        {
            r->SetSizeWithCurrentAnchors(1, 50.0f);
        }
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 16;
        label->resizeTextMaxSize = 24;
    }
    else
    {
        label->resizeTextForBestFit = false;
        if (f != nullptr)
        {
            f->SetEnabled(true);
        }
    }
    label->SetVerticesDirty();
}
