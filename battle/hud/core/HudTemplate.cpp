/*
 * Builds copies of template nodes from factories stored on the node that holds the template.
 * Register fills those factories while a panel is read, and Copy later finds them through the
 * original's parent and name, so a template must stay under its holder and keep its name to be
 * found.
 */
#include "battle/hud/core/HudTemplate.h"

#include "engine/ui/WidgetRegistry.h"

#include "core/log/BDebug.h"
#include "core/util/MonoUtils.h"

using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;

GameObject* HudTemplate::Copy(const GameObject& original, Transform& parent)
{
    if (Transform* holder = original.GetTransform().Parent())
    {
        if (auto* templates = holder->GetGameObject().GetComponent<HudTemplate>())
        {
            const auto it = templates->factories.find(original.Name());
            // The second check matters because calling an empty std::function throws.
            if (it != templates->factories.end() && it->second)
            {
                return it->second(parent);
            }
        }
    }
    GameObject* copy = MonoUtils::InstantiateGameObject(original);
    if (copy == nullptr)
    {
        BDebug::LogError("HudTemplate: no template factory for \"" + original.Name() + "\"");
        return nullptr;
    }
    copy->GetTransform().SetParent(&parent, false);
    return copy;
}

void HudTemplate::Register(dm::engine::ui::WidgetRegistry& registry)
{
    registry.Register("HudTemplate",
                      [](dm::engine::ui::PanelReader& r)
                      {
                          auto& holder = r.Object().GetOrAddComponent<HudTemplate>();
                          std::vector<std::string> names;
                          // Without a list the component stays with no factories, so Copy falls
                          // through to the plain copy.
                          if (!r.Strings("templates", names))
                          {
                              return;
                          }
                          for (const std::string& name : names)
                          {
                              HudTemplate::Factory make = r.ChildFactory(name);
                              if (!make)
                              {
                                  // A wrong name is reported and skipped, and the remaining
                                  // templates still get their factories.
                                  r.Error("templates: no child node \"" + name + "\"");
                                  continue;
                              }
                              holder.factories[name] = std::move(make);
                          }
                      });
}
