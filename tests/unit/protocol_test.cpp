// The game messages: layouts, round trips, and what each reader does with a cut or bad body.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "core/actions.h"
#include "core/settings.h"
#include "multiplayer/protocol.h"
#include "rules_fixture.h"

namespace {

// The bytes of a message after its kind byte, cut to n bytes.
std::string Body(const std::string& msg, size_t n) { return msg.substr(1, n); }

// Builds the bytes of one stored player state, with no kind byte in front, so a test can hand the
// reader values that the live player's own writer might never send. Pitch, step phase and bob are
// fixed, since the tests that use this vary only the other fields.
std::string StateRecord(const std::string& name, int skin, Vector3 pos, float yaw, int flags, int held) {
  NetPlayer src;
  src.name = name;
  src.skin = skin;
  src.pos = pos;
  src.yaw = yaw;
  src.pitch = 0.25f;
  src.flags = flags;
  src.held = held;
  src.stepPhase = 1.5f;
  src.bobAmount = 0.75f;
  Wr w;
  WriteStoredPState(w, src);
  return w.buf;
}

class ProtocolTest : public RulesTest {
 protected:
  // The base set-up must run first, so that the name and skin set here are the ones the tests see.
  // The name has four Cyrillic letters of two bytes each, so its size() is 8, and offsets must
  // count bytes rather than letters.
  void SetUp() override {
    RulesTest::SetUp();
    gName = "Вася";
    gSkin = 3;
  }
};

}  // namespace

// Pins the exact bytes on the wire: a writer and a reader that changed together would still pass a
// round trip, but not this.
TEST(Protocol, KindsAndSmallLayouts) {
  EXPECT_EQ(MsgKind::Hello, 1);
  EXPECT_EQ(MsgKind::Teleport, 13);
  // Ids go low byte first: 0x1234 becomes 34 12.
  EXPECT_EQ(WelcomeMessage(0x1234), std::string("\x02\x34\x12", 3));
  // The length is passed to std::string because the bytes hold a zero, which would otherwise end
  // the literal. The literal is split before "ab" because a and b are hex digits and would be
  // taken into the \x00 escape.
  EXPECT_EQ(RejectMessage("ab"), std::string("\x03\x02\x00" "ab", 5));
  // The writer keeps only the low four bits: 0xFF goes out as 0x0F.
  EXPECT_EQ(PowersMessage(0xFF), std::string("\x0C\x0F", 2));
  EXPECT_EQ(GiveItemMessage(Extinguisher), std::string("\x08\x16", 2));
  EXPECT_EQ(GiveEnergyMessage(1.0f), std::string("\x09\x00\x00\x80\x3F", 5));
  // The alpha of 4 is not sent: one kind byte, two of length, two of text and three of colour make
  // 8.
  EXPECT_EQ(NoticeMessage("hi", Color{1, 2, 3, 4}), std::string("\x0A\x02\x00hi\x01\x02\x03", 8));
  EXPECT_EQ(TeleportMessage({1, 2, 3}).size(), 13u);
  Hello h;
  h.name = "n";
  h.skin = 2;
  h.password = "pw";
  h.token = "tok";
  // After the kind come the version in two bytes (08 00), the name behind its two-byte length, the
  // skin in one byte, then the password and the token, each behind its own length: 1+2+3+1+4+5 =
  // 16.
  EXPECT_EQ(HelloMessage(h), std::string("\x01\x08\x00\x01\x00n\x02\x02\x00pw\x03\x00tok", 16));
}

