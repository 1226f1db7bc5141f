// Model assets. Filled by the scene issue.
#include "render/models.h"

void LoadModels() {}
void ApplyModelPrograms() {}
