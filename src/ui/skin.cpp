// Skin and name screens. Filled by a later interface issue.
#include "ui/skin.h"

void DrawSkinScreen() {}
void DrawNameScreen() {}
