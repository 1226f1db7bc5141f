// The little-endian byte writer and reader of world actions and game messages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t WIRE_STR_MAX = 60000;  // longest string a writer sends, in bytes

struct Wr {
  std::string buf;
  void u8(unsigned v);
  void u16(unsigned v);
  void u32(uint32_t v);
  void f32(float v);
  void str(const std::string& s);  // u16 length (at most 60000) and the bytes
};

// Reads never fail: past the end they yield zero and set bad; a non-finite float reads as 0.
struct Rd {
  const std::string* buf;
  size_t pos = 0;
  bool bad = false;
  explicit Rd(const std::string& b, size_t start = 0) : buf(&b), pos(start) {}
  uint8_t u8();
  uint16_t u16();  // byte by byte: a cut after the low byte yields that byte
  uint32_t u32();
  float f32();
  std::string str();  // a cut length or a length past the end reads empty
};
