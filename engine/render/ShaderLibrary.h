#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace dm::engine::render
{

/// What a shader function may know about the frame.
struct ShadeContext
{
    const RenderSettings* settings = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
};

/// The shader contracts as CPU functions over a draw's vertices, keyed by shader name. Apply runs the
/// named shader's function, then the contracts any shader honours through its properties and keywords
/// (hit flash, "_TintColor", "_Color", clip rect) and the fog on world draws.
class ShaderLibrary
{
public:
    using Function = std::function<void(DrawItem&, const ShadeContext&)>;

    /// With the built-in shaders: "UI/UIGray", "FX/CircleWipe", "Custom/Guide_Mask", "UI/TextOutline".
    ShaderLibrary();
    void Register(std::string shader, Function f) { byName_[std::move(shader)] = std::move(f); }
    bool Has(std::string_view shader) const { return byName_.find(shader) != byName_.end(); }
    void Apply(DrawItem& item, const ShadeContext& context) const;

    static constexpr std::string_view kClipKeyword = "KERNO_UI_C_CLIP_RECT";

    static const ShaderLibrary& Builtin();

private:
    std::map<std::string, Function, std::less<>> byName_;
};

}  // namespace dm::engine::render
