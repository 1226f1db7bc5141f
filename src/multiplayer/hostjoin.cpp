// Host key and the host and join forms. Filled by the multiplayer issue.
#include "multiplayer/hostjoin.h"

std::string hostIps;
std::string netError;

Field fMaster{"", true, false, 32};
Field fServerPass{"", false, false, 24};
Field fHostPort{"7777", false, true, 5};
Field fJoinIp{"", false, false, 60};
Field fJoinPort{"7777", false, true, 5};
Field fJoinPass{"", true, false, 24};

std::string LoadHostKey() { return {}; }
void DrawHostScreen() {}
void DrawJoinScreen() {}
