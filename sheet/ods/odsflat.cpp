#include "sheet/ods/odsflat.h"

#include <algorithm>
#include <string_view>

bool IsFlatOpenDocument(const char *data, std::size_t size)
{
    // The root element and its namespace declarations come first; a look at
    // the head of the file is enough.
    constexpr std::size_t kHead = 16 * 1024;
    std::string_view head(data, std::min(size, kHead));
    if (head.starts_with("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    while (!head.empty() &&
           (head.front() == ' ' || head.front() == '\t' || head.front() == '\r' || head.front() == '\n'))
        head.remove_prefix(1);
    return head.starts_with("<") && head.find("<office:document") != std::string_view::npos &&
           head.find("urn:oasis:names:tc:opendocument:xmlns:office:1.0") != std::string_view::npos;
}
