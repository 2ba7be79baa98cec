#pragma once

#include "engine/scene/GameObject.h"

#include "core/storage/UtilJson.h"

#include "generated/lobby/enums/ILToolKinds.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillmere::Tool
{

/// Helpers many lobby windows share: the message-box shortcuts over "Common/ILMessageBoxUI" (on the
/// Dialog layer, or as a top dialog on a layer other than -1), the short-of-diamonds box, item and chest
/// tips, property texts, small numeric helpers and the JSON of the local files. Main thread.
class ILUtil
{
public:
    using Callback = std::function<void()>;

    static void MessageBoxOneBtn(const std::string& desp, Callback clickCallback, int size = 0);
    static void MessageBoxOneBtn(const std::string& desp, const std::string& title, Callback clickCallback,
                                 int size, int alignment);
    static void MessageBoxOneBtnText(const std::string& desp, const std::string& okbtntxt,
                                     Callback clickCallback, int size = 0);
    static void MessageBoxOneBtnText(const std::string& desp, const std::string& title,
                                     const std::string& okbtntxt, Callback clickCallback, int size);
    static void MessageBoxOneBtnText(const std::string& desp, const std::string& title,
                                     const std::string& okbtntxt, Callback clickCallback,
                                     Callback clickCancelCallback, int topDialogLayer, int size,
                                     bool ableCancelClose);
    static void MessageBoxTwoBtn(const std::string& desp, Callback clickCallback, int size = 0);
    static void MessageBoxTwoBtn(const std::string& desp, const std::string& title, Callback clickCallback,
                                 int topDialogLayer, int size);
    static void MessageBoxTwoBtnText(const std::string& desp, const std::string& okbtntxt,
                                     const std::string& cancelbtntxt, Callback clickCallback, int size = 0);
    static void MessageBoxTwoBtnText(const std::string& desp, const std::string& title,
                                     const std::string& okbtntxt, const std::string& cancelbtntxt,
                                     Callback clickCallback, int size);
    /// Two buttons, each with its own callback, as a top dialog on `topDialogLayer`.
    static void MessageBoxTwoBtnText(const std::string& desp, const std::string& title,
                                     const std::string& okbtntxt, const std::string& cancelbtntxt,
                                     Callback clickCallback, Callback clickCancelCallback, int topDialogLayer,
                                     int size, bool ableCancelClose);

    /// Two buttons; OK opens the top-up window.
    static void DiamondNotEnough();
    /// A click on the object opens the tip window of the item's kind, anchored to the object.
    static void RegisterTips(dm::engine::scene::GameObject& target, int itemId);
    /// The chest tip at once, anchored to the object: item ids, or item and count pairs.
    static void RegisterChestBoxTips(dm::engine::scene::GameObject& target, const std::vector<int>& itemIds);
    static void RegisterChestBoxTips(dm::engine::scene::GameObject& target,
                                     const std::vector<std::pair<int, int>>& itemCounts);
    /// The tip window an item's kind opens ("Common/ILPropTipsUI" unless part, treasure or fragment).
    static std::string TipsWindowOf(int itemId);

    /// Flat types as whole numbers, the others as hundredths with a per cent sign (1250: "12.5%").
    static std::string ParsePropertyValueShow(int type, int value);

    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return b < a ? a : b; }
    static double Min(double a, double b) { return a < b ? a : b; }
    static double Max(double a, double b) { return a > b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static double Lerp(double a, double b, double t) { return a + (b - a) * t; }
    /// 1 below 4, else 1 plus the halvings that bring it below 4 (the floor of log2 from 2 on).
    static int Log2Uint(int a);
    /// The smallest int stays negative, as two's complement has it.
    static int Abs(int a);

    /// None for an empty text; a malformed one throws the reader's error to the caller.
    template <typename T>
    static std::optional<T> parseJsonText(std::string_view text)
    {
        if (text.empty())
        {
            return std::nullopt;
        }
        return Util::ParseJson<T>(text);
    }
    template <typename T>
    static std::string toJsonText(const T& value)
    {
        return Util::ToJson(value);
    }
};

}  // namespace Quillmere::Tool
