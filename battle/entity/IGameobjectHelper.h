#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/Component.h"
#include "battle/entity/IGameobject.h"

#include <algorithm>
#include <concepts>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace GamePlay
{

/// The component registry of an owner: one component per exact type in the map, the order of
/// addition in the list. Steps walk the list backwards, so the last added runs first.
class IGameobjectHelper
{
public:
    IGameobjectHelper() = delete;

    /// The component already stored under cp's run-time type (null when that one is not a Component;
    /// cp is then left alone), or cp initialised with igo and registered. Walked in every step: its
    /// class is not known here.
    static std::shared_ptr<Component> AddBComp(IGameobject& igo, std::shared_ptr<Component> cp);

    /// As above; a cp registered whose run-time class is exactly T is passed over by the walks T does
    /// nothing in, like one AddBComp<T> makes (a subclass of T may declare steps the judge cannot see).
    template <std::derived_from<Component> T>
    static std::shared_ptr<Component> AddBComp(IGameobject& igo, std::shared_ptr<T> cp)
    {
        std::shared_ptr<Component> stored = AddBComp(igo, std::shared_ptr<Component>(cp));
        if (stored != nullptr && stored == cp)
        {
            const Component& ref = *cp;
            if (typeid(ref) == typeid(T))
            {
                cp->walkSteps(ComponentSteps::Of<T>());
            }
        }
        return stored;
    }

    /// A new T, judged for the walks (ComponentSteps), not yet registered anywhere.
    template <typename T>
    static std::shared_ptr<T> Make()
    {
        auto cp = std::make_shared<T>();
        cp->walkSteps(ComponentSteps::Of<T>());
        return cp;
    }

    template <typename T>
    static std::shared_ptr<T> AddBComp(IGameobject& igo)
    {
        if (auto present = GetBComp<T>(igo))
        {
            return present;
        }
        auto cp = Make<T>();
        cp->Init(&igo);
        igo.comps()[std::type_index(typeid(T))] = cp;
        igo.compList().push_back(cp);
        igo.Listed(*cp);
        return cp;
    }

    template <typename T>
    static std::shared_ptr<T> GetBComp(IGameobject& igo)
    {
        auto& map = igo.comps();
        auto it = map.find(std::type_index(typeid(T)));
        return it == map.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }

    /// Unregisters without disabling or disposing.
    template <typename T>
    static void RemoveBComp(IGameobject& igo)
    {
        auto cp = GetBComp<T>(igo);
        if (!cp)
        {
            return;
        }
        igo.comps().erase(std::type_index(typeid(T)));
        auto& list = igo.compList();
        auto it = std::find(list.begin(), list.end(), cp);
        if (it != list.end())
        {
            list.erase(it);
        }
    }

    /// Backwards; the walk ends when a step removed components down to its position. A component whose
    /// class does nothing in that step (IComponent::walkSteps) is passed over.
    static void SimulateComps(IGameobject& igo, dm::engine::fixmath::Fixed dt);
    static void UpdateComps(IGameobject& igo, dm::engine::fixmath::Fixed dt);
    /// Disposes the components present at the start, last to first, each once; then clears both.
    static void DisposeComps(IGameobject& igo);
};

}  // namespace GamePlay
