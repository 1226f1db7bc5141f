// Toasts and notices. Filled by the rules issue.
#include "core/toast.h"

std::vector<ToastEntry> toasts;

void Toast(const std::string&, Color) {}
void Notify(int, const std::string&, Color) {}
void NotifyAll(const std::string&, Color) {}
void TickToasts(float) {}
