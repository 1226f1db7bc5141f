// GLSL 330 sources of the lit and model programs and of the three post-processing programs.
#pragma once
#include <string>

extern const char* const LIT_VS;    // batch geometry, already in world space
extern const char* const MODEL_VS;  // external models with normals and a model matrix
extern const char* const LIT_FS;    // the lit fragment program, starting with its version line
extern const char* const PP_BRIGHT_FS;
extern const char* const PP_BLUR_FS;
extern const char* const PP_FINAL_FS;

// A variant of the lit fragment program: the same source with MODEL_SHADER defined for models,
// and without the shadow lookup or the flashlight block when they are left out.
std::string LitFragmentSource(bool model, bool shadowLookup, bool flashlight);
