#pragma once

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

/// Test access to the record caches of CfgMgr (a friend of the generated class).
class CfgMgrTestPeer
{
public:
    /// Forgets every record built so far.
    static void Clear() { CfgMgr::ClearCaches(); }
};

/// Test access to the constants held by ConstCfg (a friend of the generated class).
class ConstCfgTestPeer
{
public:
    /// The values themselves, for a test to set the few it needs.
    static ConstCfgValues& Values() { return ConstCfg::values_; }
    /// Every constant back to its zero value, as before a fill.
    static void Reset() { ConstCfg::values_ = {}; }
};
