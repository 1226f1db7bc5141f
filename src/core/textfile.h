// The game's small text files (settings, profile, host key, bans): reading past the byte-order
// mark that some editors put first, and replacing a whole file so that a crash halfway through
// the write leaves the old one as it was.
#pragma once
#include <cstdio>
#include <string>

// Skips a UTF-8 byte-order mark at the start of a file just opened for reading.
void SkipBom(FILE* f);
// Writes bytes to a temporary file beside path (in text mode when text is set), checks every
// write and the close, then renames it over path. False, with path as it was, when a step fails
// or path is there but may not be written.
bool ReplaceFile(const std::string& path, const std::string& bytes, bool text);
