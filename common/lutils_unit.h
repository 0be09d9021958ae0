// Small integer helpers shared by the text toolkit and the table files.
#pragma once

#include <cstdint>

// True when a lies between b and c inclusive, whichever of b and c is the smaller.
bool CompriSentre(int32_t a, int32_t b, int32_t c);

int32_t Min(int32_t a, int32_t b);
int32_t Max(int32_t a, int32_t b);
int64_t Min(int64_t a, int64_t b);

#include <string>

// Replaces the file at path with content: writes a temporary file in the same folder,
// flushes it to disk, then renames it over path, so a crash never leaves a truncated
// file. Returns false, with the reason in *error when given, and leaves path untouched
// when any step fails.
bool WriteFileAtomically(const std::string& path, const std::string& content,
                         std::string* error = nullptr);

#include <cstdio>
#include <functional>

// The same, with the content written by `write` into the temporary file (so a large
// content need not be built in memory first); `write` returns false when it failed.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                         std::string* error = nullptr);

#include <vector>

// Reads the lines of a text file byte for byte, whatever its line ends (CR LF, LF or CR);
// a line break at the very end adds no line. False when the file cannot be opened.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
