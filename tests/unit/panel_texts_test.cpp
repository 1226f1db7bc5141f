// The texts of the join and host forms, the pause menu's server panel, My computer and the HUD's
// player card, measured with the Linux interface face: every line stays inside its panel and
// clear of the others, and a text too long for its room wraps whole into it.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/furniture.h"
#include "core/items.h"
#include "core/settings.h"
#include "desk/apps.h"
#include "main/menus.h"
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"
#include "net/probe.h"
#include "render/fonts.h"
#include "render/skins.h"
#include "ui/hud.h"

#ifndef _WIN32
namespace {

const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A face as LoadFontEx makes it (glyph metrics and atlas rectangles), without the texture, which
// needs a window. MeasureTextEx only asks that a font has a texture: a stand-in id that nothing
// draws with lets it measure.
Font MeasuringFont(int size) {
  Font f{};
  int bytes = 0;
  unsigned char* data = LoadFileData(DEJAVU, &bytes);
  if (data == nullptr) return f;
  std::vector<int> glyphs = GlyphList();
  f.baseSize = size;
  f.glyphPadding = 4;
  f.glyphs = LoadFontData(data, bytes, size, glyphs.data(), GLYPH_COUNT, FONT_DEFAULT, &f.glyphCount);
  UnloadFileData(data);
  if (f.glyphs == nullptr) return Font{};
  UnloadImage(GenImageFontAtlas(f.glyphs, &f.recs, f.glyphCount, size, f.glyphPadding, 0));
  f.texture.id = 1;
  return f;
}

class LinuxFace : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    savedSmall = fontSmall;
    savedBig = fontBig;
    fontSmall = MeasuringFont(28);
    fontBig = MeasuringFont(72);
  }
  static void TearDownTestSuite() {
    for (Font* f : {&fontSmall, &fontBig}) {
      UnloadFontData(f->glyphs, f->glyphCount);
      MemFree(f->recs);
    }
    fontSmall = savedSmall;
    fontBig = savedBig;
  }
  void SetUp() override { ASSERT_GT(fontSmall.glyphCount, 0) << DEJAVU << " is needed (fonts-dejavu-core)"; }
  // The panels read these; later tests find them as they were.
  void TearDown() override {
    serverPort = port;
    serverPassword = password;
    hostIps = ips;
    lastIp = last;
    fJoinPort.text = joinPort;
    osMachine = machine;
  }
  int port = serverPort, machine = osMachine;
  std::string password = serverPassword, ips = hostIps, last = lastIp, joinPort = fJoinPort.text;
  static Font savedSmall, savedBig;
};
Font LinuxFace::savedSmall{};
Font LinuxFace::savedBig{};

Rectangle Box(const PlacedText& t) { return Rectangle{t.x, t.y, TxtWidth(t.text, t.size), t.size}; }

bool Inside(Rectangle in, Rectangle r) {
  return r.x >= in.x && r.y >= in.y && r.x + r.width <= in.x + in.width && r.y + r.height <= in.y + in.height;
}

Rectangle Inset(Rectangle r, float dx, float dy) { return Rectangle{r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy}; }

// Every text inside room and none touching another.
void ExpectLaidOut(const std::vector<PlacedText>& texts, Rectangle room, const std::string& what) {
  for (size_t i = 0; i < texts.size(); i++) {
    Rectangle b = Box(texts[i]);
    EXPECT_TRUE(Inside(room, b)) << what << ": \"" << texts[i].text << "\" runs from " << b.x << "," << b.y
                                 << " to " << b.x + b.width << "," << b.y + b.height;
    for (size_t j = i + 1; j < texts.size(); j++)
      EXPECT_TRUE(texts[j].text.empty() || texts[i].text.empty() || !CheckCollisionRecs(b, Box(texts[j])))
          << what << ": \"" << texts[i].text << "\" touches \"" << texts[j].text << "\"";
  }
}

// The lines that hold a text whole, in order: what wrapping it left on screen.
std::string Joined(const std::vector<PlacedText>& texts, size_t from, size_t count) {
  std::string s;
  for (size_t k = from; k < from + count && k < texts.size(); k++) s += texts[k].text;
  return s;
}

size_t Find(const std::vector<PlacedText>& texts, const std::string& start) {
  for (size_t k = 0; k < texts.size(); k++)
    if (texts[k].text.rfind(start, 0) == 0) return k;
  return texts.size();
}

