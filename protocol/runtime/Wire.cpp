#include "protocol/runtime/Wire.h"

#include <google/protobuf/wire_format_lite.h>

namespace Quillmere::Protocol::Wire
{

bool Skip(CodedInputStream& input, uint32_t tag)
{
    // Field number 0 is never valid; groups are skipped whole within the nesting budget.
    if ((tag >> 3) == 0)
    {
        return false;
    }
    return google::protobuf::internal::WireFormatLite::SkipField(&input, tag);
}

}  // namespace Quillmere::Protocol::Wire
