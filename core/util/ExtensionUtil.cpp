#include "core/util/ExtensionUtil.h"

#include "core/log/BDebug.h"

void ExtensionUtil::LogMissing(const dm::engine::scene::Transform& t, std::string_view name)
{
    BDebug::Log("find path is null.name:" + std::string(name) + ",tranf parnet:" + t.GetGameObject().Name());
}
