#include "core/events/EventData.h"

namespace Quillmere::Core
{

void EventData::Cleanup()
{
    type.clear();
    intdata = 0;
    // Swap with empty so the record lets go of what the lists held.
    std::vector<std::int32_t>().swap(intdatas);
    longdata = 0;
    std::vector<std::int64_t>().swap(longdatas);
    booldata = false;
    std::vector<bool>().swap(booldatas);
    data.reset();
    std::vector<std::any>().swap(datas);
    IPoolObject::Cleanup();
}

}  // namespace Quillmere::Core
