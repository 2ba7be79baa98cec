/*
 * Pairs widget names with readers that build the label and number parts of a panel node. A reader
 * adds its component to the node and copies the node's settings into it straight away; work that
 * needs the finished panel, such as parsing links, starting a count or filling a list, goes to
 * Defer. Deferred lambdas hold copied values and a Ref and test the Ref before use, since the
 * component may be gone by the time they run. TextLinks and TextExplain add nothing of their own:
 * they look up a TextRe already on the node and work on that.
 */
#include "ui/text/TextWidgets.h"

#include "engine/loop/Routine.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PanelLoader.h"

#include "core/util/MonoUtils.h"

#include "ui/text/ContentGroup.h"
#include "ui/text/GraphicsUtil.h"
#include "ui/text/ILTextImpose.h"
#include "ui/text/ImageNumber.h"
#include "ui/text/ImageRe.h"
#include "ui/text/TextExplain.h"
#include "ui/text/TextOutline.h"
#include "ui/text/TextRe.h"
#include "ui/text/TextUnderline.h"
#include "ui/text/UINumberJump.h"
#include "ui/text/UiTerms.h"

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Ref;
using dm::engine::ui::PanelReader;

namespace
{

// Walks from the node itself up to the root, so a canvas on the label's own node counts as well as
// one on a parent. A node not yet attached under a canvas gives false.
bool UnderACanvas(GameObject& go)
{
    for (auto* t = &go.GetTransform(); t != nullptr; t = t->Parent())
    {
        if (t->GetGameObject().GetComponent<dm::engine::ui::Canvas>() != nullptr)
        {
            return true;
        }
    }
    return false;
}

// The links are laid out in the label's canvas, and a window's panel is built before it is placed under
// its window's canvas: the text is parsed once the label is under one (a few frames at most).
dm::engine::loop::Routine ParseLinksOncePlaced(Ref<TextRe> label, std::string key)
{
    // The canvas is looked for at most 30 times, once per frame. If none has turned up by then,
    // the routine ends without parsing and the label keeps the text it had.
    constexpr int kFrames = 30;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // The label is fetched again on each pass because it may be destroyed while the routine
        // waits. A pointer kept across the co_await could dangle, whereas the Ref gives null and
        // the routine ends.
        TextRe* l = label.Get();
        if (l == nullptr)
        {
            co_return;
        }
        if (UnderACanvas(l->GetGameObject()))
        {
            // With no key the label's text is read now, not when the wait began, so a text set in
            // the meantime is the one parsed. With a key the translation is also taken at this
            // moment. The empty callback means the links have nothing to call when clicked.
            Quillmere::Tool::TextUnderline::TryParseUnderline(
                l, key.empty() ? l->text : UiTerms::Translate(key), {});
            co_return;
        }
        co_await dm::engine::loop::WaitFrame();
    }
}

// The text-outline material: the content's when it is loaded, else one drawn by the same shader.
std::shared_ptr<dm::engine::render::Material> OutlineMaterial()
{
    // The loaded material is looked for on each call and the fallback is never stored in its
    // place, so outlines built after the content has loaded get the content's material even if
    // earlier ones took the fallback.
    if (Quillmere::Tool::GraphicsUtil::uiTextOutlineMat)
    {
        return Quillmere::Tool::GraphicsUtil::uiTextOutlineMat;
    }
    // Created on the first call that needs it and then shared: graphics that fall back all point
    // at this one material, so a change to it shows on each of them.
    static const auto fallback =
        std::make_shared<dm::engine::render::Material>("UI/TextOutlineMat", "UI/TextOutline");
    return fallback;
}

