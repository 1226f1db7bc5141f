// Where the interface and handwriting fonts are found: the Windows font folder first, then the
// Linux substitutes, in a fixed order.
#pragma once
#include <string>

extern const char* const UI_FONT_PATHS[];
extern const int UI_FONT_PATH_COUNT;
extern const char* const CHALK_FONT_PATHS[];
extern const int CHALK_FONT_PATH_COUNT;

// The first of the paths that names an existing file, empty when none does.
std::string FirstExistingFile(const char* const* paths, int count);
std::string FindInterfaceFont();
std::string FindChalkFont();
