// The byte writer's layouts and the reader's cut and bad cases.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "core/codec.h"

// Appending one value at a time keeps zero bytes, which a std::string built from a plain C literal
// would stop at.
static std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back((char)v);
  return s;
}

TEST(Wr, LittleEndianLayouts) {
  Wr w;
  w.u8(0x1AB);  // only the low byte
  w.u16(0x1234);
  w.u32(0xA1B2C3D4u);
  w.f32(1.0f);
  w.str("ab");
  EXPECT_EQ(w.buf, Bytes({0xAB, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0x00, 0x00, 0x80, 0x3F, 2, 0, 'a', 'b'}));
}

TEST(Wr, StringsAreCutTo60000Bytes) {
  Wr w;
  w.str(std::string(70000, 'x'));
  ASSERT_EQ(w.buf.size(), 2u + 60000u);
  // 60000 is 0xEA60, so the prefix is the bytes 0x60, 0xEA and counts the cut text, not the 70000
  // given. The unsigned casts keep 0xEA from turning negative where char is signed.
  EXPECT_EQ((unsigned char)w.buf[0] | ((unsigned char)w.buf[1] << 8), 60000);
  Wr e;
  e.str("");
  EXPECT_EQ(e.buf, Bytes({0, 0}));
}

TEST(Rd, ReadsBackWhatWasWritten) {
  Wr w;
  w.u8(200);
  w.u16(65535);
  w.u32(4000000000u);
  w.f32(-2.5f);
  w.str("Привет");
  Rd r(w.buf);
  EXPECT_EQ(r.u8(), 200);
  EXPECT_EQ(r.u16(), 65535);
  EXPECT_EQ(r.u32(), 4000000000u);
  // -2.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(r.f32(), -2.5f);
  EXPECT_EQ(r.str(), "Привет");
  EXPECT_FALSE(r.bad);
  EXPECT_EQ(r.pos, w.buf.size());
}

static std::string F32Bytes(float v) {
  Wr w;
  w.f32(v);
  return w.buf;
}

TEST(Rd, CutAndBadCases) {
  enum Field { U8, U16, U32, F32, STR };
  struct Case {
    const char* what;
    std::string bytes;
    Field field;
    // A double holds a 32-bit integer or a float exactly, so one column serves all the field
    // kinds.
    double value;  // numeric result, or the string's length
    bool bad;
    size_t pos;  // read position afterwards
  };
  const float inf = std::numeric_limits<float>::infinity();
  // A cut integer keeps the bytes it got: 1, 2, 3 give 1 | 2 << 8 | 3 << 16 = 0x030201 with the
  // position at 3. A cut float consumes nothing. Infinity and NaN become 0 without setting bad,
  // because their four bytes were there.
  const Case cases[] = {
    {"u8 on empty", "", U8, 0, true, 0},
    {"u16 cut after its low byte yields that byte", Bytes({0x7F}), U16, 0x7F, true, 1},
    {"u16 on empty", "", U16, 0, true, 0},
    {"u32 with three bytes", Bytes({1, 2, 3}), U32, 0x030201, true, 3},
    {"f32 with three bytes reads 0 and keeps the position", Bytes({0, 0, 0x80}), F32, 0, true, 0},
    {"f32 infinity reads 0", F32Bytes(inf), F32, 0, false, 4},
    {"f32 NaN reads 0", F32Bytes(std::nanf("")), F32, 0, false, 4},
    {"str with a cut length", Bytes({5}), STR, 0, true, 1},
    {"str with a length past the end", Bytes({5, 0, 'a', 'b'}), STR, 0, true, 2},
    {"str exactly to the end", Bytes({2, 0, 'a', 'b'}), STR, 2, false, 4},
  };
  for (const Case& c : cases) {
    Rd r(c.bytes);
    double got = 0;
    switch (c.field) {
      case U8: got = r.u8(); break;
      case U16: got = r.u16(); break;
      case U32: got = r.u32(); break;
      case F32: got = r.f32(); break;
      case STR: got = (double)r.str().size(); break;
    }
    EXPECT_EQ(got, c.value) << c.what;
    EXPECT_EQ(r.bad, c.bad) << c.what;
    EXPECT_EQ(r.pos, c.pos) << c.what;
  }
}

TEST(Rd, BadStaysSetAndLaterFieldsStillRead) {
  std::string b = Bytes({1, 0, 'z'});
  Rd r(b);
  r.bad = true;  // an earlier field went bad
  EXPECT_EQ(r.str(), "z");
  EXPECT_TRUE(r.bad);
  // b is three bytes long, so starting at 3 leaves nothing for the u8.
  Rd s(b, 3);
  EXPECT_EQ(s.u8(), 0);
  EXPECT_TRUE(s.bad);
}