// Every prefix of every small message read with its reader: the rule of its failure table.
TEST(Protocol, SmallMessagesCutAtEveryByte) {
  std::string tp = TeleportMessage({1.5f, -2, 3});
  // The body is three floats of 4 bytes, so 12 is the first length that can be read in full.
  for (size_t n = 0; n <= 12; n++) {
    std::string b = Body(tp, n);
    Rd r(b);
    // The nines mark an untouched target: a read that fails partway must not leave the first
    // coordinate changed.
    Vector3 at{9, 9, 9};
    EXPECT_EQ(ReadTeleport(r, at), n == 12) << n;
    if (n == 12) {
      EXPECT_TRUE(at.x == 1.5f && at.y == -2 && at.z == 3);
    }
    if (n < 12) {
      EXPECT_EQ(at.x, 9);
    }
  }
  std::string welcome = WelcomeMessage(0x0305);
  // Expected ids by the number of bytes left. With one byte the low half still counts and the
  // missing high half reads as zero, so 0x0305 becomes 0x05.
  const int welcomeIds[] = {0, 0x05, 0x0305};
  for (size_t n = 0; n <= 2; n++) {
    std::string b = Body(welcome, n);
    Rd r(b);
    EXPECT_EQ(ReadWelcome(r), welcomeIds[n]) << n;
  }
  std::string notice = NoticeMessage("ok", Color{10, 20, 30, 255});
  // The whole body is 7 bytes: two of length, two of text, three of colour. A cut at 4 keeps the
  // text and leaves the colour black; a cut at 5 keeps only the red.
  struct { size_t n; const char* text; int r, g, b; } notices[] = {
    {0, "", 0, 0, 0}, {4, "ok", 0, 0, 0}, {5, "ok", 10, 0, 0}, {7, "ok", 10, 20, 30}};
  for (auto& c : notices) {
    std::string b = Body(notice, c.n);
    Rd r(b);
    std::string text;
    // The colour starts with alpha 0, so the 255 checked below must come from the reader, even for
    // an empty body.
    Color col{};
    ReadNotice(r, text, col);
    EXPECT_EQ(text, c.text) << c.n;
    EXPECT_TRUE(col.r == c.r && col.g == c.g && col.b == c.b && col.a == 255) << c.n;
  }
  std::string empty;
  Rd e1(empty), e2(empty), e3(empty), e4(empty);
  EXPECT_EQ(ReadGiveItem(e1), 0);
  EXPECT_EQ(ReadPowers(e2), 0);
  EXPECT_EQ(ReadGiveEnergy(e3), 0);
  EXPECT_EQ(ReadReject(e4), "");
  std::string cutEnergy = Body(GiveEnergyMessage(0.5f), 3);
  Rd ce(cutEnergy);
  EXPECT_EQ(ReadGiveEnergy(ce), 0);
  // All four bytes are present here, so it is the value that is turned into 0 and not a short
  // body.
  std::string nanEnergy = Body(GiveEnergyMessage(std::nanf("")), 4);
  Rd ne(nanEnergy);
  EXPECT_EQ(ReadGiveEnergy(ne), 0);
  std::string reject = Body(RejectMessage("Неверный пароль сервера"), 100);
  Rd rj(reject);
  EXPECT_EQ(ReadReject(rj), "Неверный пароль сервера");
}

// A notice or refusal reaches the toasts and the join form as whole letters within 200 bytes.
TEST(Protocol, TextsFromTheHostAreCut) {
  // Each of these letters takes two bytes. With an "a" in front, 99 of them end at byte 199 and
  // the next would take bytes 200 and 201, so that row keeps 199 bytes and not 200.
  std::string ya150;
  for (int i = 0; i < 150; i++) ya150 += "Я";
  struct Row {
    const char* what;
    std::string sent, kept;
  } rows[] = {
      {"short", "Неверный пароль сервера", "Неверный пароль сервера"},
      {"60,000 bytes", std::string(60000, 'x'), std::string(200, 'x')},
      {"exactly 200", std::string(200, 'y'), std::string(200, 'y')},
      {"a letter over the cut", "a" + ya150, "a" + ya150.substr(0, 198)},
      {"control characters", "a\nb\rc\x7F" "d\xC2\x85" "e", "a b c d e"},
      {"broken bytes", "ok\xFF\xD0", "ok"},
  };
  for (const Row& r : rows) {
    // The count is larger than any row's message, and substr stops at the end, so this is the
    // whole body.
    std::string notice = Body(NoticeMessage(r.sent, Color{1, 2, 3, 255}), 1 << 20);
    Rd rn(notice);
    std::string text;
    Color col{};
    ReadNotice(rn, text, col);
    EXPECT_EQ(text, r.kept) << r.what;
    // The reader has to step over all the text that was sent, not just the 200 bytes it keeps.
    // Otherwise the colour of the 60,000-byte row would be taken from the x's.
    EXPECT_TRUE(col.r == 1 && col.g == 2 && col.b == 3) << r.what << ": the colour after a long text";
    std::string reject = Body(RejectMessage(r.sent), 1 << 20);
    Rd rr(reject);
    EXPECT_EQ(ReadReject(rr), r.kept) << r.what;
  }
}

