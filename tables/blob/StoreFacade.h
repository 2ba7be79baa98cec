#pragma once

#include "tables/blob/BlobStore.h"
#include "tables/blob/ValueDecoder.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dm::tables
{

/// The static operations of a table store, over the one BlobStore that `Store::Store()` returns. The two
/// stores derive from it, so each keeps its own blob, directory and cursor. Cursor reads throw
/// TableException when the value does not fit in the blob; the cursor then stays where it was.
template <class Store>
class StoreFacade
{
public:
    /// Replaces the store's blob once every row of it decodes; a blob that fails leaves the store as it
    /// was and names where it failed.
    static TableStatus LoadTable(std::vector<std::uint8_t> allbytes)
    {
        return Store::Store().Load(std::move(allbytes), BlobStore::Check::Rows);
    }

    static std::int32_t GetReadStartPos(std::string_view tbname, std::int32_t id)
    {
        return Store::Store().GetReadStartPos(tbname, id);
    }
    static void SetReadStartPos(std::int32_t pos) { Store::Store().SetReadStartPos(pos); }
    static std::int32_t GetIdByUnionKey(std::string_view tbname, std::int32_t k1, std::int32_t k2)
    {
        return Store::Store().GetIdByUnionKey(tbname, k1, k2);
    }
    static std::int32_t GetIdByUnionKey(std::string_view tbname, std::int32_t k1, std::int32_t k2,
                                        std::int32_t k3)
    {
        return Store::Store().GetIdByUnionKey(tbname, k1, k2, k3);
    }
    static std::int32_t GetCount(std::string_view tbname) { return Store::Store().GetCount(tbname); }
    static std::span<const std::int32_t> GetIdList(std::string_view tbname)
    {
        return Store::Store().GetIdList(tbname);
    }
    static const BlobStore::TableMap& GetTBMetaDatas() { return Store::Store().GetTBMetaDatas(); }
    static const TableMetaData& GetTableMetaData(std::string_view tbname)
    {
        return Store::Store().GetTableMetaData(tbname);
    }

    static std::int32_t ReadInt() { return At(&ValueDecoder::ReadInt); }
    static std::uint8_t ReadByte() { return At(&ValueDecoder::ReadByte); }
    static std::string ReadUTF() { return At(&ValueDecoder::ReadUTF); }
    static bool ReadBoolean() { return At(&ValueDecoder::ReadBoolean); }
    static float ReadFloat() { return At(&ValueDecoder::ReadFloat); }
    static std::int64_t ReadLong() { return At(&ValueDecoder::ReadLong); }
    static IntArray ReadIntArray() { return At(&ValueDecoder::ReadIntArray); }
    static Int2Array ReadInt2Array() { return At(&ValueDecoder::ReadInt2Array); }
    static Int3Array ReadInt3Array() { return At(&ValueDecoder::ReadInt3Array); }
    static StringArray ReadStringArray() { return At(&ValueDecoder::ReadStringArray); }
    static String2Array ReadString2Array() { return At(&ValueDecoder::ReadString2Array); }
    static String3Array ReadString3Array() { return At(&ValueDecoder::ReadString3Array); }
    static FloatArray ReadFloatArray() { return At(&ValueDecoder::ReadFloatArray); }
    static Float2Array ReadFloat2Array() { return At(&ValueDecoder::ReadFloat2Array); }
    static Float3Array ReadFloat3Array() { return At(&ValueDecoder::ReadFloat3Array); }
    static Table::Timestamp ReadTimestamp() { return At(&ValueDecoder::ReadTimestamp); }
    static Vector2Array ReadVector2Array() { return At(&ValueDecoder::ReadVector2Array); }

    /// The value of type `code` at the cursor; a code outside 1 to 22 throws TableException(UnknownType).
    static TableValue ReadObject(int code) { return Store::Store().ReadObject(code); }

protected:
    template <class Decode>
    static auto At(Decode decode)
    {
        BlobStore& store = Store::Store();
        return decode(store.Bytes(), store.Cursor());
    }
};

}  // namespace dm::tables
