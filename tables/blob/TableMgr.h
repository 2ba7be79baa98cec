/*
 * Decodes cells of the lobby blob in two ways. The reads without arguments hand a ValueDecoder
 * function to the inherited At, while the reads that take bytes and a position forward straight to
 * ValueDecoder and leave the store alone. The class passes itself to StoreFacade as the template
 * argument, so the base can name its Store() without a virtual call. The members declared here are
 * static, so no object of the class is needed.
 */
#pragma once

#include "tables/blob/StoreFacade.h"

#include <map>
#include <string>

/// The store of the lobby blob "Cfgs/total". The lobby's records read their rows field by field, in
/// declaration order, through the cursor reads.
class TableMgr : public dm::tables::StoreFacade<TableMgr>
{
public:
    using Bytes = dm::tables::ValueDecoder::Bytes;

    // Returns the same store on each call; it is built on the first one, so it can be used while
    // other static objects are still being initialised.
    static dm::tables::BlobStore& Store();

    // ValueDecoder has a single function of this name, so its address needs no cast; a second
    // overload there could make the expression ambiguous.
    static dm::tables::Vector3Array ReadVector3Array()
    {
        return At(&dm::tables::ValueDecoder::ReadVector3Array);
    }
    static dm::tables::Vector2f ReadVector2() { return At(&dm::tables::ValueDecoder::ReadVector2); }
    static dm::tables::Vector3f ReadVector3() { return At(&dm::tables::ValueDecoder::ReadVector3); }
    static dm::tables::Vector4f ReadVector4() { return At(&dm::tables::ValueDecoder::ReadVector4); }

    // Decoders at a caller's own position, which they advance.
    using StoreFacade::ReadFloat2Array;
    using StoreFacade::ReadFloat3Array;
    using StoreFacade::ReadFloatArray;
    using StoreFacade::ReadInt2Array;
    using StoreFacade::ReadInt3Array;
    using StoreFacade::ReadIntArray;
    using StoreFacade::ReadString2Array;
    using StoreFacade::ReadString3Array;
    using StoreFacade::ReadStringArray;
    using StoreFacade::ReadTimestamp;
    using StoreFacade::ReadVector2Array;
    // The overload without arguments comes from the base through the using list above, since
    // declaring this one would otherwise hide it. A stored count of 0 gives std::nullopt, not an
    // empty vector.
    static dm::tables::IntArray ReadIntArray(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadIntArray(farray, pos);
    }
    static dm::tables::Int2Array ReadInt2Array(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadInt2Array(farray, pos);
    }
    static dm::tables::Int3Array ReadInt3Array(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadInt3Array(farray, pos);
    }
    static dm::tables::StringArray ReadStringArray(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadStringArray(farray, pos);
    }
    static dm::tables::String2Array ReadString2Array(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadString2Array(farray, pos);
    }
    static dm::tables::String3Array ReadString3Array(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadString3Array(farray, pos);
    }
    static dm::tables::FloatArray ReadFloatArray(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadFloatArray(farray, pos);
    }
    static dm::tables::Float2Array ReadFloat2Array(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadFloat2Array(farray, pos);
    }
    static dm::tables::Float3Array ReadFloat3Array(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadFloat3Array(farray, pos);
    }
    static dm::tables::Vector2Array ReadVector2Array(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadVector2Array(farray, pos);
    }
    static dm::tables::Vector3Array ReadVector3Array(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadVector3Array(farray, pos);
    }
    // The cell is stored as text, so pos moves by 2 plus the text's byte count.
    static Table::Timestamp ReadTimestamp(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadTimestamp(farray, pos);
    }
    // A zero marker moves pos by 2 and gives (0, 0); otherwise two floats follow and pos moves by
    // 10.
    static dm::tables::Vector2f ReadVector2(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadVector2(farray, pos);
    }
    static dm::tables::Vector3f ReadVector3(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadVector3(farray, pos);
    }
    static dm::tables::Vector4f ReadVector4(const Bytes& farray, std::int32_t& pos)
    {
        return dm::tables::ValueDecoder::ReadVector4(farray, pos);
    }

    /// Type name to type code, the 22 rows of the type-code table.
    static const std::map<std::string, int>& TB_TYPE_MAP();
};
