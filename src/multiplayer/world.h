// The world snapshot: the host's shared world as one message, and its application on a client.
#pragma once
#include <string>
#include "core/codec.h"

// The whole snapshot message; empty when it would not fit in one transport frame.
std::string WorldMsg();
// Applies a snapshot: parts and the computer's state at once, the rest only when all of it was read
// and it lists no more items or fires than a host's world can have.
void ReadWorld(Rd& r);
