// Host key and the host and join forms. Filled by the multiplayer issue.
#include "multiplayer/hostjoin.h"

std::string hostIps;

std::string LoadHostKey() { return {}; }
void DrawHostScreen() {}
void DrawJoinScreen() {}