TEST(Protocol, GiveItemAndPowersBounds) {
  // 22 is the highest item id accepted. Anything above it reads as 0, the same result as an empty
  // body, and is not clamped to 22.
  struct { int item, read; } items[] = {{0, 0}, {1, 1}, {22, 22}, {23, 0}, {255, 0}};
  for (auto& c : items) {
    std::string b = Body(GiveItemMessage(c.item), 1);
    Rd r(b);
    EXPECT_EQ(ReadGiveItem(r), c.read) << c.item;
  }
  // Made by hand because PowersMessage masks the bits itself; this way the reader's own mask is
  // what turns 255 into 15.
  std::string all = std::string(1, (char)0xFF);
  Rd r(all);
  EXPECT_EQ(ReadPowers(r), 15);
}

TEST(Protocol, HelloCutAnywhereIsBad) {
  Hello h;
  h.name = "Петя";
  h.skin = 5;
  h.password = "secret";
  h.token = "ABCDEFGHIJKLMNOP";
  std::string msg = HelloMessage(h);
  // The body is one byte shorter than the message, so the last n tried lacks just the final byte
  // of the token.
  for (size_t n = 0; n < msg.size() - 1; n++) {
    std::string b = Body(msg, n);
    Rd r(b);
    Hello got;
    EXPECT_FALSE(ReadHello(r, got)) << n;
  }
  std::string b = Body(msg, msg.size());
  Rd r(b);
  Hello got;
  ASSERT_TRUE(ReadHello(r, got));
  // The version is not set above, so the 8 is what a Hello carries without the caller's help.
  EXPECT_EQ(got.version, 8);
  EXPECT_EQ(got.name, "Петя");
  EXPECT_EQ(got.skin, 5);
  EXPECT_EQ(got.password, "secret");
  EXPECT_EQ(got.token, "ABCDEFGHIJKLMNOP");
}

