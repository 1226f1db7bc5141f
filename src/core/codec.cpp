// Byte writer and reader. Filled by the rules issue.
#include "core/codec.h"

void Wr::u8(unsigned) {}
void Wr::u16(unsigned) {}
void Wr::u32(uint32_t) {}
void Wr::f32(float) {}
void Wr::str(const std::string&) {}
uint8_t Rd::u8() { return 0; }
uint16_t Rd::u16() { return 0; }
uint32_t Rd::u32() { return 0; }
float Rd::f32() { return 0; }
std::string Rd::str() { return {}; }
