#include "tables/blob/TableError.h"

#include <utility>

namespace dm::tables
{

const char* ToString(TableErrorKind kind)
{
    switch (kind)
    {
        case TableErrorKind::NotFound:
            return "table not found";
        case TableErrorKind::OutOfRange:
            return "read out of range";
        case TableErrorKind::BadCount:
            return "bad count";
        case TableErrorKind::BadOffset:
            return "bad offset";
        case TableErrorKind::UnknownType:
            return "unknown type code";
        case TableErrorKind::DuplicateName:
            return "duplicate table name";
        case TableErrorKind::DuplicateId:
            return "duplicate row id";
        case TableErrorKind::DuplicateKey:
            return "duplicate union key";
        case TableErrorKind::MissingRow:
            return "missing row";
        case TableErrorKind::SchemaMismatch:
            return "schema mismatch";
    }
    return "table error";
}

std::string TableError::Describe() const
{
    std::string text = ToString(kind);
    if (!table.empty())
    {
        text += ": table \"" + table + "\"";
    }
    if (!column.empty())
    {
        text += ", column \"" + column + "\"";
    }
    if (rowId)
    {
        text += ", row " + std::to_string(*rowId);
    }
    if (offset >= 0)
    {
        text += ", byte offset " + std::to_string(offset);
    }
    if (!detail.empty())
    {
        text += " (" + detail + ")";
    }
    return text;
}

TableException::TableException(TableError error)
    : std::runtime_error(error.Describe()), error_(std::move(error))
{
}

}  // namespace dm::tables