TEST(Protocol, NamesAtEveryCutAndControl) {
  // The fillers leave 1, 2, 3 or 4 bytes below the limit of 48, so letters of two, three and four
  // bytes can each be made to end exactly on it or one byte past it.
  const std::string a47(47, 'a'), a46(46, 'a'), a45(45, 'a'), a44(44, 'a');
  const std::string YA = "Я", EURO = "\xE2\x82\xAC", SMILE = "\xF0\x9F\x98\x80";
  std::string ya23;
  for (int i = 0; i < 23; i++) ya23 += YA;
  // The rows also fix the order of the steps: bytes are dropped and controls become spaces before
  // the length is counted. A two-byte control with 47 letters is 49 bytes raw but 48 when cleaned,
  // so no letter is lost. The default name appears only when nothing but blanks is left.
  struct Row {
    const char* what;
    std::string raw, name;
  } rows[] = {
      {"empty", "", "Зуббик"},
      {"only spaces", "   ", "Зуббик"},
      {"only controls", "\t\n\x7F\xC2\x85", "Зуббик"},
      {"only broken bytes", "\xFF\xC0\xAF", "Зуббик"},
      {"blanks around a name stay", " Лис ", " Лис "},
      {"60 bytes", std::string(60, 'a'), std::string(48, 'a')},
      // The 48 bytes end after the last whole letter that fits, whatever its length.
      {"two-byte letter on bytes 48-49", a47 + YA, a47},
      {"two-byte letter on bytes 47-48", a46 + YA, a46 + YA},
      {"a 49-byte name of letters", "a" + ya23 + YA, "a" + ya23},
      {"three-byte letter past the cut", a46 + EURO, a46},
      {"three-byte letter ending at 48", a45 + EURO, a45 + EURO},
      {"four-byte letter past the cut", a45 + SMILE, a45},
      {"four-byte letter ending at 48", a44 + SMILE, a44 + SMILE},
      // Control characters of every kind become spaces, and count as one byte.
      {"C0 controls", "a\tb\nc\rd\x1F" "e", "a b c d e"},
      {"DEL", "Лис\x7F", "Лис "},
      {"C1 controls", "x\xC2\x80y\xC2\x9Fz", "x y z"},
      {"a C1 control shrinks to one byte", "\xC2\x85" + a47, " " + a47},
      {"U+00A0 is no control", "x\xC2\xA0y", "x\xC2\xA0y"},
      // Bytes that are no whole character are dropped.
      {"a byte that is never UTF-8", "a\xFF" "b", "ab"},
      {"a lone lead byte at the end", "ab\xD0", "ab"},
      {"a stray continuation byte", "\x80" "abc", "abc"},
      {"a cut three-byte letter", "\xE2\x82" "b", "b"},
      {"overlong", "a\xE0\x80\xAF" "b", "ab"},
      {"a surrogate", "a\xED\xA0\x80" "b", "ab"},
      {"past U+10FFFF", "a\xF4\x90\x80\x80" "b", "ab"},
      {"dropped bytes leave room", std::string(10, '\xFF') + std::string(48, 'b'), std::string(48, 'b')},
  };
  for (const Row& r : rows) {
    std::string got = CleanName(r.raw);
    EXPECT_EQ(got, r.name) << r.what;
    EXPECT_LE(got.size(), NAME_MAX_BYTES) << r.what;
  }
}

// A token is 1 to 64 bytes of visible ASCII. '~' (0x7E) is the last character allowed; the space,
// the tab, DEL (0x7F) and the bytes of Cyrillic letters are refused.
TEST(Protocol, TokensTheHostAccepts) {
  EXPECT_FALSE(TokenOk(""));
  EXPECT_TRUE(TokenOk("a"));
  EXPECT_TRUE(TokenOk(std::string(64, '~')));
  EXPECT_FALSE(TokenOk(std::string(65, 'a')));
  EXPECT_FALSE(TokenOk("abc def"));
  EXPECT_FALSE(TokenOk("abc\tdef"));
  EXPECT_FALSE(TokenOk("abc\x7F"));
  EXPECT_FALSE(TokenOk("токен"));
}

TEST_F(ProtocolTest, LocalStateLayoutAndFlags) {
  P.pos = {1, 2, 3};
  P.yaw = 0.5f;
  P.pitch = -0.25f;
  P.crouch = true;
  P.seat = 4;
  P.stepPhase = 2;
  P.bobAmount = 0.5f;
  Hold(2, Flashlight);
  flashOn = true;
  spraying = true;
  netMode = NetMode::Host;
  // With superpowers off the Powers bit stays clear, which the exact comparison of the flags below
  // depends on.
  superOn = false;
  Wr w;
  WritePState(w);
  ASSERT_EQ(w.buf.size(), gName.size() + 33);
  size_t n = gName.size();
  // With n bytes of name, the length takes bytes 0 and 1, the skin is at 2+n, five floats
  // (position, yaw, pitch) fill 3+n to 22+n, the flags are at 23+n and the held item at 24+n. Two
  // more floats bring the total to n+33. The cast stops a high bit from making the value negative.
  int flags = (unsigned char)w.buf[23 + n];
  EXPECT_EQ(flags, PFlag::Crouch | PFlag::Light | PFlag::Admin | PFlag::Seated | PFlag::Spraying);
  EXPECT_EQ((unsigned char)w.buf[24 + n], Flashlight);
  EXPECT_EQ((unsigned char)w.buf[2 + n], 3);

  NetPlayer np;
  Rd r(w.buf);
  ReadPState(r, np);
  EXPECT_EQ(np.name, "Вася");
  EXPECT_TRUE(np.pos.x == 1 && np.pos.y == 2 && np.pos.z == 3);
  EXPECT_EQ(np.yaw, 0.5f);
  EXPECT_EQ(np.pitch, -0.25f);
  EXPECT_EQ(np.stepPhase, 2);
  EXPECT_EQ(np.bobAmount, 0.5f);

  // Powers: alone or hosting with superpowers on; as a client only what was granted.
  struct { int mode; bool super; int powers; bool set; } cases[] = {
    {NetMode::Host, true, 0, true}, {NetMode::Offline, true, 0, true}, {NetMode::Client, true, 0, false},
    {NetMode::Client, false, Power::Speed, true}, {NetMode::Host, false, 0, false}};
  flashOn = false;  // the light needs the flashlight in hand and on
  for (auto& c : cases) {
    netMode = c.mode;
    superOn = c.super;
    myPowers = c.powers;
    Wr s;
    WritePState(s);
    int f = (unsigned char)s.buf[23 + n];
    EXPECT_EQ((f & PFlag::Powers) != 0, c.set) << c.mode << c.super << c.powers;
    EXPECT_EQ((f & PFlag::Admin) != 0, c.mode == NetMode::Host);
    EXPECT_EQ(f & PFlag::Light, 0);
  }
}

