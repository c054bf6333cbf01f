/*
 * Declares the GLSL sources in vertex and fragment pairs; each is complete except kQuadFragment,
 * which needs a #version line and a look's #define in front.
 */
#pragma once

namespace render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kShadowMaskVertex;
extern const char* const kShadowMaskFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;

}  // namespace render::shaders
