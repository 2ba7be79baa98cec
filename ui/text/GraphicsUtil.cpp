/*
 * Loads three shared UI materials once and hands them out in two ways: the gray one goes straight
 * onto button images, while the other two are cloned per batch. Init has to run before the
 * material calls do anything but log an error, and Reset returns to that state. Label and outline
 * colours are plain constants and need no loading.
 */
#include "ui/text/GraphicsUtil.h"

#include "core/log/BDebug.h"

#include "assets/loader/AssetObjects.h"
#include "assets/lookup/ResUtil.h"

#include "ui/text/TextOutline.h"
#include "ui/text/TextRe.h"

namespace Quillmere::Tool
{

namespace
{

// Gives null when the asset is not found and logs nothing itself; the methods that use the
// materials report the miss.
GraphicsUtil::MaterialPtr LoadMaterial(std::string_view name)
{
    auto asset = ResUtil::Load<Resvault::MaterialAsset>(name);
    return asset ? asset->material() : nullptr;
}

}  // namespace

void GraphicsUtil::Init()
{
    uiImageGrayMat = LoadMaterial("UI/UIGray");
    uiDefaultMat = LoadMaterial("UI/UIDefault");
    uiTextOutlineMat = LoadMaterial("UI/TextOutlineMat");
}

GraphicsUtil::MaterialPtr GraphicsUtil::GetUIMaterial(int uimattype, int batchID)
{
    // The type doubles as an index into a two-element array below, so anything but 0 or 1 has to
    // be turned away first.
    if (uimattype != static_cast<int>(UIMaterialType::Default) &&
        uimattype != static_cast<int>(UIMaterialType::TextOutline))
    {
        BDebug::LogError("GetUIMaterial: no UI material type " + std::to_string(uimattype));
        return nullptr;
    }
    // Creates a pair of null slots for a batch seen for the first time. If the source material is
    // missing the slot stays null, so a call after Init tries again.
    auto& pair = _graphicsMatDic[batchID];
    auto& slot = pair[static_cast<std::size_t>(uimattype)];
    if (slot)
    {
        return slot;
    }
    const MaterialPtr& source =
        uimattype == static_cast<int>(UIMaterialType::TextOutline) ? uiTextOutlineMat : uiDefaultMat;
    if (!source)
    {
        BDebug::LogError("GetUIMaterial: the UI materials are not loaded");
        return nullptr;
    }
    // A clone lets one batch's material be changed without touching the others; later calls return
    // this same clone.
    slot = source->Clone();
    return slot;
}

void GraphicsUtil::SetButtonState(bool isGray, dm::engine::scene::GameObject* btngo, bool ableClick)
{
    if (btngo == nullptr)
    {
        return;
    }
    SetButtonState(isGray, btngo->GetComponent<dm::engine::ui::Image>(), ableClick);
}

void GraphicsUtil::SetButtonState(bool isGray, dm::engine::ui::Image* btnImg, bool ableClick)
{
    // Tested before the image, so a missing gray material is logged even when the image is null.
    if (!uiImageGrayMat)
    {
        BDebug::LogError("未成功加载UIGray材质");
        return;
    }
    if (btnImg == nullptr)
    {
        return;
    }
    btnImg->material = isGray ? uiImageGrayMat : nullptr;
    btnImg->raycastTarget = ableClick;
    btnImg->SetVerticesDirty();
}

void GraphicsUtil::SetButtonState(bool isGray, dm::engine::scene::GameObject* btngo)
{
    SetButtonState(isGray, btngo, !isGray);
}

void GraphicsUtil::SetButtonState(bool isGray, dm::engine::ui::Image* btnImg)
{
    SetButtonState(isGray, btnImg, !isGray);
}

void GraphicsUtil::SetBtnTextColor(BtnType type, bool isGray, TextRe* label,
                                   Quillmere::UI::TextOutline* outline)
{
    if (label == nullptr)
    {
        return;
    }
    Color text{};
    Color line{};
    // Gray is tested ahead of the type, so a type with no colours of its own still turns gray.
    if (isGray)
    {
        text = gray_text;
        line = gray_outLine;
    }
    else if (type == BtnType::BlueBtn1)
    {
        text = light_BlueBtn1;
        line = lightOutLine_BlueBtn1;
    }
    else if (type == BtnType::BtnYellow2)
    {
        text = light_BtnYellow2;
        line = lightOutLine_BtnYellow2;
    }
    else if (type == BtnType::BtnOK)
    {
        text = light_BtnOK;
        line = lightOutLine_BtnOK;
    }
    else
    {
        return;
    }
    label->color = text;
    label->SetVerticesDirty();
    // Shown with the label's rebuild.
    if (outline != nullptr)
    {
        outline->OutlineColor = line;
    }
}

// Materials already handed out stay alive for as long as their holders keep the shared pointer.
void GraphicsUtil::Reset()
{
    uiImageGrayMat.reset();
    uiDefaultMat.reset();
    uiTextOutlineMat.reset();
    _graphicsMatDic.clear();
}

}  // namespace Quillmere::Tool
