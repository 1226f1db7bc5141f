// The byte writer and reader: little-endian numbers and length-prefixed strings.
#include "core/codec.h"
#include <cmath>
#include <cstring>

// Numbers are split into bytes, lowest first, and put back by the same shifts in ReadBytes. No
// field carries a type or tag, so a reader must take the fields in exactly the order they were
// written. Once set, bad stays set across later reads, so one check at the end covers a whole
// record.
void Wr::u8(unsigned v) { buf.push_back((char)(v & 0xFF)); }

void Wr::u16(unsigned v) {
  u8(v);
  u8(v >> 8);
}

void Wr::u32(uint32_t v) {
  for (int i = 0; i < 4; i++) u8(v >> (8 * i));
}

void Wr::f32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  u32(bits);
}

void Wr::str(const std::string& s) {
  size_t n = s.size() < WIRE_STR_MAX ? s.size() : WIRE_STR_MAX;
  u16((unsigned)n);
  buf.append(s, 0, n);
}

uint8_t Rd::u8() {
  if (pos + 1 > buf->size()) {
    bad = true;
    return 0;
  }
  return (uint8_t)(*buf)[pos++];
}

// Multi-byte integers count each missing byte as zero.
static uint32_t ReadBytes(Rd& r, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; i++) v |= (uint32_t)r.u8() << (8 * i);
  return v;
}

uint16_t Rd::u16() { return (uint16_t)ReadBytes(*this, 2); }
uint32_t Rd::u32() { return ReadBytes(*this, 4); }

float Rd::f32() {
  if (pos + 4 > buf->size()) {
    bad = true;
    return 0;
  }
  uint32_t bits = ReadBytes(*this, 4);
  float v;
  std::memcpy(&v, &bits, 4);
  return std::isfinite(v) ? v : 0.0f;
}

std::string Rd::str() {
  // The flag is cleared so that an earlier short read can't make this string look cut; line by
  // line, only the length just read counts.
  bool wasBad = bad;
  bad = false;
  size_t n = u16();
  bool cut = bad || pos + n > buf->size();
  bad = wasBad || cut;
  if (cut) return {};
  std::string s = buf->substr(pos, n);
  pos += n;
  return s;
}
