// Reading past a byte-order mark, and replacing a file whole through a temporary one beside it.
#include "core/textfile.h"
#include <filesystem>
#include <system_error>

void SkipBom(FILE* f) {
  unsigned char head[3];
  if (std::fread(head, 1, 3, f) == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) return;
  std::fseek(f, 0, SEEK_SET);
}

bool ReplaceFile(const std::string& path, const std::string& bytes, bool text) {
  namespace fs = std::filesystem;
  std::error_code ec;
  bool there = fs::exists(path, ec);
  if (ec) return false;
  // A file that is there but may not be written keeps what it holds, as a write in place would.
  if (there) {
    FILE* probe = std::fopen(path.c_str(), "ab");
    if (!probe) return false;
    std::fclose(probe);
  }
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), text ? "w" : "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) fs::rename(tmp, path, ec);
  if (ok && !ec) return true;
  fs::remove(tmp, ec);
  return false;
}
