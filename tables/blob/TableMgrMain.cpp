#include "tables/blob/TableMgrMain.h"

dm::tables::BlobStore& TableMgrMain::Store()
{
    static dm::tables::BlobStore store;
    return store;
}
