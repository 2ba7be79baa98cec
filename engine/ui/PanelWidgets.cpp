#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetRegistry.h"

#include <cmath>
#include <map>

namespace dm::engine::ui
{

namespace
{

const std::map<std::string, TextAnchor, std::less<>>& Anchors()
{
    static const std::map<std::string, TextAnchor, std::less<>> a{
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
    return a;
}

void ReadLayoutGroup(PanelReader& r, LayoutGroup& g)
{
    r.Number("spacing", g.spacing);
    std::vector<float> p;
    if (r.Has("padding"))
    {
        if (r.Numbers("padding", p) && p.size() == 4)
        {
            g.paddingLeft = p[0];
            g.paddingRight = p[1];
            g.paddingTop = p[2];
            g.paddingBottom = p[3];
        }
        else
        {
            r.Error("padding: expected [left, right, top, bottom]");
        }
    }
}

}  // namespace

void ReadImageSettings(PanelReader& r, Image& image)
{
    r.GraphicSettings(image);
    if (auto sprite = r.Sprite("sprite"))
    {
        image.sprite = std::move(sprite);
    }
    std::string type = r.String("type");
    static const std::map<std::string, Image::Type, std::less<>> types{{"", Image::Type::Simple},
                                                                       {"simple", Image::Type::Simple},
                                                                       {"sliced", Image::Type::Sliced},
                                                                       {"tiled", Image::Type::Tiled},
                                                                       {"filled", Image::Type::Filled}};
    if (auto it = types.find(type); it != types.end())
    {
        image.type = it->second;
    }
    else
    {
        r.Error("type: expected simple, sliced, tiled or filled");
    }
    r.Number("fillAmount", image.fillAmount);
    if (std::string method = r.String("fillMethod"); method == "horizontal")
    {
        image.fillMethod = Image::FillMethod::Horizontal;
    }
    else if (!method.empty() && method != "radial")
    {
        r.Error("fillMethod: expected radial or horizontal");
    }
    r.Bool("preserveAspect", image.preserveAspect);
    bool native = false;
    r.Bool("nativeSize", native);
    if (native)
    {
        image.SetNativeSize();
    }
}

void ReadTextSettings(PanelReader& r, Text& text)
{
    r.GraphicSettings(text);
    text.text = r.String("text");
    text.term = r.String("term");
    r.Number("size", text.fontSize);
    r.Number("lineSpacing", text.lineSpacing);
    r.Bool("wrap", text.wrap);
    r.Bool("richText", text.supportRichText);
    r.Bool("truncate", text.truncateVertical);
    std::string align = r.String("align");
    if (!align.empty())
    {
        auto it = Anchors().find(align);
        if (it != Anchors().end())
        {
            text.alignment = it->second;
        }
        else
        {
            r.Error("align: no alignment \"" + align + "\"");
        }
    }
    if (r.Has("bestFit"))
    {
        std::vector<float> b;
        // Font sizes are whole and modest; anything else must not reach the int cast.
        const auto wholeSize = [](float v) { return v >= 0.0f && v <= 4096.0f && std::floor(v) == v; };
        if (r.Numbers("bestFit", b) && b.size() == 2 && wholeSize(b[0]) && wholeSize(b[1]))
        {
            text.resizeTextForBestFit = true;
            text.resizeTextMinSize = static_cast<int>(b[0]);
            text.resizeTextMaxSize = static_cast<int>(b[1]);
        }
        else
        {
            r.Error("bestFit: expected [min, max] sizes");
        }
    }
    text.font = r.FontNamed("font");
}

WidgetRegistry::WidgetRegistry()
{
    Register("Canvas",
             [](PanelReader& r)
             {
                 auto& c = r.Object().AddComponent<Canvas>();
                 r.Number("sortingOrder", c.sortingOrder);
                 r.Bool("overrideSorting", c.overrideSorting);
             });
    Register("CanvasScaler",
             [](PanelReader& r)
             {
                 auto& s = r.Object().AddComponent<CanvasScaler>();
                 Vector2 reference{s.referenceResolution.x, s.referenceResolution.y};
                 if (r.Vec2("reference", reference))
                 {
                     s.referenceResolution = {reference.x, reference.y};
                 }
                 r.Number("match", s.matchWidthOrHeight);
             });
    Register("CanvasGroup",
             [](PanelReader& r)
             {
                 auto& g = r.Object().AddComponent<CanvasGroup>();
                 r.Number("alpha", g.alpha);
                 r.Bool("interactable", g.interactable);
                 r.Bool("blocksRaycasts", g.blocksRaycasts);
             });
    Register("Image", [](PanelReader& r) { ReadImageSettings(r, r.Object().AddComponent<Image>()); });
    Register("RawImage",
             [](PanelReader& r)
             {
                 auto& raw = r.Object().AddComponent<RawImage>();
                 r.GraphicSettings(raw);
                 if (auto sprite = r.Sprite("sprite"))
                 {
                     raw.texture = sprite->texture;
                 }
             });
    Register("Text", [](PanelReader& r) { ReadTextSettings(r, r.Object().AddComponent<Text>()); });
    Register("Button",
             [](PanelReader& r)
             {
                 auto& b = r.Object().AddComponent<Button>();
                 r.Bool("interactable", b.interactable);
             });
    Register("Toggle",
             [](PanelReader& r)
             {
                 auto& t = r.Object().AddComponent<Toggle>();
                 bool on = false;
                 r.Bool("isOn", on);
                 r.Link("graphic",
                        [ref = scene::Ref<Toggle>(&t), on](scene::GameObject& g)
                        {
                            if (ref)
                            {
                                ref->graphic = &g;
                                ref->SetIsOnWithoutNotify(on);
                            }
                        });
                 t.SetIsOnWithoutNotify(on);
             });
    Register("ToggleGroup",
             [](PanelReader& r)
             {
                 auto& g = r.Object().AddComponent<ToggleGroup>();
                 r.Bool("allowSwitchOff", g.allowSwitchOff);
             });
    Register("Slider",
             [](PanelReader& r)
             {
                 auto& s = r.Object().AddComponent<Slider>();
                 r.Number("min", s.minValue);
                 r.Number("max", s.maxValue);
                 r.Bool("wholeNumbers", s.wholeNumbers);
                 float value = s.minValue;
                 r.Number("value", value);
                 scene::Ref<Slider> ref(&s);
                 r.Link("fill",
                        [ref](scene::GameObject& g)
                        {
                            if (ref)
                            {
                                ref->fillRect = &g.GetOrAddComponent<RectTransform>();
                            }
                        });
                 r.Link("handle",
                        [ref](scene::GameObject& g)
                        {
                            if (ref)
                            {
                                ref->handleRect = &g.GetOrAddComponent<RectTransform>();
                            }
                        });
                 r.Defer(
                     [ref, value]
                     {
                         if (ref)
                         {
                             ref->SetValueWithoutNotify(value);
                         }
                     });
             });
    Register("InputField",
             [](PanelReader& r)
             {
                 auto& f = r.Object().AddComponent<InputField>();
                 r.Number("limit", f.characterLimit);
                 scene::Ref<InputField> ref(&f);
                 r.Link("text",
                        [ref](scene::GameObject& g)
                        {
                            if (ref)
                            {
                                ref->textComponent = g.GetComponent<Text>();
                            }
                        });
                 r.Link("placeholder",
                        [ref](scene::GameObject& g)
                        {
                            if (ref)
                            {
                                ref->placeholder = &g;
                            }
                        });
             });
    Register("ScrollRect",
             [](PanelReader& r)
             {
                 auto& s = r.Object().AddComponent<ScrollRect>();
                 r.Bool("horizontal", s.horizontal);
                 r.Bool("vertical", s.vertical);
                 scene::Ref<ScrollRect> ref(&s);
                 r.Link("content",
                        [ref](scene::GameObject& g)
                        {
                            if (ref)
                            {
                                ref->content = &g.GetOrAddComponent<RectTransform>();
                            }
                        });
                 r.Link("viewport",
                        [ref](scene::GameObject& g)
                        {
                            if (ref)
                            {
                                ref->viewport = &g.GetOrAddComponent<RectTransform>();
                            }
                        });
             });
    const WidgetReader mask = [](PanelReader& r)
    {
        auto& m = r.Object().AddComponent<RectMask2D>();
        r.Bool("showMaskGraphic", m.showMaskGraphic);
    };
    Register("RectMask2D", mask);
    Register("Mask", mask);
    Register("HorizontalLayout",
             [](PanelReader& r) { ReadLayoutGroup(r, r.Object().AddComponent<HorizontalLayoutGroup>()); });
    Register("VerticalLayout",
             [](PanelReader& r) { ReadLayoutGroup(r, r.Object().AddComponent<VerticalLayoutGroup>()); });
    Register("GridLayout",
             [](PanelReader& r)
             {
                 auto& grid = r.Object().AddComponent<GridLayoutGroup>();
                 r.Vec2("cell", grid.cellSize);
                 r.Vec2("cellSpacing", grid.cellSpacing);
                 r.Number("columns", grid.columns);
                 ReadLayoutGroup(r, grid);
             });
    Register("ContentSizeFitter",
             [](PanelReader& r)
             {
                 auto& f = r.Object().AddComponent<ContentSizeFitter>();
                 r.Bool("width", f.fitWidth);
                 r.Bool("height", f.fitHeight);
             });
    Register("LayoutElement",
             [](PanelReader& r)
             {
                 auto& e = r.Object().AddComponent<LayoutElement>();
                 r.Number("width", e.preferredWidth);
                 r.Number("height", e.preferredHeight);
                 r.Bool("ignoreLayout", e.ignoreLayout);
             });
    Register("Empty4Raycast", [](PanelReader& r) { r.Object().AddComponent<Empty4Raycast>(); });
    Register("RecyclingList",
             [](PanelReader& r)
             {
                 auto& list = r.Object().AddComponent<RecyclingListView>();
                 r.Vec2("cell", list.cellSize);
                 r.Number("spacing", list.spacing);
                 r.Number("columns", list.columns);
                 int count = 0;
                 r.Number("count", count);
                 std::string rowPath = r.String("row");
                 auto factory = rowPath.empty() || rowPath.find('/') != std::string::npos
                                    ? std::function<scene::GameObject*(scene::Transform&)>()
                                    : r.ChildFactory(rowPath);
                 if (!factory)
                 {
                     r.Error("row: no child node \"" + rowPath + "\" to make rows from");
                     return;
                 }
                 list.createRow = std::move(factory);
                 scene::Ref<RecyclingListView> ref(&list);
                 r.Link("row", [](scene::GameObject& g) { g.SetActive(false); });
                 r.Defer(
                     [ref, count]
                     {
                         if (ref)
                         {
                             ref->SetItemCount(count);
                         }
                     });
             });
}

void WidgetRegistry::Register(std::string kind, WidgetReader reader)
{
    readers_[std::move(kind)] = std::move(reader);
}

const WidgetReader* WidgetRegistry::Find(std::string_view kind) const
{
    auto it = readers_.find(kind);
    return it == readers_.end() ? nullptr : &it->second;
}

WidgetRegistry& WidgetRegistry::Global()
{
    static WidgetRegistry registry;
    return registry;
}

}  // namespace dm::engine::ui
