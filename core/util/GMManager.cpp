#include "core/util/GMManager.h"

#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"

namespace
{

void OpenGMUI()
{
    Quillmere::Core::EventsManager::Publish("OpenGMUI");
}

}  // namespace

void GMManager::Start()
{
    // One listener for the whole process: a plain function, equal wherever it is wired.
    ExtensionUtil::AddClickEvent(setting_btn.Get(), Quillmere::Core::Action(&OpenGMUI));
}
