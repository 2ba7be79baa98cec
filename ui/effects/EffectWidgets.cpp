/*
 * Registers the reader that builds a ParticlePlayData component from a panel entry. It reads the
 * duration, the loop flag and two parallel lists, child paths and their delays, then asks for each
 * path to be linked into the slot of the same index. Resetting the component is deferred, because
 * it hides the delayed objects through those slots.
 */
#include "ui/effects/EffectWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/PanelLoader.h"

#include "ui/effects/ParticlePlayData.h"

namespace Quillmere::UI
{

void RegisterEffectWidgets(dm::engine::ui::WidgetRegistry& registry)
{
    registry.Register("ParticlePlayData",
                      [](dm::engine::ui::PanelReader& r)
                      {
                          auto& play = r.Object().AddComponent<Quillmere::Tool::ParticlePlayData>();
                          r.Number("timeMax", play.time_max);
                          r.Bool("loop", play.loop);
                          std::vector<std::string> paths;
                          std::vector<float> delays;
                          r.Strings("delayedObjects", paths);
                          r.Numbers("delays", delays);
                          // Entries pair up by index, so unequal lists are reported and neither
                          // delays nor objects are set.
                          if (paths.size() != delays.size())
                          {
                              r.Error("delays: expected one delay per entry of delayedObjects");
                              return;
                          }
                          play.delays = delays;
                          // The slots exist before any link is requested, so each callback can
                          // fill its own by index.
                          play.gos.assign(paths.size(), {});
                          dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> ref(&play);
                          for (std::size_t i = 0; i < paths.size(); ++i)
                          {
                              r.LinkPath(paths[i], "delayedObjects",
                                         [ref, i](dm::engine::scene::GameObject& g)
                                         {
                                             // The callback holds a Ref and checks it and the
                                             // index, since the component or its list may have
                                             // changed by then.
                                             if (ref && i < ref->gos.size())
                                             {
                                                 ref->gos[i] = &g;
                                             }
                                         });
                          }
                          r.Defer(
                              [ref]
                              {
                                  if (ref)
                                  {
                                      ref->ReSet();
                                  }
                              });
                      });
}

}  // namespace Quillmere::UI