TEST(Protocol, StateReadBoundsTheRecord) {
  // A null gotName stands for 48 z's. The two bad numbers are treated differently: skin 200 is
  // clamped to 7, while item 23 becomes 0. The 70,000 letters are more than a two-byte length can
  // count (65,535), yet the skin and item behind the name must still come out right.
  struct { std::string name; int skin, held; const char* gotName; int gotSkin, gotHeld; } cases[] = {
    {"", 0, 0, "Зуббик", 0, 0},
    {"Лиса", 200, 23, "Лиса", 7, 0},
    {"a\nb", 7, 22, "a b", 7, 22},
    {std::string(70000, 'z'), 1, 1, nullptr, 1, 1},
  };
  for (auto& c : cases) {
    std::string rec = StateRecord(c.name, c.skin, {1, 0, 1}, 0, 0, c.held);
    NetPlayer np;
    Rd r(rec);
    ReadPState(r, np);
    // Values out of range are mended, and do not make the read a failed one.
    EXPECT_FALSE(r.bad);
    EXPECT_EQ(np.name, c.gotName ? std::string(c.gotName) : std::string(48, 'z'));
    EXPECT_EQ(np.skin, c.gotSkin);
    EXPECT_EQ(np.held, c.gotHeld);
  }
  // Non-finite numbers read as zero.
  float inf = std::numeric_limits<float>::infinity();
  // Each number is judged alone: the z of 5 survives beside an infinite x and a NaN y.
  std::string rec = StateRecord("x", 0, {inf, std::nanf(""), 5}, -inf, 0, 0);
  NetPlayer np;
  Rd r(rec);
  ReadPState(r, np);
  EXPECT_TRUE(np.pos.x == 0 && np.pos.y == 0 && np.pos.z == 5 && np.yaw == 0);
}

// The reader must take in the whole record before it changes the player. The name comes first in
// the record, so storing fields as they are read would already replace "old" at the later cuts.
TEST(Protocol, StateCutAtAnyByteChangesNothing) {
  std::string rec = StateRecord("Ёж", 2, {4, 5, 6}, 1, PFlag::Flying, Brush);
  NetPlayer before;
  before.id = 3;
  before.name = "old";
  before.pos = {7, 7, 7};
  for (size_t n = 0; n < rec.size(); n++) {
    std::string cut = rec.substr(0, n);
    // A fresh copy for each cut, so a change made by one cannot carry over into the next.
    NetPlayer np = before;
    Rd r(cut);
    ReadPState(r, np);
    EXPECT_EQ(np.name, "old") << n;
    EXPECT_EQ(np.pos.x, 7) << n;
    EXPECT_EQ(np.flags, 0) << n;
  }
}

