#pragma once

#include "core/pools/ILSingleton.h"
#include "core/pools/ResourceGCManager.h"
#include "core/pools/ShortTypeName.h"

#include <memory>

namespace Quillmere::Core
{

/// Base of the lobby feature systems. `Init` registers the system's `Destroy` with the module
/// registry under its class name, so one `ResourceGCManager::ClearAllModules` cleans every system; the
/// instance itself stays and the next `Init` registers it again. Main thread only.
template <typename T>
class ILModuleSystem : public ILSingleton<T>
{
public:
    virtual void Init()
    {
        // The registry may outlive a released instance: hold it weakly when it is the singleton.
        if (ILSingleton<T>::_instance.get() == this)
        {
            std::weak_ptr<T> self = ILSingleton<T>::_instance;
            ResourceGCManager::RegisterModule(ShortTypeName<T>(),
                                              [self]
                                              {
                                                  if (auto system = self.lock())
                                                  {
                                                      static_cast<ILModuleSystem<T>&>(*system).Destroy();
                                                  }
                                              });
            return;
        }
        ResourceGCManager::RegisterModule(ShortTypeName<T>(), [this] { Destroy(); });
    }
    virtual void Destroy() {}

protected:
    void InternalRelease() override {}
};

}  // namespace Quillmere::Core
