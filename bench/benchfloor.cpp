/*
 * Measures the least work three kinds of file need, by fetching the bytes and stepping over them.
 * Zipped XML goes through libzip and expat, compound documents through libgsf, and comma-separated
 * text through plain C reads. The three functions share no state; each opens its own file and
 * gives -1 when opening or reading fails.
 */
#include "benchfloor.h"

#include <expat.h>
#include <gsf/gsf.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
void StartElement(void *, const XML_Char *, const XML_Char **) {}
void EndElement(void *, const XML_Char *) {}
void CharacterData(void *, const XML_Char *, int) {}
} // namespace

long long ZipXmlFloor(const std::string &path, const std::vector<std::string> &parts)
{
    int error = 0;
    // zip_discard closes the archive without writing anything back. The part handles below live
    // inside the loop, so they are closed before the archive they belong to.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(path.c_str(), ZIP_RDONLY, &error), zip_discard);
    if (!archive)
        return -1;
    long long total = 0;
    std::vector<char> buffer(1 << 16);
    for (const std::string &part : parts) {
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive.get(), part.c_str(), 0), zip_fclose);
        if (!file)
            return -1;
        std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
        XML_SetElementHandler(parser.get(), StartElement, EndElement);
        XML_SetCharacterDataHandler(parser.get(), CharacterData);
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
            if (n < 0)
                return -1;
            // Expat keeps its state between calls, so a tag may be split across two chunks. The
            // empty read is passed on as the final chunk, which makes expat reject a document that
            // stops early.
            if (XML_Parse(parser.get(), buffer.data(), int(n), n == 0) != XML_STATUS_OK)
                return -1;
            total += n;
            if (n == 0)
                break;
        }
    }
    return total;
}

long long XlsFloor(const std::string &path)
{
    GError *error = nullptr;
    GsfInput *input = gsf_input_stdio_new(path.c_str(), &error);
    if (!input) {
        g_clear_error(&error);
        return -1;
    }
    GsfInfile *infile = gsf_infile_msole_new(input, &error);
    g_object_unref(input);
    if (!infile) {
        g_clear_error(&error);
        return -1;
    }
    GsfInput *stream = gsf_infile_child_by_name(infile, "Workbook");
    g_object_unref(infile);
    if (!stream)
        return -1;
    const gsf_off_t size = gsf_input_size(stream);
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    const bool read = gsf_input_read(stream, std::size_t(size), data.data()) != nullptr;
    g_object_unref(stream);
    if (!read)
        return -1;
    long long records = 0;
    for (std::size_t at = 0; at + 4 <= data.size();) {
        // The length is little-endian in the third and fourth header bytes: 08 02 there gives
        // 0x0208 = 520, so the walk advances 524 bytes. A length reaching past the end simply ends
        // the loop.
        const std::size_t length = std::size_t(data[at + 2]) | (std::size_t(data[at + 3]) << 8);
        at += 4 + length;
        ++records;
    }
    return records > 0 ? static_cast<long long>(data.size()) : 0;
}

long long CsvFloor(const std::string &path)
{
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(file.get());
    std::rewind(file.get());
    std::vector<char> data(static_cast<std::size_t>(size));
    if (std::fread(data.data(), 1, data.size(), file.get()) != data.size())
        return -1;
    long long fields = 0;
    const char *at = data.data();
    const char *const end = at + data.size();
    while (at < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(at, '\n', std::size_t(end - at)));
        if (!lineEnd)
            lineEnd = end;
        // Quotes are not interpreted. In "a,b\nc" the first line adds one for its comma and one
        // for its end, the last line one more, three in all; a final line end adds no field.
        while (const char *comma = static_cast<const char *>(std::memchr(at, ',', std::size_t(lineEnd - at)))) {
            ++fields;
            at = comma + 1;
        }
        ++fields;
        at = lineEnd + 1;
    }
    return fields;
}
