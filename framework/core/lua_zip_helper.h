// gzip of byte arrays and files.
#pragma once

#include <iosfwd>

#include "engine/base/bytes.h"
#include "framework/core/prelude.h"

namespace tarvo {

struct LuaZipHelper {
    // An Error, never a part, for a stream that is cut short or damaged.
    static Bytes GetDecompressBytes(ByteView gz);
    static Bytes UnZipOneFile(ByteView gz) { return GetDecompressBytes(gz); }

    // The same data always gives the same bytes.
    static Bytes GetCompressBytes(ByteView data);
    static bool ZipFile(const std::string& from, const std::string& to);

    static void CopyStream(std::istream& in, std::ostream& out);
};

}  // namespace tarvo
