#include "tables/blob/TableMgr.h"

dm::tables::BlobStore& TableMgr::Store()
{
    // Never freed: the blob serves the whole run, and freeing it at exit changes nothing anyone sees
    // (the pointer stays reachable, so a leak check passes it).
    static dm::tables::BlobStore& store = *new dm::tables::BlobStore;
    return store;
}

const std::map<std::string, int>& TableMgr::TB_TYPE_MAP()
{
    static const std::map<std::string, int> map = []
    {
        std::map<std::string, int> names;
        for (int code = 1; code <= dm::tables::kLastTypeCode; ++code)
        {
            names.emplace(std::string(dm::tables::TypeName(code)), code);
        }
        return names;
    }();
    return map;
}
