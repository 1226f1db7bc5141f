// Item models. Filled by the scene issue.
#include "render/itemmodels.h"

void DrawItemModel(int, float, bool, bool) {}
void DrawWorldItems() {}
