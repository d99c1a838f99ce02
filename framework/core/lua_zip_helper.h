// gzip of byte arrays and files.
#pragma once

#include <iosfwd>
#include <limits>

#include "engine/base/bytes.h"
#include "framework/core/prelude.h"

namespace tarvo {

struct LuaZipHelper {
    // An Error, never a part, for a stream that is cut short or damaged, or that would give more
    // than `largest` bytes. Memory stays within the size given: a stream past the bound is counted,
    // not kept.
    static Bytes GetDecompressBytes(ByteView gz,
                                    std::size_t largest = std::numeric_limits<std::size_t>::max());
    static Bytes UnZipOneFile(ByteView gz) { return GetDecompressBytes(gz); }

    // The same data always gives the same bytes.
    static Bytes GetCompressBytes(ByteView data);
    static bool ZipFile(const std::string& from, const std::string& to);

    static void CopyStream(std::istream& in, std::ostream& out);
};

}  // namespace tarvo
