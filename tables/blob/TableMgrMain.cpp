#include "tables/blob/TableMgrMain.h"

dm::tables::BlobStore& TableMgrMain::Store()
{
    // Never freed: the blob serves the whole run, and freeing it at exit changes nothing anyone sees
    // (the pointer stays reachable, so a leak check passes it).
    static dm::tables::BlobStore& store = *new dm::tables::BlobStore;
    return store;
}