TEST_F(LinuxFace, FormErrorsWrapInsideTheFieldsAndThePanelGrowsForThem) {
  const char* const ERRORS[] = {
      "Не удалось подключиться. Проверьте IP-адрес, порт и что сервер запущен",
      "Неверный пароль создателя сервера",
      "Придумайте пароль, по которому друзья будут входить",
      "Порт должен быть от 1024 до 65535",
      "Порт 65535 уже занят",
      "Введите IP-адрес сервера",
      "Неверный порт",
      "Адрес сервера не найден",
      "Не удалось подключиться",
      "Сервер закрыл соединение",
      "У вас другая версия игры",
      "Вы забанены на этом сервере",
      "Неверный пароль сервера",
      "Сервер заполнен: уже 12 из 12 игроков",
  };
  struct Form {
    const char* name;
    FormLayout (*layout)(const std::string&);
    float height;
  } FORMS[] = {{"host form", HostFormLayout, 580}, {"join form", JoinFormLayout, 560}};
  for (const Form& form : FORMS) {
    const size_t notes = form.layout("").texts.size();
    for (const char* error : ERRORS) {
      FormLayout f = form.layout(error);
      const std::string what = std::string(form.name) + " with \"" + error + "\"";
      ExpectLaidOut(f.texts, Inset(f.panel, 8, 8), what);
      // The error spans no more than the fields do, and ends above the buttons.
      for (size_t k = notes; k < f.texts.size(); k++) {
        EXPECT_TRUE(Inside(Rectangle{f.panel.x + 40, f.panel.y, f.panel.width - 80, f.buttonsY - f.panel.y},
                           Box(f.texts[k])))
            << what << " line " << k - notes;
      }
      const size_t lines = f.texts.size() - notes;
      EXPECT_EQ(Joined(f.texts, notes, lines), error) << what;
      EXPECT_FLOAT_EQ(f.panel.height, form.height + 25.0f * (lines - 1)) << what;
      EXPECT_FLOAT_EQ(f.buttonsY, f.panel.y + f.panel.height - 72) << what;
    }
    // The failed connection's reason, 696 px wide, takes two lines; a short one keeps the panel.
    EXPECT_EQ(form.layout(ERRORS[0]).texts.size() - notes, 2u) << form.name;
    EXPECT_FLOAT_EQ(form.layout("Неверный порт").panel.height, form.height) << form.name;
  }
}

TEST_F(LinuxFace, ServerPanelTextsWrapInsideThePanel) {
  net::InternetInfo checking;
  checking.state = (int)net::ProbeState::Checking;
  net::InternetInfo done;
  done.state = (int)net::ProbeState::Done;
  net::InternetInfo offline = done;
  net::InternetInfo cgnat = done;
  cgnat.externalIp = "95.12.34.56";
  cgnat.cgnat = true;
  net::InternetInfo open = done;
  open.externalIp = "255.255.255.255";
  open.portOpen = true;
  net::InternetInfo closed = done;
  closed.externalIp = "203.0.113.200";
  closed.localIp = "192.168.100.200";
  net::InternetInfo closedNoLocal = done;
  closedNoLocal.externalIp = "a-forty-five-character-answer.example.invalid";
  const struct {
    const char* what;
    net::InternetInfo info;
    std::string password, ips;
  } CASES[] = {
      {"checking", checking, "1234", "192.168.1.10"},
      {"no public address", offline, "ШШШШШШШШШШШШШШШШШШШШШШШШ", "192.168.1.10"},
      {"behind CGNAT", cgnat, "друзья", "192.168.1.10, 10.0.0.5"},
      {"port open", open, "WWWWWWWWWWWWWWWWWWWWWWWW", "192.168.100.200"},
      {"port closed", closed, "1234", "192.168.100.200, 10.200.200.200, 172.31.255.255, 100.64.0.1"},
      {"port closed, no local address", closedNoLocal, "1234", "192.168.100.200, 10.200.200.200, 172.31.255.255"},
  };
  serverPort = 65535;
  for (const auto& c : CASES) {
    serverPassword = c.password;
    hostIps = c.ips;
    ServerPanel p = HostPanelLayout(c.info, 900, 100);
    ExpectLaidOut(p.texts, Inset(p.rect, 16, 8), c.what);
    if (!c.info.externalIp.empty()) {
      ASSERT_GT(p.copy.width, 0) << c.what;
      EXPECT_TRUE(Inside(p.rect, p.copy)) << c.what;
      for (const PlacedText& t : p.texts) EXPECT_FALSE(CheckCollisionRecs(Box(t), p.copy)) << c.what << ": " << t.text;
    }
    // Nothing of a wrapped text is lost.
    size_t pass = Find(p.texts, "Пароль для входа: ");
    size_t next = Find(p.texts, "Друзьям через интернет:");
    EXPECT_EQ(Joined(p.texts, pass, next - pass), "Пароль для входа: " + c.password) << c.what;
    size_t wifi = Find(p.texts, "Друзьям в той же Wi-Fi сети:");
    size_t admin = Find(p.texts, "Вы — админ");
    EXPECT_EQ(Joined(p.texts, wifi + 1, admin - wifi - 1), c.ips + ":65535") << c.what;
    EXPECT_EQ(admin, p.texts.size() - 1) << c.what;
  }
  // The carrier-NAT line, 445 px at 17 px, in two lines, with the hint under it.
  serverPassword = "1234";
  hostIps = "192.168.1.10";
  ServerPanel p = HostPanelLayout(cgnat, 900, 100);
  size_t at = Find(p.texts, "Провайдер");
  ASSERT_LT(at + 2, p.texts.size());
  EXPECT_EQ(p.texts[at].text + p.texts[at + 1].text, "Провайдер не пускает входящие подключения (CGNAT).");
  EXPECT_EQ(p.texts[at + 2].text, "Играйте через VPN или через сервис туннелей.");
  // Short texts leave the panel as it was.
  serverPort = 7777;
  net::InternetInfo plain = done;
  plain.externalIp = "95.12.34.56";
  plain.portOpen = true;
  EXPECT_FLOAT_EQ(HostPanelLayout(plain, 900, 100).rect.height, 330);

  lastIp = std::string(60, 'w');
  fJoinPort.text = "65535";
  ServerPanel client = ClientPanelLayout(900, 100);
  ExpectLaidOut(client.texts, Inset(client.rect, 16, 8), "client with a long address");
  EXPECT_GT(client.rect.height, 150);
  lastIp = "192.168.1.10";
  EXPECT_FLOAT_EQ(ClientPanelLayout(900, 100).rect.height, 150);
}

