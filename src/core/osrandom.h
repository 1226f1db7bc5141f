// Random bytes from the operating system, for what must differ between installs (the identity token).
#pragma once
#include <cstddef>

// Fills buf with n random bytes; false when the system source failed (buf then holds nothing useful).
bool OsRandomBytes(void* buf, size_t n);
