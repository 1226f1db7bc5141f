// Monitor pictures. Filled by the desk issue.
#include "desk/monitor.h"

void RenderMonitor(float) {}
