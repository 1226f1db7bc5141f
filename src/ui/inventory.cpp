// Inventory screen. Filled by a later interface issue.
#include "ui/inventory.h"

void DrawInventoryScreen() {}
void DrawItemIcon(int, Rectangle) {}
