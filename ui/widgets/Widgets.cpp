/*
 * Ties widget names used in panel data to functions that add the matching component to the object
 * being read and fill its fields from the panel's keys. Values that stand alone are read at once.
 * Whatever depends on other objects goes through Link, LinkPath or Defer, whose callbacks hold a
 * Ref to the component and check it before use, because the component may be gone by then. Where a
 * value is applied by a call, such as Radio or SetTarget, the fields that call relies on are
 * filled first.
 */
#include "ui/widgets/Widgets.h"

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelLoader.h"

#include "ui/text/GraphicsUtil.h"
#include "ui/text/TextOutline.h"
#include "ui/text/TextRe.h"
#include "ui/widgets/ButtonEventSender.h"
#include "ui/widgets/ButtonRe.h"
#include "ui/widgets/DragButton.h"
#include "ui/widgets/ILClipPlayer.h"
#include "ui/widgets/Radio.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/UICircleWipe.h"
#include "ui/widgets/UIClickPassHandler.h"
#include "ui/widgets/UIGuideMask.h"

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Ref;
using dm::engine::ui::PanelReader;

namespace
{

// Reads the keys shared by ButtonRe and ButtonZoomRe, so a key added here works for both.
void ReadButtonRe(PanelReader& r, ButtonRe& b)
{
    r.Bool("interactable", b.interactable);
    // Asked for first so that a panel without the key keeps the sound the button already has.
    if (r.Has("clickAudio"))
    {
        b.clickAudio = r.String("clickAudio");
    }
    r.Bool("longPress", b.enableLongPress);
    r.Number("pressDuration", b.pressDurationTime);
    r.Number("pressInterval", b.pressInterval);
    // "gray": the disabled look (gray image, no clicks, gray label and outline).
    bool gray = false;
    r.Bool("gray", gray);
    if (!gray)
    {
        return;
    }
    // Set after the "interactable" key is read, so "gray" wins when a panel gives both.
    b.interactable = false;
    Ref<ButtonRe> ref(&b);
    // Put off because the image and the labels it looks up may not be there yet while the button
    // itself is being read.
    r.Defer(
        [ref]
        {
            ButtonRe* button = ref.Get();
            if (button == nullptr)
            {
                return;
            }
            // The content's gray material when it is loaded, else one drawn by the same shader.
            static const auto fallback =
                std::make_shared<dm::engine::render::Material>("UI/UIGray", "UI/UIGray");
            // The fallback above is a static local, made when the first gray button gets here and
            // then shared by the later ones.
            if (auto* image = button->GetGameObject().GetComponent<dm::engine::ui::Image>())
            {
                // Looked up when the callback runs, not when the panel is read, so a material
                // loaded in between is used.
                const auto& loaded = Quillmere::Tool::GraphicsUtil::uiImageGrayMat;
                image->material = loaded ? loaded : fallback;
                // Turning off clicks in the component is not enough to take the image out of
                // raycasts; this lets a hit go to what lies behind it.
                image->raycastTarget = false;
            }
            // Looks at direct children only: a label nested one level deeper keeps its normal
            // colour.
            for (auto* child : button->GetTransform().Children())
            {
                if (auto* label = child->GetGameObject().GetComponent<TextRe>())
                {
                    Quillmere::Tool::GraphicsUtil::SetBtnTextColor(
                        Quillmere::Tool::BtnType::BtnOK, true, label,
                        child->GetGameObject().GetComponent<Quillmere::UI::TextOutline>());
                }
            }
        });
}

// Starts at the object itself and goes up, so the nearest canvas wins; null when there is none up
// to the root, as for a panel not yet placed under a window.
dm::engine::ui::Canvas* CanvasAbove(GameObject& go)
{
    for (auto* t = &go.GetTransform(); t != nullptr; t = t->Parent())
    {
        if (auto* c = t->GetGameObject().GetComponent<dm::engine::ui::Canvas>())
        {
            return c;
        }
    }
    return nullptr;
}

// Fills one RectTransform field of a component from a link. The field is named by a member
// pointer, so one helper serves several fields, and the owner is held by Ref because the callback
// can run after it is gone. The linked object is given a RectTransform if it has none, so the
// field is not left null by a plain object.
template <class T>
void LinkRect(PanelReader& r, const char* key, Ref<T> owner, Ref<dm::engine::ui::RectTransform> T::*field)
{
    r.Link(key,
           [owner, field](GameObject& g)
           {
               if (T* o = owner.Get())
               {
                   o->*field = &g.GetOrAddComponent<dm::engine::ui::RectTransform>();
               }
           });
}

// Turns a flat number list into points, taking two numbers at a time: [10, 20, 30, 40] gives (10,
// 20) and (30, 40). A missing key is no error and leaves the points as they are. A list that can't
// be read or has an odd count, such as [10, 20, 30], is reported and also leaves them untouched,
// since the old points are cleared after the check.
void ReadPoints(PanelReader& r, const char* key, std::vector<dm::engine::render::Vector2>& out)
{
    std::vector<float> flat;
    if (!r.Has(key))
    {
        return;
    }
    if (!r.Numbers(key, flat) || flat.size() % 2 != 0)
    {
        r.Error(std::string(key) + ": expected [x0, y0, x1, y1, ...]");
        return;
    }
    out.clear();
    for (std::size_t i = 0; i < flat.size(); i += 2)
    {
        out.push_back({flat[i], flat[i + 1]});
    }
}

}  // namespace

