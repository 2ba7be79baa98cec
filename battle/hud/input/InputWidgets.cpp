/*
 * Registers the builders that turn a panel description into the three joystick components. Each
 * builder adds its component to the object being read, runs the shared ReadJoystick, and then
 * reads the keys that only its own kind has. Touch setup is handed to the reader as a deferred
 * step, because it works on the linked handle and background.
 */
#include "battle/hud/input/InputWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/WidgetRegistry.h"

#include "battle/hud/core/HudPanelLinks.h"
#include "battle/hud/input/Joystick.h"

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Ref;
using dm::engine::ui::PanelReader;
using dm::engine::ui::RectTransform;

namespace
{

// "maxRadius", "axis" ("both", "horizontal", "vertical"), "dynamic", and the "handle" and "background"
// paths (by default "BackGround/Handle" and "BackGround").
void ReadJoystick(PanelReader& r, Joystick& j)
{
    r.Number("maxRadius", j.maxRadius);
    if (r.Has("axis"))
    {
        const std::string axis = r.String("axis");
        if (axis == "both")
        {
            // All bits of -1 are set, so the joystick's tests for Horizontal (1) and Vertical (2)
            // both pass.
            j.activatedAxis = -1;
        }
        else if (axis == "horizontal")
        {
            j.activatedAxis = Joystick::Horizontal;
        }
        else if (axis == "vertical")
        {
            j.activatedAxis = Joystick::Vertical;
        }
        else
        {
            // An unknown word is reported and leaves activatedAxis as it was.
            r.Error("axis: expected \"both\", \"horizontal\" or \"vertical\", got \"" + axis + "\"");
        }
    }
    r.Bool("dynamic", j.dynamic);
    LinkPart(r, "handle", j, &Joystick::handle);
    LinkPart(r, "background", j, &Joystick::backGround);
    Ref<Joystick> ref(&j);
    // Which parts take touches follows the mode once the parts are known.
    r.Defer(
        [ref]
        {
            // The step runs later than this function, so it goes through a Ref and does nothing if
            // the joystick is gone by then.
            if (Joystick* stick = ref.Get())
            {
                stick->ConfigJoystick();
            }
        });
}

}  // namespace

void RegisterInputWidgets(dm::engine::ui::WidgetRegistry& registry)
{
    registry.Register("Joystick",
                      [](PanelReader& r) { ReadJoystick(r, r.Object().AddComponent<Joystick>()); });
    registry.Register("FireJoystick",
                      [](PanelReader& r)
                      {
                          auto& j = r.Object().AddComponent<FireJoystick>();
                          ReadJoystick(r, j);
                          // The panel key and the field are spelled differently; panels must use
                          // "insideRadius".
                          r.Number("insideRadius", j.insideRodius);
                      });
    registry.Register("UltimateJoystick",
                      [](PanelReader& r)
                      {
                          auto& j = r.Object().AddComponent<UltimateJoystick>();
                          ReadJoystick(r, j);
                          LinkPart(r, "fill", j, &UltimateJoystick::sp_fill);
                          LinkPart(r, "point", j, &UltimateJoystick::point);
                      });
}

}  // namespace Quillmere::UI
