#pragma once

#include "lobby/base/unlock/ILocateTo.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Quillmere::Core
{

/// Go-to-module jumps: a jump to a locked module shows why it is locked, one to an unlocked module goes
/// to the feature system registered for its id. Main thread.
class LocationToMgr
{
public:
    /// One jump id and the system that takes it.
    using Entry = std::pair<int, std::shared_ptr<ILocateTo>>;

    static std::shared_ptr<LocationToMgr> Instance();

    /// Once: the registry, in the order given (the start object lists the feature systems).
    void Init(const std::vector<Entry>& entries);
    void LocationTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam = {});
    /// True when the module is unlocked; otherwise its lock text shows as a top alert.
    static bool CheckOpenModule(int moduleId);
    bool IsRegistered(int jumpId) const { return locations.contains(jumpId); }
    void ToDestroy() { locations.clear(); }
    static void Destroy();

private:
    std::map<int, std::shared_ptr<ILocateTo>> locations;
    static inline bool isInit = false;
    static inline std::shared_ptr<LocationToMgr> _instance;
};

}  // namespace Quillmere::Core
