#pragma once

#include "tables/blob/StoreFacade.h"

/// The store of the core blob "Cfgs/totalm": the core's tables and the constants row. Records and constants
/// fill themselves from it by column name.
class TableMgrMain : public dm::tables::StoreFacade<TableMgrMain>
{
public:
    static dm::tables::BlobStore& Store();
};
