#pragma once

#include <string>
#include <vector>

// The least any reader must do, done with the container and parser
// libraries alone: the measure our readers are held against.

// Inflates the named zip parts (.xlsx sheet and strings, .ods content.xml)
// and runs expat over them with empty handlers. Returns the bytes parsed,
// or -1 on failure.
long long ZipXmlFloor(const std::string &path, const std::vector<std::string> &parts);

// Reads the workbook stream out of the compound document and walks its
// record headers. Returns the stream's bytes, or -1 on failure.
long long XlsFloor(const std::string &path);

// Reads the file's bytes and finds every comma and line end with memchr.
// Returns the number of fields found, or -1 on failure.
long long CsvFloor(const std::string &path);
