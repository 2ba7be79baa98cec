/*
 * Empties a payload for reuse; clearing the vectors keeps their storage for the next send.
 */
#include "battle/entity/EEventData.h"

namespace GamePlay
{

void EEventData::Cleanup()
{
    fpdata = {};
    fpdatas.clear();
    intdata = 0;
    intdatas.clear();
    longdata = 0;
    booldata = false;
    vectordata = {};
    edata = nullptr;
    IPoolObject::Cleanup();
}

}  // namespace GamePlay
