// The operating system's random source: getrandom on Linux, BCryptGenRandom on Windows.
#include "core/osrandom.h"
#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <sys/random.h>
#include <cerrno>
#endif

// Either fills the whole buffer or reports failure; outside Windows it loops, since getrandom may
// deliver fewer bytes than asked.
bool OsRandomBytes(void* buf, size_t n) {
#ifdef _WIN32
  return BCryptGenRandom(nullptr, (PUCHAR)buf, (ULONG)n, BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
#else
  unsigned char* p = (unsigned char*)buf;
  while (n > 0) {
    ssize_t got = getrandom(p, n, 0);
    if (got < 0) {
      // A signal interrupted the call before any byte arrived.
      if (errno == EINTR) continue;
      return false;
    }
    p += got;
    n -= (size_t)got;
  }
  return true;
#endif
}
