// Editors. Filled by a later interface issue.
#include "ui/editors.h"

void DrawBoardScreen() {}
void DrawNotebookScreen() {}
