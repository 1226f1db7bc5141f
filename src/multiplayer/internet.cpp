// The probe's result as the host reads it: two status lines and a colour, naming the server's
// port and the host's address where the player must open the port by hand.
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"
#include "net/probe.h"

void InternetStatus(const net::InternetInfo& info, std::string& line1, std::string& line2, Color& col) {
  line2.clear();
  if (info.state != (int)net::ProbeState::Done) {
    line1 = "Проверяем интернет и роутер...";
    col = {170, 175, 190, 255};
  } else if (info.externalIp.empty()) {
    line1 = "Не удалось узнать адрес. Есть ли интернет?";
    col = {255, 110, 100, 255};
  } else if (info.cgnat) {
    line1 = "Провайдер не пускает входящие подключения (CGNAT).";
    line2 = "Играйте через VPN или через сервис туннелей.";
    col = {255, 180, 80, 255};
  } else if (info.portOpen) {
    line1 = "Порт открыт сам — друзья могут заходить!";
    col = {120, 230, 130, 255};
  } else {
    line1 = "Роутер не открыл порт сам (выключен UPnP).";
    line2 = "Откройте TCP-порт " + std::to_string(serverPort) + " на роутере для " +
            (info.localIp.empty() ? hostIps : info.localIp);
    col = {255, 180, 80, 255};
  }
}
