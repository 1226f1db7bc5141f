// Optional model files for furniture and tools, with primitive fallbacks.
#pragma once

void LoadModels();
// Every loaded model gets the lit model program or the default one, per the settings.
void ApplyModelPrograms();
