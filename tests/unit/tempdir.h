// A test's files: a fresh folder under the system's temporary folder, the move of the working
// directory into it and back (std::filesystem, so the same on Linux and on Windows), and what a
// file written in text mode holds on this platform.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>

// "" when no folder could be made.
inline std::string MakeTempDir(const char* tag) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return "";
  std::random_device rd;
  for (int i = 0; i < 100; i++) {
    std::filesystem::path p = base / (std::string("kv-") + tag + "-" + std::to_string(rd()));
    if (std::filesystem::create_directory(p, ec)) return p.string();
  }
  return "";
}

// The bytes a text-mode write of these lines leaves: each line feed becomes CR LF on Windows.
inline std::string TextFile(const std::string& lines) {
#ifdef _WIN32
  std::string out;
  for (char c : lines) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
#else
  return lines;
#endif
}

// A file's bytes as they stand ("" when it cannot be read), and a file written with exactly these.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct TempWorkDir {
  std::filesystem::path old;
  std::string dir;
  // Makes the folder and makes it the working directory; false when either fails.
  bool Enter(const char* tag) {
    std::error_code ec;
    old = std::filesystem::current_path(ec);
    dir = MakeTempDir(tag);
    if (dir.empty()) return false;
    std::filesystem::current_path(dir, ec);
    return !ec;
  }
  // Back to the old working directory; the folder goes with everything in it.
  bool Leave() {
    std::error_code ec;
    std::filesystem::current_path(old, ec);
    bool back = !ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    return back;
  }
};
