// The typing race's record. Its rules come with the typing race.
#include "desk/race.h"

TypingGame typing;
