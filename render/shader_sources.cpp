#include "render/shader_sources.h"

namespace render::shaders {

// Low-poly look: vertex colours, a warm key light wrapped softly around the shapes, a cool sky
// fill from above and a haze towards the horizon colour so distant things sit in the sky.
// The light is worked out per vertex, which is exact for flat faces and near enough on the few
// rounded ones: a software rasteriser pays for every instruction of the fragment shader on each
// pixel. What varies inside a face stays per pixel: the darker foot of the sides, the soft
// shoulder on bright colours and the haze.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
out vec3 vFlat;
out vec3 vFoot;
out vec3 vFromCamera;
out float vHeight;
out float vAlpha;
flat out float vLit;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 base = aColor.rgb * uColor.rgb;
  vec3 n = normalize(uNormalMatrix * aNormal);
  // A face seen from behind is lit on the side the camera sees; on a flat face this is the same
  // for its three corners.
  vFromCamera = world.xyz - uCameraPosition;
  if (dot(n, vFromCamera) > 0.0) n = -n;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float wrap = max((dot(n, -uLightDirection) + 0.25) / 1.25, 0.0);
  // Sides darken towards their foot, which sets walls and counters on the floor: the fragment
  // adds vFoot times how far up the foot the pixel is.
  float side = 1.0 - abs(n.y);
  vec3 lit = base * (ambient * (1.0 - 0.28 * side) + uLightColor * wrap * 0.65);
  vFlat = mix(base, lit, uLit);
  vFoot = base * ambient * (0.28 * side * uLit);
  vHeight = world.y;
  vAlpha = aColor.a * uColor.a;
  vLit = uLit;
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vFlat;
in vec3 vFoot;
in vec3 vFromCamera;
in float vHeight;
in float vAlpha;
flat in float vLit;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec3 rgb = vFlat + vFoot * smoothstep(0.0, 0.9, vHeight);
  // A soft shoulder instead of a hard clip keeps pale tops from burning out to white.
  vec3 over = max(rgb - 0.8, 0.0) * vLit;
  rgb += over / (1.0 + over * 5.0) - over;
  float fog = smoothstep(uFogRange.x, uFogRange.y, length(vFromCamera));
  fragColor = vec4(mix(rgb, uFogColor, fog * vLit), vAlpha);
}
)";

const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aColor2;
layout(location = 4) in vec4 aParams;
layout(location = 5) in float aEffect;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vColor2;
out vec4 vParams;
flat out int vEffect;
void main() {
  vUv = aUv;
  int corner = gl_VertexID % 4;
  vLocal = vec2(corner == 1 || corner == 2 ? 1.0 : 0.0, corner >= 2 ? 1.0 : 0.0);
  vColor = aColor;
  vColor2 = aColor2;
  vParams = aParams;
  vEffect = int(aEffect + 0.5);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Every QuadLook's fragment shader, after its #version and the #define that picks the look (see
// QuadFragmentSource).
const char* const kQuadFragment = R"(
precision mediump float;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vColor2;
in vec4 vParams;
flat in int vEffect;
uniform sampler2D uTexture;  // the picture, or the glyphs' distance field
uniform vec2 uViewport;
#if defined(LOOK_TEXT)
// The depth of a scene drawn at a lower resolution, which world labels are drawn after at the
// screen's own; plain white (the far plane) for labels drawn with the scene or over it.
uniform highp sampler2D uSceneDepth;
#endif
out vec4 fragColor;
const float TAU = 6.2831853;
void main() {
  vec4 c;
#if defined(LOOK_TEXT)
  // Hidden behind whatever the scene holds nearer, as the depth test would hide it in the scene.
  if (gl_FragCoord.z > texture(uSceneDepth, gl_FragCoord.xy / uViewport).r + 1e-5) discard;
  float d = texture(uTexture, vUv).a;
  float w = max(fwidth(d) * 0.75, 0.004);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float edge = 0.5 - vParams.x;
  float outline = vParams.x > 0.0 ? smoothstep(edge - w, edge + w, d) : 0.0;
  float rim = outline * (1.0 - fill) * vColor2.a;
  float alpha = fill * vColor.a + rim;
  c = vec4(mix(vColor2.rgb, vColor.rgb, fill * vColor.a / max(alpha, 0.001)), alpha);
#elif defined(LOOK_GLOW)
  if (vEffect == 5) {  // the spotlight
    vec2 p = gl_FragCoord.xy / uViewport - vParams.xy;
    p.x *= uViewport.x / uViewport.y;
    float hole = smoothstep(vParams.z, vParams.z * 1.25 + 0.01, length(p));
    c = vec4(vColor.rgb, vColor.a * hole);
  } else {
    // 3: the soft shadow, 4: a particle
    float r = length(vLocal * 2.0 - 1.0);
    float inner = vEffect == 3 ? 0.1 : 0.55;
    c = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(inner, 1.0, r)));
  }
#else
  // 0 (1 the ring) with a picture; 6 (7) the same without one
  c = (vEffect >= 6 ? vec4(1.0) : texture(uTexture, vUv)) * vColor;
  if (vParams.w > 0.0 && c.a <= vParams.w) discard;  // a mask's cut-off
#if defined(LOOK_RING)
  vec2 p = vLocal - 0.5;
  float turn = fract(atan(p.x, p.y) / TAU + 1.0);
  if (turn > vParams.x) discard;
#endif
#endif
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// Planar shadows: each caster squashed onto the ground plane along the light. Parts lying on the
// ground already (floors, pads, the feet) would only shadow themselves, so they are cut away.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec3 uLightDirection;
uniform float uShadowHeight;
out float vHeight;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vHeight = world.y - uShadowHeight;
  vec3 onGround = world.xyz + uLightDirection * ((uShadowHeight - world.y) / uLightDirection.y);
  gl_Position = uViewProjection * vec4(onGround, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
in float vHeight;
uniform vec4 uShadowColor;
out vec4 fragColor;
void main() {
  if (vHeight < 0.04) discard;
  fragColor = uShadowColor;
}
)";

// The static shadows' picture (see ShadowMask) laid on the ground: a texel counts as shadow from
// half up, so the bilinear blend between texels draws straight edges instead of steps.
const char* const kShadowMaskVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform vec4 uCovered;  // the picture's ground: its low x and z, and one over its size
out vec2 vUv;
void main() {
  vUv = (aPosition.xz - uCovered.xy) * uCovered.zw;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// High precision: the picture is thousands of texels across, more than a half float tells apart.
const char* const kShadowMaskFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uMask;
uniform vec4 uShadowColor;
out vec4 fragColor;
void main() {
  if (texture(uMask, vUv).r < 0.5) discard;
  fragColor = uShadowColor;
}
)";

// A full-screen triangle; the ray through each pixel picks the gradient colour. Under a
// perspective the ray's direction changes linearly across the screen, so it is found at the
// corners and blended, not unprojected again for every pixel.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - near.xyz / near.w;
  // On the far plane: drawn after the scene, it only fills what nothing covered.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uGroundFade;  // below level, the ground colour is reached where -dir.y is its inverse
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  vec3 c = dir.y > 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, min(-dir.y * uGroundFade, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

// The scene's lower-resolution picture over the whole screen.
const char* const kStretchVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

}  // namespace render::shaders
