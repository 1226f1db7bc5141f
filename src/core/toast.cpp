// The toast list with its timing, and notices for one player or for all of them.
#include "core/toast.h"
#include <algorithm>
#include "core/codec.h"
#include "core/msgkind.h"
#include "core/peers.h"
#include "net/transport.h"

// Keeps the list of short messages shown here and sends the same messages to other players. Local
// ones go through Push, which holds the length limit, and TickToasts ages them; Notify and
// NotifyAll choose between that list and a network message from NoticeMessage.
std::vector<ToastEntry> toasts;

static void Push(const std::string& text, Color color, bool keep) {
  toasts.push_back({text, TOAST_LIFE, color, keep});
  // One toast comes in at a time, so one erase restores the limit; the oldest goes even if keep is
  // set.
  if ((int)toasts.size() > TOAST_MAX) toasts.erase(toasts.begin());
}

void Toast(const std::string& text, Color color) { Push(text, color, false); }

void ToastThroughReset(const std::string& text, Color color) { Push(text, color, true); }

void ClearToasts() {
  toasts.erase(std::remove_if(toasts.begin(), toasts.end(), [](const ToastEntry& t) { return !t.keep; }),
               toasts.end());
}

std::string NoticeMessage(const std::string& text, Color color) {
  Wr w;
  w.u8(MsgKind::Notice);
  w.str(text);
  // Alpha is not sent.
  w.u8(color.r);
  w.u8(color.g);
  w.u8(color.b);
  return w.buf;
}

void Notify(int peer, const std::string& text, Color color) {
  if (peer == 0)
    Toast(text, color);
  else
    net::Send(peer, NoticeMessage(text, color));
}

void NotifyAll(const std::string& text, Color color) {
  Toast(text, color);
  if (netMode == NetMode::Host) SendAll(NoticeMessage(text, color));
}

void TickToasts(float dt) {
  for (ToastEntry& t : toasts) t.timeLeft -= dt;
  toasts.erase(std::remove_if(toasts.begin(), toasts.end(), [](const ToastEntry& t) { return t.timeLeft <= 0; }),
               toasts.end());
}
