// Baked labels. Filled by the scene-core issue.
#include "render/labels.h"

void BakeLabels() {}
void BakeRaceBillboards() {}
