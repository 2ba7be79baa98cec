#include "ui/render/FadeWidgets.h"

#include "engine/loop/Ease.h"
#include "engine/scene/GameObject.h"

#include "ui/render/Fade.h"
#include "ui/render/FadeGroup.h"
#include "ui/render/PanelAnimation.h"

namespace Quillmere::UI
{

using dm::engine::ui::PanelReader;

namespace
{

void ReadEase(PanelReader& r, const char* key, dm::engine::loop::Ease& ease)
{
    const std::string name = r.String(key);
    if (name.empty())
    {
        return;
    }
    if (auto e = dm::engine::loop::EaseFromName(name))
    {
        ease = *e;
    }
    else
    {
        r.Error(std::string(key) + ": no ease \"" + name + "\"");
    }
}

void ReadFade(PanelReader& r, Fade& f)
{
    r.Bool("enableFadeIn", f.enableFadeIn);
    r.Bool("onEnableFadeIn", f.onEnableFadeIn);
    r.Bool("fadeInReset", f.fadeInReset);
    r.Number("fadeInDelay", f.fadeInDelay);
    r.Number("fadeInDuration", f.fadeInDuration);
    ReadEase(r, "fadeInMethod", f.fadeInMethod);
    r.Bool("enableFadeOut", f.enableFadeOut);
    r.Bool("outSetInactive", f.outSetInactive);
    r.Bool("fadeOutReset", f.fadeOutReset);
    r.Number("fadeOutDelay", f.fadeOutDelay);
    r.Number("fadeOutDuration", f.fadeOutDuration);
    ReadEase(r, "fadeOutMethod", f.fadeOutMethod);
    r.Bool("autoFadeOut", f.autoFadeOut);
    // "play": "in" or "out" starts that fade once the panel stands.
    const std::string play = r.String("play");
    if (play == "in" || play == "out")
    {
        dm::engine::scene::Ref<Fade> ref(&f);
        r.Defer(
            [ref, in = play == "in"]
            {
                if (Fade* fade = ref.Get())
                {
                    in ? fade->FadeIn() : fade->FadeOut();
                }
            });
    }
    else if (!play.empty())
    {
        r.Error("play: expected \"in\" or \"out\"");
    }
}

template <class T>
void ReadVector2Fade(PanelReader& r)
{
    auto& f = r.Object().AddComponent<T>();
    ReadFade(r, f);
    r.Vec2("from", f.from);
    r.Vec2("to", f.to);
}

}  // namespace

void RegisterFadeWidgets(dm::engine::ui::WidgetRegistry& registry)
{
    registry.Register("FadeAlpha",
                      [](PanelReader& r)
                      {
                          auto& f = r.Object().AddComponent<FadeAlpha>();
                          ReadFade(r, f);
                          r.Number("from", f.from);
                          r.Number("to", f.to);
                      });
    registry.Register("FadeColor",
                      [](PanelReader& r)
                      {
                          auto& f = r.Object().AddComponent<FadeColor>();
                          ReadFade(r, f);
                          r.ColorValue("from", f.from);
                          r.ColorValue("to", f.to);
                      });
    registry.Register("FadePosition", &ReadVector2Fade<FadePosition>);
    registry.Register("FadeSize", &ReadVector2Fade<FadeSize>);
    registry.Register("FadeScale",
                      [](PanelReader& r)
                      {
                          auto& f = r.Object().AddComponent<FadeScale>();
                          ReadFade(r, f);
                          std::vector<float> v;
                          if (r.Has("from") && r.Numbers("from", v) && v.size() == 3)
                          {
                              f.from = {v[0], v[1], v[2]};
                          }
                          if (r.Has("to") && r.Numbers("to", v) && v.size() == 3)
                          {
                              f.to = {v[0], v[1], v[2]};
                          }
                      });
    registry.Register("Animation",
                      [](PanelReader& r)
                      {
                          auto& a = r.Object().AddComponent<PanelAnimation>();
                          r.Bool("loop", a.loop);
                          std::vector<float> flat;
                          r.Numbers("keys", flat);
                          if (flat.size() % 3 != 0)
                          {
                              r.Error("keys: expected [time, scale, alpha] triples");
                              return;
                          }
                          for (std::size_t i = 0; i < flat.size(); i += 3)
                          {
                              if (flat[i] < 0.0f || (!a.keys.empty() && flat[i] < a.keys.back().time))
                              {
                                  r.Error("keys: times must rise from 0");
                                  a.keys.clear();
                                  return;
                              }
                              a.keys.push_back({flat[i], flat[i + 1], flat[i + 2]});
                          }
                          bool play = false;
                          r.Bool("play", play);
                          if (play)
                          {
                              dm::engine::scene::Ref<PanelAnimation> ref(&a);
                              r.Defer(
                                  [ref]
                                  {
                                      if (PanelAnimation* anim = ref.Get())
                                      {
                                          anim->Play();
                                      }
                                  });
                          }
                      });
    registry.Register("FadeGroup",
                      [](PanelReader& r)
                      {
                          auto& g = r.Object().AddComponent<FadeGroup>();
                          r.Bool("alwaysFindFades", g.alwaysFindFades);
                          r.Bool("onStartFindFades", g.onStartFindFades);
                      });
}

}  // namespace Quillmere::UI