// Reads the common text settings first, because they may fill label.term, which serves as the key
// when the node gives none. A node with only a term "OK" ends with localizeKey "OK", an empty term
// and needLocalize true. With neither key nor term, needLocalize is false and the text stays as
// written.
void ReadTextRe(PanelReader& r)
{
    auto& label = r.Object().AddComponent<TextRe>();
    dm::engine::ui::ReadTextSettings(r, label);
    // The label translates its own key; the toolkit's term is not used.
    std::string key = r.String("key");
    if (key.empty())
    {
        key = label.term;
    }
    label.term.clear();
    r.Bool("isImgText", label.isImgText);
    r.Bool("bestFitCN", label.bestFitCN);
    r.Number("spriteYOffset", label.spriteYOffset);
    if (!key.empty())
    {
        // A key the language's table lacks shows itself; say so once, here.
        if (const auto* terms = UiTerms::Get(); terms != nullptr && !terms->HasTerm(key))
        {
            r.Error("key \"" + key + "\" is not a term of \"" + terms->Language() + "\"; the key shows");
        }
        label.localizeKey = key;
        label.needLocalize = true;
        // An empty label gets the key as its text before translation, while a text written in the
        // panel is left for DoLocalize to deal with.
        if (label.text.empty())
        {
            label.text = key;
        }
        // Must come after localizeKey and needLocalize are set, since these hold what the label is
        // to translate.
        label.DoLocalize();
    }
    else
    {
        label.needLocalize = false;
    }
}

}  // namespace

