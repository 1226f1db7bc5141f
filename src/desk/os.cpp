// Desktop. Filled by the desk issue.
#include "desk/os.h"

OsState os;

void DrawOS(Rectangle, bool, bool, bool) {}
void UpdateOS(float) {}