TEST_F(LinuxFace, MyComputerTextsStayInTheWindowAndTheirCards) {
  const Rectangle body{170, 82, 800, 558};
  const Rectangle cards[2] = {{194, 144, 360, 100}, {574, 144, 360, 100}};
  ResetWorld();
  struct Case {
    const char* what;
    bool giant, installed;
    int machine;
  } CASES[] = {{"giant computer", true, true, 0}, {"giant computer stripped", true, false, 0},
               {"class desk 12", false, true, 12}};
  for (const Case& c : CASES) {
    for (Component& part : comps) part.installed = c.installed;
    osMachine = c.machine;
    std::vector<PlacedText> t = MyComputerTexts(c.giant);
    ExpectLaidOut(t, Inset(body, 10, 10), c.what);
    // Each drive's label and line lie on its own card.
    for (size_t k = 1; k <= 4; k++) EXPECT_TRUE(Inside(cards[(k - 1) / 2], Box(t[k]))) << c.what << ": " << t[k].text;
  }
  ResetWorld();
}

TEST_F(LinuxFace, PlayerCardLinesWrapSoTheViewKeyShows) {
  const float w = 1280;
  const std::string NAMES[] = {"", "Вася", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "Шмель Шмелевич"};
  for (int skin = 0; skin < SKIN_COUNT; skin++)
    for (bool third : {false, true})
      for (const std::string& name : NAMES) {
        const std::string second = PlayerCardLine(skin, third);
        PlayerCard card = PlayerCardLayout(w, name, second);
        const std::string what = name + " / " + second;
        // Right of the face and clear of the card's right edge.
        ExpectLaidOut(card.texts, Rectangle{w - 238, card.rect.y, (w - 20) - (w - 238), card.rect.height - 4}, what);
        size_t at = Find(card.texts, "Зуббик ");
        EXPECT_EQ(Joined(card.texts, 0, at), name) << what;
        EXPECT_EQ(Joined(card.texts, at, card.texts.size() - at), second) << what;
        EXPECT_NE(card.texts.back().text.find("(V)"), std::string::npos) << what;
      }
  // "Зуббик Бурик  •  от первого лица (V)" is 275 px in a 218-px room: two lines, the card 20 taller.
  PlayerCard card = PlayerCardLayout(w, "Вася", PlayerCardLine(0, false));
  EXPECT_EQ(card.texts.size(), 3u);
  EXPECT_FLOAT_EQ(card.rect.height, 76);
  EXPECT_FLOAT_EQ(PlayerCardLayout(w, "Вася", "Зуббик Бурик").rect.height, 56);
}

}  // namespace
#endif
