// The game's message kinds: the first byte of every frame between host and clients. Core writes
// a few of them itself (actions, given items and energy, notices, restarts), so they live here.
#pragma once

namespace MsgKind {
enum : int {
  Hello = 1, Welcome, Reject, State, Players, World, Action, GiveItem, GiveEnergy, Notice, Restart, Powers,
  Teleport
};
}
constexpr int MSG_KINDS = 13;
constexpr int PROTOCOL_VERSION = 8;  // a hello with any other version is refused