TEST(Protocol, DrawnPositionSnapsUntilSeenAwayFromTheOrigin) {
  NetPlayer np;
  np.name = "from hello";  // the host's record already has a name: it still snaps
  // All calls update the same np, so each step below depends on the records applied before it.
  auto apply = [&](Vector3 pos, float yaw) {
    std::string rec = StateRecord("p", 0, pos, yaw, 0, 0);
    Rd r(rec);
    ReadPState(r, np);
  };
  // A record at the origin does not count as a placement, so the next one still snaps the drawn
  // position.
  apply({0, 0, 0}, 0.1f);
  EXPECT_FALSE(np.placed);
  apply({5, 0, 6}, 1.0f);
  EXPECT_TRUE(np.drawPos.x == 5 && np.drawPos.z == 6 && np.drawYaw == 1.0f);
  apply({8, 0, 9}, 2.0f);
  EXPECT_TRUE(np.pos.x == 8 && np.yaw == 2.0f);
  EXPECT_TRUE(np.drawPos.x == 5 && np.drawYaw == 1.0f);  // smoothed by the drawing from here on
}

TEST_F(ProtocolTest, PlayersListRoundTripOnAClient) {
  netMode = NetMode::Host;
  P.pos = {3, 0, 4};
  NetPlayer a;
  a.id = 2;
  a.joined = true;
  a.name = "Аня";
  a.pos = {1, 0, 1};
  NetPlayer waiting;
  waiting.id = 3;  // connected, no hello yet: not listed
  NetPlayer b;
  b.id = 5;
  b.joined = true;
  b.name = "Боря";
  b.skin = 6;
  b.pos = {-2, 1, 2};
  // The host is not in its own list: its entry is written from P and gName under id 0, which with
  // the two joined clients makes the count of 3.
  netPlayers = {a, waiting, b};
  std::string msg = PlayersMessage();
  EXPECT_EQ((unsigned char)msg[1], 3);

  // Client 5 reads it: the host and client 2, never itself.
  netMode = NetMode::Client;
  myId = 5;
  // Id 9 is not in the message, so reading the list must remove this player.
  NetPlayer stale;
  stale.id = 9;
  stale.joined = true;
  netPlayers = {stale};
  Rd r(msg, 1);
  ReadPlayers(r);
  // Stops the test here if the size is wrong, because the lines below index both entries.
  ASSERT_EQ(netPlayers.size(), 2u);
  EXPECT_EQ(netPlayers[0].id, 0);
  EXPECT_EQ(netPlayers[0].name, "Вася");
  EXPECT_TRUE(netPlayers[0].flags & PFlag::Admin);
  // The host is new to this client, so its first position away from the origin is also the drawn
  // one.
  EXPECT_TRUE(netPlayers[0].drawPos.x == 3 && netPlayers[0].drawPos.z == 4);
  EXPECT_EQ(netPlayers[1].id, 2);
  EXPECT_EQ(netPlayers[1].name, "Аня");
  EXPECT_TRUE(netPlayers[1].joined);

  // A list cut inside the second entry keeps that player as it was and drops the unlisted.
  netPlayers[1].pos = {42, 0, 42};
  // The last 43 bytes are client 5's entry: its id and 41 bytes of state, which is 33 plus an
  // 8-byte name. Ten more bytes reach back into client 2's state, while its id is still there to
  // be read.
  std::string cut = msg.substr(0, msg.size() - 43 - 10);  // inside the entry of client 2
  Rd rc(cut, 1);
  ReadPlayers(rc);
  ASSERT_EQ(netPlayers.size(), 2u);
  EXPECT_EQ(netPlayers[1].pos.x, 42);

  // A body without even a count and one with a count of zero both empty the list.
  for (std::string empty : {std::string("\x05", 1), std::string("\x05\x00", 2)}) {
    Rd re(empty, 1);
    ReadPlayers(re);
    EXPECT_TRUE(netPlayers.empty());
    // Puts a player back, so the second pass has something to clear.
    netPlayers = {stale};
  }
}