// The names registered here are what panel data refers to, so renaming one breaks the panels that
// use it. The reader functions capture nothing, which lets the registry keep them after this call.
// Inside a reader, locals that a later callback needs are captured by value, because the reader
// has returned by the time a deferred callback runs.
void RegisterWidgets(dm::engine::ui::WidgetRegistry& registry)
{
    // The dialogs' opening clips: the lobby's panels give them, and a preview builds those panels too.
    ILClipPlayer::RegisterWidget(registry);
    registry.Register("ButtonRe",
                      [](PanelReader& r) { ReadButtonRe(r, r.Object().AddComponent<ButtonRe>()); });
    registry.Register("ButtonZoomRe",
                      [](PanelReader& r)
                      {
                          auto& b = r.Object().AddComponent<ButtonZoomRe>();
                          // The common button keys come first, so "gray" and the click sound work
                          // on a zooming button as well; the scale and its two times are added on
                          // top.
                          ReadButtonRe(r, b);
                          r.Number("scale", b.scaleMultiple);
                          r.Number("downTime", b.downTimer);
                          r.Number("upTime", b.upTimer);
                      });
    // Does not go through ReadButtonRe: the long press and "gray" keys have no effect here, and
    // the sound comes from "clip" instead of "clickAudio".
    registry.Register("ButtonReBefore",
                      [](PanelReader& r)
                      {
                          auto& b = r.Object().AddComponent<ButtonReBefore>();
                          r.Bool("interactable", b.interactable);
                          if (r.Has("clip"))
                          {
                              b.clickAudioPath = r.String("clip");
                          }
                      });
    registry.Register("ButtonEventSender",
                      [](PanelReader& r)
                      {
                          auto& s = r.Object().AddComponent<ButtonEventSender>();
                          // The prefix is replaced only when given, so the component's own default
                          // stands otherwise; the event name is assigned in either case.
                          if (r.Has("prefix"))
                          {
                              s.prefix = r.String("prefix");
                          }
                          s.eventName = r.String("event");
                      });
    registry.Register("UIGuideMask",
                      [](PanelReader& r)
                      {
                          auto& mask = r.Object().AddComponent<UIGuideMask>();
                          Ref<UIGuideMask> ref(&mask);
                          LinkRect(r, "outline", ref, &UIGuideMask::mask_outline);
                          LinkRect(r, "outlineCircle", ref, &UIGuideMask::mask_outline_circle);
                          r.Number("shrink", mask.shrinkV);
                          bool circle = false;
                          // Also decides whether the mask follows its target. Following places the
                          // hole with animation off, so a mask that did both would lose its
                          // shrinking at the first measurement.
                          bool animate = false;
                          r.Bool("circle", circle);
                          r.Bool("animate", animate);
                          // Shown round its target once the panel stands, as the guide would show it.
                          mask.followTarget = !animate;
                          r.Link("target",
                                 [ref, circle, animate](GameObject& g)
                                 {
                                     if (UIGuideMask* m = ref.Get())
                                     {
                                         // Init has to come first: it makes the materials, and
                                         // without them SetTarget would leave the image unchanged.
                                         // The canvas may still be null here, in which case the
                                         // mask's Update finds it later and places the hole again.
                                         m->Init(CanvasAbove(m->GetGameObject()));
                                         m->SetTarget(&g.GetOrAddComponent<dm::engine::ui::RectTransform>(),
                                                      animate, circle);
                                     }
                                 });
                          // Starts below zero to tell a missing key from a given 0, which is a
                          // valid value and makes the layer fully transparent.
                          float alpha = -1.0f;
                          r.Number("alpha", alpha);
                          if (alpha >= 0.0f)
                          {
                              // Has to run after Init, which finds the image and sets its alpha to
                              // 0.55; written earlier, the panel's value would be lost. In a panel
                              // without a target link Init is not called from here, the image
                              // stays null and the key does nothing.
                              r.Defer(
                                  [ref, alpha]
                                  {
                                      if (UIGuideMask* m = ref.Get();
                                          m != nullptr && m->img_guideMask() != nullptr)
                                      {
                                          m->img_guideMask()->color.a = alpha;
                                      }
                                  });
                          }
                      });
    registry.Register("UIClickPassHandler",
                      [](PanelReader& r)
                      {
                          auto& pass = r.Object().AddComponent<UIClickPassHandler>();
                          // The number is a GuideShowType: 1 lets a click through to the target
                          // alone, 5 to the first thing hit. Left at 0, clicks are taken and
                          // passed to nothing. For a target inside a joystick the type plays no
                          // part, as clicks are ignored there.
                          int type = 0;
                          r.Number("type", type);
                          Ref<UIClickPassHandler> ref(&pass);
                          r.Link("target",
                                 [ref, type](GameObject& g)
                                 {
                                     if (UIClickPassHandler* p = ref.Get())
                                     {
                                         // No callback is given, so DoTriggerAction skips the
                                         // report and just delivers the event.
                                         p->SetTarget(&g.GetOrAddComponent<dm::engine::ui::RectTransform>(),
                                                      {}, type);
                                     }
                                 });
                      });
    registry.Register("UICircleWipe",
                      [](PanelReader& r)
                      {
                          auto& wipe = r.Object().AddComponent<UICircleWipe>();
                          r.Number("inTime", wipe.wipeInTime);
                          r.Number("outTime", wipe.wipeOutTime);
                          r.Bool("changeColor", wipe.changeColor);
                          r.ColorValue("startColor", wipe.startColor);
                          r.ColorValue("endColor", wipe.endColor);
                          float progress = 0.0f;
                          r.Number("progress", progress);
                          dm::engine::render::Vector2 focus{};
                          // Stored only when the key is there, so canvasFocus stays empty
                          // otherwise; a given focus of (0, 0) is therefore different from none.
                          if (r.Vec2("focus", focus))
                          {
                              wipe.canvasFocus = focus;
                          }
                          Ref<UICircleWipe> ref(&wipe);
                          // The progress goes through SetProgress later on instead of straight
                          // into the field, by which time the colours and the focus above have
                          // been read.
                          r.Defer(
                              [ref, progress]
                              {
                                  if (UICircleWipe* w = ref.Get())
                                  {
                                      w->SetProgress(progress);
                                  }
                              });
                      });
    registry.Register("RadioColor",
                      [](PanelReader& r)
                      {
                          auto& radio = r.Object().AddComponent<RadioColor>();
                          // Colours, then index, then the call: Radio chooses by the index, so
                          // both must be in place before it runs. No linked object is awaited, so
                          // the choice is made at once.
                          r.Colors("colors", radio.colors);
                          r.Number("index", radio.radioIndex);
                          radio.Radio(radio.radioIndex);
                      });
    registry.Register("RadioGameObject",
                      [](PanelReader& r)
                      {
                          auto& radio = r.Object().AddComponent<RadioGameObject>();
                          r.Number("index", radio.radioIndex);
                          std::vector<std::string> paths;
                          if (r.Strings("objects", paths))
                          {
                              // One empty slot per path is made up front, so each object lands at
                              // the position of its path whatever order the links arrive in. With
                              // three paths and the second not found, slots 0 and 2 are filled and
                              // slot 1 stays empty, and the index still means the same object.
                              radio.gameObjects.assign(paths.size(), {});
                          }
                          Ref<RadioGameObject> ref(&radio);
                          for (std::size_t i = 0; i < paths.size(); ++i)
                          {
                              r.LinkPath(paths[i], "objects",
                                         [ref, i](GameObject& g)
                                         {
                                             // Checked against the current size, because the list
                                             // may have been changed after the links were set up.
                                             if (ref && i < ref->gameObjects.size())
                                             {
                                                 ref->gameObjects[i] = &g;
                                             }
                                         });
                          }
                          // The first choice waits until the links have had their chance to fill
                          // the slots; made right here, it would find them empty. The index is
                          // read from the component at that moment, so a change made in between
                          // counts.
                          r.Defer(
                              [ref]
                              {
                                  if (ref)
                                  {
                                      ref->Radio(ref->radioIndex);
                                  }
                              });
                      });
    registry.Register("RadioRectTransform",
                      [](PanelReader& r)
                      {
                          auto& radio = r.Object().AddComponent<RadioRectTransform>();
                          r.Bool("useAnchorPos", radio.useAnchorPos);
                          r.Bool("useSizeDelta", radio.useSizeDelta);
                          r.Bool("useOffset", radio.useOffset);
                          // The four lists are separate, and a malformed one is reported without
                          // stopping the others. Position i of a list belongs to index i, so lists
                          // in use should be equally long. They are read before the Radio call
                          // below, which applies the starting index.
                          ReadPoints(r, "positions", radio.anchorPosition);
                          ReadPoints(r, "sizes", radio.sizeDelta);
                          ReadPoints(r, "offsetMin", radio.offsetMin);
                          ReadPoints(r, "offsetMax", radio.offsetMax);
                          r.Number("index", radio.radioIndex);
                          radio.Radio(radio.radioIndex);
                      });
    registry.Register("RadioGroup",
                      [](PanelReader& r)
                      {
                          auto& radio = r.Object().AddComponent<RadioGroup>();
                          r.Number("index", radio.radioIndex);
                          std::vector<std::string> paths;
                          if (r.Strings("members", paths))
                          {
                              // Sized like the object list of RadioGameObject, so that a member's
                              // place in the panel's list is its place in the group.
                              radio.radios.assign(paths.size(), {});
                          }
                          Ref<RadioGroup> ref(&radio);
                          for (std::size_t i = 0; i < paths.size(); ++i)
                          {
                              r.LinkPath(paths[i], "members",
                                         [ref, i](GameObject& g)
                                         {
                                             if (ref && i < ref->radios.size())
                                             {
                                                 // Looked up by the base type, so a group can mix
                                                 // different kinds of radio. An object without one
                                                 // leaves its slot null.
                                                 ref->radios[i] = g.GetComponent<RadioBase>();
                                             }
                                         });
                          }
                          // Deferred for the same reason as above: the group passes its index on
                          // to members that are linked after this reader returns.
                          r.Defer(
                              [ref]
                              {
                                  if (ref)
                                  {
                                      ref->Radio(ref->radioIndex);
                                  }
                              });
                      });
    registry.Register("DragButton",
                      [](PanelReader& r)
                      {
                          auto& drag = r.Object().AddComponent<DragButton>();
                          Ref<DragButton> ref(&drag);
                          // The model is another object of the panel, so its transform is handed
                          // over when the link is resolved; without the link SetTransf is not
                          // called from here.
                          r.Link("model",
                                 [ref](GameObject& g)
                                 {
                                     if (ref)
                                     {
                                         ref->SetTransf(&g.GetTransform());
                                     }
                                 });
                      });
    registry.Register("RotationUI",
                      [](PanelReader& r)
                      {
                          auto& spin = r.Object().AddComponent<Quillmere::Tool::RotationUI>();
                          r.Number("speed", spin.rotateSpeed);
                      });
    // Takes no keys: adding the component is the whole setup, as with IgnoreParentRotation and
    // DirectionArrow below.
    registry.Register("SafeAreaRect", [](PanelReader& r) { r.Object().AddComponent<SafeAreaRect>(); });
    registry.Register("IgnoreParentRotation",
                      [](PanelReader& r) { r.Object().AddComponent<IgnoreParentRotation>(); });
    registry.Register("Blink",
                      [](PanelReader& r)
                      {
                          auto& blink = r.Object().AddComponent<Blink>();
                          // The switch and the rate are read separately, so a panel can give a
                          // rate to a widget that starts out not blinking.
                          r.Bool("blinking", blink.isBlinking);
                          r.Number("rate", blink.blinkRate);
                      });
    registry.Register("DirectionArrow", [](PanelReader& r) { r.Object().AddComponent<DirectionArrow>(); });
}

}  // namespace Quillmere::UI
