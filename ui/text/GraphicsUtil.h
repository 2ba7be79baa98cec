#pragma once

#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include <array>
#include <map>
#include <memory>

class TextRe;

namespace Quillmere::UI
{
class TextOutline;
}

namespace Quillmere::Tool
{

enum class UIMaterialType : int
{
    Default = 0,
    TextOutline = 1,
};

enum class BtnType : int
{
    BtnOK = 1,
    BtnYellow2 = 2,
    BlueBtn1 = 3,
};

/// The three shared UI materials, per-batch copies of them, and the look of enabled and disabled
/// buttons: a disabled button's image drawn gray and deaf to clicks, its label and outline in a common
/// gray. Main thread.
class GraphicsUtil
{
public:
    using Color = dm::engine::render::Color;
    using MaterialPtr = std::shared_ptr<dm::engine::render::Material>;

    static inline MaterialPtr uiImageGrayMat;
    static inline MaterialPtr uiDefaultMat;
    static inline MaterialPtr uiTextOutlineMat;
    static inline std::map<int, std::array<MaterialPtr, 2>> _graphicsMatDic;

    static inline const Color light_BtnOK{244.0f / 255.0f, 239.0f / 255.0f, 230.0f / 255.0f, 1.0f};
    static inline const Color lightOutLine_BtnOK{0.0f, 0.0f, 0.0f, 1.0f};
    static inline const Color light_BtnYellow2{1.0f, 247.0f / 255.0f, 221.0f / 255.0f, 1.0f};
    static inline const Color lightOutLine_BtnYellow2{93.0f / 255.0f, 54.0f / 255.0f, 12.0f / 255.0f, 1.0f};
    static inline const Color light_BlueBtn1{220.0f / 255.0f, 235.0f / 255.0f, 243.0f / 255.0f, 1.0f};
    static inline const Color lightOutLine_BlueBtn1{0.0f, 0.0f, 0.0f, 1.0f};
    static inline const Color gray_text{221.0f / 255.0f, 221.0f / 255.0f, 221.0f / 255.0f, 1.0f};
    static inline const Color gray_outLine{77.0f / 255.0f, 77.0f / 255.0f, 77.0f / 255.0f, 1.0f};

    /// Loads "UI/UIGray", "UI/UIDefault" and "UI/TextOutlineMat" through the resource facade.
    static void Init();
    /// The batch's own copy of the default (0) or text-outline (1) material, made on first request and
    /// kept. Null for any other type, or when the material to copy did not load (logged).
    static MaterialPtr GetUIMaterial(int uimattype, int batchID);

    /// Gray: the gray material, else none (the default). Clicks exactly when ableClick. Before Init the
    /// button is left as it is and the miss logged.
    static void SetButtonState(bool isGray, dm::engine::scene::GameObject* btngo, bool ableClick);
    static void SetButtonState(bool isGray, dm::engine::ui::Image* btnImg, bool ableClick);
    /// Gray buttons catch no clicks, the others do.
    static void SetButtonState(bool isGray, dm::engine::scene::GameObject* btngo);
    static void SetButtonState(bool isGray, dm::engine::ui::Image* btnImg);
    /// The label's colour and its outline's for the button type, or the common gray; other types
    /// change nothing.
    static void SetBtnTextColor(BtnType type, bool isGray, TextRe* label,
                                Quillmere::UI::TextOutline* outline);

    /// Forgets the materials and the batch copies (tests, a full restart).
    static void Reset();
};

}  // namespace Quillmere::Tool