// Readers for TextOutline, TextLinks and TextExplain look up other components with GetComponent
// while they run, so those components must already be on the node by then.
void RegisterTextWidgets(dm::engine::ui::WidgetRegistry& registry)
{
    registry.Register("TextRe", &ReadTextRe);
    registry.Register("ImageRe", [](PanelReader& r)
                      { dm::engine::ui::ReadImageSettings(r, r.Object().AddComponent<ImageRe>()); });
    registry.Register("TextOutline",
                      [](PanelReader& r)
                      {
                          auto& outline = r.Object().AddComponent<TextOutline>();
                          r.ColorValue("color", outline.OutlineColor);
                          // The width is read into a local that starts at the component's current
                          // value, then handed to SetOutlineWidth after the slopes are set, so it
                          // goes through the setter and not straight into the field.
                          float width = outline.serioutlineWidth;
                          r.Number("width", width);
                          r.Number("slopeX", outline.slopeXK);
                          r.Number("slopeY", outline.slopeYK);
                          outline.SetOutlineWidth(width);
                          // Without the outline material the channels would draw nothing.
                          if (auto* graphic = r.Object().GetComponent<dm::engine::ui::Graphic>();
                              graphic != nullptr && !graphic->material)
                          {
                              graphic->material = OutlineMaterial();
                          }
                      });
    registry.Register("ImageNumber",
                      [](PanelReader& r)
                      {
                          auto& number = r.Object().AddComponent<ImageNumber>();
                          r.ColorValue("color", number.color);
                          const std::string format = r.String("format");
                          // An empty format leaves the component's own imageNameFormat in place.
                          if (!format.empty())
                          {
                              number.imageNameFormat = format;
                          }
                          r.Vec2("size", number.size);
                          const std::string align = r.String("align");
                          if (!align.empty())
                          {
                              // Maps "left" to 0, "center" to 1 and anything else to 2. A misspelt
                              // value such as "centre" is therefore reported below and still shown
                              // as "right" would be; an empty one keeps the component's alignment.
                              number.alignment = align == "left" ? 0 : align == "center" ? 1 : 2;
                              if (align != "left" && align != "center" && align != "right")
                              {
                                  r.Error("align: expected left, center or right");
                              }
                          }
                          r.Number("space", number.space);
                          r.Bool("bestfit", number.bestfit);
                          r.Number("zeroFill", number.zeroFill);
                          // Without a "value" the component is only configured and SetData is not
                          // called. With one, the number and icon are copied into the lambda,
                          // which must not touch the reader or these locals once this function has
                          // returned.
                          if (r.Has("value"))
                          {
                              int value = 0;
                              r.Number("value", value);
                              std::string icon = r.String("icon");
                              Ref<ImageNumber> ref(&number);
                              r.Defer(
                                  [ref, value, icon]
                                  {
                                      if (ref)
                                      {
                                          ref->SetData(value, icon);
                                      }
                                  });
                          }
                      });
    registry.Register("UINumberJump",
                      [](PanelReader& r)
                      {
                          auto& jump = r.Object().AddComponent<UINumberJump>();
                          r.Number("jumpTimes", jump.jumpTimes);
                          std::vector<float> range;
                          // A missing "jump" is no error and simply starts no count. One that
                          // cannot be read, or has other than two numbers, is reported and
                          // cleared, so a half-read range never reaches the code below.
                          if (r.Has("jump") && (!r.Numbers("jump", range) || range.size() != 2))
                          {
                              r.Error("jump: expected [start, end]");
                              range.clear();
                          }
                          if (range.size() == 2)
                          {
                              Ref<UINumberJump> ref(&jump);
                              // The fraction is dropped towards zero: a range of [0, 99.9] counts
                              // from 0 to 99.
                              const auto from = static_cast<int>(range[0]);
                              const auto to = static_cast<int>(range[1]);
                              std::string pre = r.String("prefix");
                              std::string suf = r.String("suffix");
                              r.Defer(
                                  [ref, from, to, pre, suf]
                                  {
                                      // A prefix or suffix that is a term shows translated.
                                      if (ref)
                                      {
                                          // The prefix and suffix are translated when the deferred
                                          // call runs, not when the panel is read, so they use the
                                          // tables and language in force at that moment. The count
                                          // keeps these strings until it ends.
                                          ref->Jump(from, to, UiTerms::LocalizedValue(pre),
                                                    UiTerms::LocalizedValue(suf));
                                      }
                                  });
                          }
                      });
    registry.Register("ContentGroup",
                      [](PanelReader& r)
                      {
                          auto& group = r.Object().AddComponent<ContentGroup>();
                          const std::string item = r.String("template");
                          // Without a template there is nothing to make items from, so the reader
                          // stops here and a "count" on the same node is not read.
                          if (item.empty())
                          {
                              return;
                          }
                          // The template is needed in two forms: a factory that makes new
                          // children, and below, a link to the template object itself. A name that
                          // matches no child gives an empty factory, which is reported before any
                          // link or list is set up.
                          group.instantiate = r.ChildFactory(item);
                          if (!group.instantiate)
                          {
                              r.Error("template: no child node \"" + item + "\" to make items from");
                              return;
                          }
                          Ref<ContentGroup> ref(&group);
                          r.Link("template",
                                 [ref](GameObject& g)
                                 {
                                     if (ref)
                                     {
                                         ref->m_objectTemplate = &g;
                                     }
                                 });
                          if (r.Has("count"))
                          {
                              int count = 0;
                              r.Number("count", count);
                              // The list is filled later because SetList may need
                              // m_objectTemplate, which the link above sets through its own
                              // callback.
                              r.Defer(
                                  [ref, count]
                                  {
                                      if (ref)
                                      {
                                          ref->SetList(count, {}, true);
                                      }
                                  });
                          }
                      });
    registry.Register("ILTextImpose", [](PanelReader& r) { r.Object().AddComponent<ILTextImpose>(); });
    // Tools applied to the label on the same node once the panel stands.
    registry.Register("TextLinks",
                      [](PanelReader& r)
                      {
                          const std::string key = r.String("key");
                          // Looked up while the node is being read, so the TextRe has to be there
                          // already; if it is not, the error is reported and nothing is deferred.
                          Ref<TextRe> label = r.Object().GetComponent<TextRe>();
                          if (!label)
                          {
                              r.Error("TextLinks: needs a TextRe on the same node");
                              return;
                          }
                          r.Defer(
                              [label, key]
                              {
                                  TextRe* l = label.Get();
                                  if (l == nullptr)
                                  {
                                      return;
                                  }
                                  // A label already under a canvas is parsed at once. Otherwise
                                  // the coroutine takes over and looks again each frame; it gets
                                  // its own copies of the Ref and key, as this lambda may be gone
                                  // before it finishes.
                                  if (UnderACanvas(l->GetGameObject()))
                                  {
                                      Quillmere::Tool::TextUnderline::TryParseUnderline(
                                          l, key.empty() ? l->text : UiTerms::Translate(key), {});
                                      return;
                                  }
                                  MonoUtils::StartMonoCoroutine(ParseLinksOncePlaced(label, key));
                              });
                      });
    registry.Register("TextExplain",
                      [](PanelReader& r)
                      {
                          Ref<TextRe> label = r.Object().GetComponent<TextRe>();
                          if (!label)
                          {
                              r.Error("TextExplain: needs a TextRe on the same node");
                              return;
                          }
                          r.Defer(
                              [label]
                              {
                                  // Works from the label's localizeKey as it stands when the
                                  // deferred call runs. A label with a plain text and no key is
                                  // left as it is.
                                  if (TextRe* l = label.Get(); l != nullptr && !l->localizeKey.empty())
                                  {
                                      Quillmere::Tool::TextExplain::MClearUpExplainModeWithCache(
                                          l, l->localizeKey);
                                  }
                              });
                      });
}

}  // namespace Quillmere::UI
