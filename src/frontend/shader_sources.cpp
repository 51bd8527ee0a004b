#include "frontend/shader_sources.h"

namespace cs::frontend::shaders {

// Sky colours and the sun are shared by the sky, the reflections and the ambient light.
#define CS_SKY_FUNCTIONS                                                               \
  "uniform vec3 uSkyTop;\n"                                                            \
  "uniform vec3 uSkyHorizon;\n"                                                        \
  "uniform vec3 uSkyGround;\n"                                                         \
  "uniform vec3 uSunDir;\n"                                                            \
  "uniform vec3 uSunColor;\n"                                                          \
  "vec3 groundTone() {\n"                                                              \
  "  return mix(uSkyGround, vec3(dot(uSkyGround, vec3(0.333))), 0.7) * 0.75;\n"        \
  "}\n"                                                                                \
  "vec3 skyColor(vec3 d, float blur) {\n"                                              \
  "  float y = clamp(d.y, -1.0, 1.0);\n"                                               \
  "  float up = sqrt(max(y, 0.0));\n"                                                  \
  "  vec3 c = y >= 0.0 ? mix(uSkyHorizon, uSkyTop, mix(up, y, blur))\n"                \
  "                    : mix(uSkyHorizon, groundTone(), clamp(-y * 3.0, 0.0, 1.0));\n" \
  "  float s = max(dot(d, uSunDir), 0.0);\n"                                           \
  "  float s2 = s * s; float s4 = s2 * s2; float s8 = s4 * s4;\n"                      \
  "  float s32 = s8 * s8; s32 *= s32; float s512 = s32 * s32; s512 *= s512;\n"         \
  "  c += uSunColor * (mix(s512 * 6.0, s8 * 0.35, blur) + s8 * 0.12);\n"               \
  "  return c;\n"                                                                      \
  "}\n"

// The sun's highlight for a roughness a (squared): GGX with Schlick's Fresnel, to be times the
// sun's colour and n.l.
#define CS_SUN_HIGHLIGHT                                                            \
  "vec3 sunHighlight(vec3 f0, float a, float nh, float hv, float nl, float nv) {\n" \
  "  float dd = nh * nh * (a * a - 1.0) + 1.0;\n"                                   \
  "  float d = a * a / (3.14159 * dd * dd);\n"                                      \
  "  float fh = 1.0 - hv;\n"                                                        \
  "  float fh2 = fh * fh;\n"                                                        \
  "  vec3 f = f0 + (1.0 - f0) * (fh2 * fh2 * fh);\n"                                \
  "  float k = a * 0.5;\n"                                                          \
  "  return d * f * (0.25 / ((nl * (1.0 - k) + k) * (nv * (1.0 - k) + k)));\n"      \
  "}\n"

// The sky's reflection weighed by the surface's Fresnel, averaged over the view (a fitted curve).
#define CS_ENV_BRDF                                                \
  "vec3 envBrdf(vec3 f0, float roughness, float nv) {\n"           \
  "  const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);\n"        \
  "  const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);\n"            \
  "  vec4 r = roughness * c0 + c1;\n"                              \
  "  float a004 = min(r.x * r.x, exp2(-9.28 * nv)) * r.x + r.y;\n" \
  "  vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;\n"                 \
  "  return f0 * ab.x + ab.y;\n"                                   \
  "}\n"

const char* const kMeshVertex = CS_SKY_FUNCTIONS CS_ENV_BRDF CS_SUN_HIGHLIGHT R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
out vec3 vHemi;
#if defined(VERTEX_SKY) || defined(VERTEX_LIT)
uniform vec3 uCamPos;
uniform float uSmoothness;
#endif
#ifdef VERTEX_SKY
out vec3 vEnv;
#endif
#ifdef VERTEX_LIT
uniform vec4 uColor;
uniform float uMetallic;
uniform vec3 uReflectTint;
uniform vec3 uAmbient;
#ifdef LIT_TERMS_APART
out vec3 vSun;       // the sun's light on the surface, for its diffuse colour
out vec3 vSunSpec;   // the sun's highlight (the paint's flakes: for its colour)
out vec3 vSkyLight;  // ambient and hemisphere, for its diffuse colour
out vec3 vEnvLight;  // the sky's reflection, weighed
#else
out vec3 vLitDiffuse;  // all the light for the diffuse colour
out vec3 vLitAdded;    // highlight and reflection (the paint's flakes: for its colour)
#endif
#endif
#ifdef LAMP_MAP
uniform vec4 uLampMapU;  // the mesh's own position to its lamp map
uniform vec4 uLampMapV;
out vec2 vLampUv;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  // The sky's light on the surface changes slowly across it: worked out per corner.
  vec3 n = normalize(vNormal);
  vHemi = mix(uSkyGround, mix(uSkyHorizon, uSkyTop, 0.5), n.y * 0.5 + 0.5);
#ifdef VERTEX_SKY
  // A rough surface's blurred reflection, per corner too.
  vEnv = skyColor(reflect(normalize(world.xyz - uCamPos), n),
                  max(1.0 - clamp(uSmoothness, 0.0, 1.0), 0.04));
#endif
#ifdef VERTEX_LIT
  // Where pixels are dear, the sun and the sky are worked out per corner and the pixel only
  // weighs them by its own colour: across a small part's dense triangles, or over a rough
  // surface's slow gradients, the picture is all but the same.
  vec3 v = normalize(uCamPos - world.xyz);
  float nv = max(dot(n, v), 1e-4);
  float nl = max(dot(n, uSunDir), 0.0);
  vec3 h = normalize(uSunDir + v);
  float nh = max(dot(n, h), 0.0);
  float roughness = max(1.0 - clamp(uSmoothness, 0.0, 1.0), 0.04);
  float metal = clamp(uMetallic, 0.0, 1.0);
  vec3 sun = uSunColor * nl;
  vec3 skyLight = uAmbient * 0.8 + vHemi * 0.35;
#ifdef CLEARCOAT
  const float fa = 0.3;
  float fdd = nh * nh * (fa * fa - 1.0) + 1.0;
  vec3 sunSpec = uSunColor * (metal * 0.5 * fa * fa / (3.14159 * fdd * fdd) * nl);
  vec3 envLight = metal * 0.5 * vHemi;  // the flakes' sky, for the paint's colour
#else
  float a = roughness * roughness;
  vec3 f0 = mix(vec3(0.04), uColor.rgb, metal);
  vec3 sunSpec = sunHighlight(f0, a, nh, max(dot(h, v), 0.0), nl, nv) * uSunColor * nl * 3.14159;
  vec3 envLight = skyColor(reflect(-v, n), roughness) * uReflectTint * envBrdf(f0, roughness, nv);
#endif
#ifdef LIT_TERMS_APART
  vSun = sun;
  vSkyLight = skyLight;
  vSunSpec = sunSpec;
  vEnvLight = envLight;
#else
  // Nothing per pixel darkens one term and not the others: two sums are enough.
  vLitDiffuse = sun + skyLight;
  vLitAdded = sunSpec + envLight;
#endif
#endif
  vUv = aUv;
#ifdef LAMP_MAP
  vLampUv = vec2(dot(uLampMapU, vec4(aPosition, 1.0)), dot(uLampMapV, vec4(aPosition, 1.0)));
#endif
  vLight = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// The software renderer runs both sides of every branch, so each feature is compiled in or out
// (UNLIT, TEXTURED, GLASS, CLEARCOAT, SHADOWS, PCF9, POINTS, BLOBS, FOG, VERTEX_SKY, LAMP_MAP,
// VERTEX_LIT with LIT_TERMS_APART) instead of tested.
const char* const kLitFragment =
    "in vec3 vWorld;\n"
    "in vec3 vNormal;\n"
    "in vec2 vUv;\n"
    "in vec4 vLight;\n"
    "in vec3 vHemi;\n"
    "#ifdef VERTEX_SKY\n"
    "in vec3 vEnv;\n"
    "#endif\n"
    "#if defined(VERTEX_LIT) && defined(LIT_TERMS_APART)\n"
    "in vec3 vSun;\n"
    "in vec3 vSunSpec;\n"
    "in vec3 vSkyLight;\n"
    "in vec3 vEnvLight;\n"
    "#elif defined(VERTEX_LIT)\n"
    "in vec3 vLitDiffuse;\n"
    "in vec3 vLitAdded;\n"
    "#endif\n"
    "#ifdef LAMP_MAP\n"
    "in vec2 vLampUv;\n"
    "uniform sampler2D uLampMap;\n"
    "uniform vec3 uLampNormal;  // the side the map was made for\n"
    "uniform float uLampScale;  // the map holds the square root of the light against this\n"
    "#endif\n"
    "out vec4 fragColor;\n" CS_SKY_FUNCTIONS CS_ENV_BRDF CS_SUN_HIGHLIGHT R"(
uniform vec4 uColor;          // linear, alpha
uniform vec3 uEmission;
uniform float uMetallic;
uniform float uSmoothness;
uniform vec3 uReflectTint;
uniform sampler2D uTex;
uniform vec2 uTexScale;
uniform vec3 uCamPos;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
#ifdef BLOBS
uniform vec4 uBlobs[BLOB_COUNT];       // centre xyz, radius along x
uniform vec2 uBlobExtra[BLOB_COUNT];   // radius along z, height
#endif
#ifdef POINTS
uniform vec4 uPoints[POINT_COUNT];     // position, range
uniform vec3 uPointColors[POINT_COUNT];
#endif
uniform vec3 uFogColor;
uniform vec2 uFogRange;

float shadowAt(vec3 n, vec3 l) {
#ifdef SHADOWS
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  float bias = uShadowTexel * (1.5 + 3.0 * (1.0 - abs(dot(n, l))));
  float ref = min(p.z - bias, 0.9999);
#ifdef PCF9
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.2, ref));
  return sum / 9.0;
#else
  return texture(uShadowMap, vec3(p.xy, ref));
#endif
#else
  return 1.0;
#endif
}

// Soft dark patches under cars: contact shadow and ambient occlusion in one.
float blobOcclusion(vec3 n) {
  float occ = 1.0;
#ifdef BLOBS
  for (int i = 0; i < BLOB_COUNT; ++i) {
    vec3 c = uBlobs[i].xyz;
    vec2 r = vec2(uBlobs[i].w, uBlobExtra[i].x);
    float dy = vWorld.y - c.y;
    vec2 q = (vWorld.xz - c.xz) / r;
    float k = 1.0 - smoothstep(0.35, 1.0, length(q));
    k *= clamp(n.y, 0.0, 1.0) * (1.0 - clamp(dy / uBlobExtra[i].y, 0.0, 1.0)) * step(-0.35, dy);
    occ = min(occ, 1.0 - 0.75 * k);
  }
#endif
  return occ;
}


void main() {
#ifdef TEXTURED
  vec4 tex = texture(uTex, vUv * uTexScale);
  tex.rgb *= tex.rgb;  // close enough to the display curve, and cheap
  vec3 albedo = uColor.rgb * tex.rgb;
  float alpha = uColor.a * tex.a;
#else
  vec3 albedo = uColor.rgb;
  float alpha = uColor.a;
#endif
  vec3 color;
#ifdef UNLIT
  color = albedo + uEmission;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCamPos - vWorld);
  float nv = max(dot(n, v), 1e-4);
  vec3 l = uSunDir;
  float roughness = max(1.0 - clamp(uSmoothness, 0.0, 1.0), 0.04);
  float a = roughness * roughness;
  float metal = clamp(uMetallic, 0.0, 1.0);
  vec3 f0 = mix(vec3(0.04), albedo, metal);
  vec3 diffuseColor = albedo * (1.0 - metal);

  float shadow = shadowAt(n, l);
  float occ = blobOcclusion(n);

  vec3 h = normalize(l + v);
  float nl = max(dot(n, l), 0.0);
  float nh = max(dot(n, h), 0.0);
  vec3 r = reflect(-v, n);
  float envOcc = occ * mix(0.55, 1.0, shadow);

  vec3 points = vec3(0.0);
#ifdef LAMP_MAP
  // Lamps that stand still, on a large flat surface: their light was worked out once.
  vec3 lamps = texture(uLampMap, vLampUv).rgb;
  points = lamps * lamps * (uLampScale * clamp(dot(n, uLampNormal) * 4.0, 0.0, 1.0));
#endif
#ifdef POINTS
  for (int i = 0; i < POINT_COUNT; ++i) {
    vec3 to = uPoints[i].xyz - vWorld;
    float inv = inversesqrt(max(dot(to, to), 1e-6));
    float fall = clamp(1.0 - 1.0 / (inv * uPoints[i].w), 0.0, 1.0);
    points += uPointColors[i] * (max(dot(n, to) * inv, 0.0) * fall * fall);
  }
#endif

#ifdef CLEARCOAT
  // Car paint: the same base colour all over (the vinyl in it), metallic flakes that light up
  // in the paint's own colour, and a clear lacquer whose gloss is the smoothness. The lacquer
  // alone mirrors the room or the sky, so a panel that faces the floor stays its colour.
  float gloss = clamp(uSmoothness, 0.0, 1.0);
  vec3 base = albedo * (1.0 - 0.4 * metal);
#if defined(VERTEX_LIT) && defined(LIT_TERMS_APART)
  vec3 light = vSun * shadow + vSkyLight * occ;
  vec3 flakes = albedo * (vSunSpec * shadow + vEnvLight * occ);
#elif defined(VERTEX_LIT)
  vec3 light = vLitDiffuse;
  vec3 flakes = albedo * vLitAdded;
#else
  vec3 light = uSunColor * (nl * shadow) + (uAmbient * 0.8 + vHemi * 0.35) * occ;
  const float fa = 0.3;
  float fdd = nh * nh * (fa * fa - 1.0) + 1.0;
  float flakeSun = fa * fa / (3.14159 * fdd * fdd) * nl * shadow;
  vec3 flakes = albedo * metal * (uSunColor * flakeSun * 0.5 + vHemi * 0.5 * occ);
#endif
  color = base * light + flakes + points * base + uEmission;
  float ca = mix(0.2, 0.015, gloss);
  float cdd = nh * nh * (ca * ca - 1.0) + 1.0;
  float cd = ca * ca / (3.14159 * cdd * cdd);
  float fv = 1.0 - nv;
  float fv2 = fv * fv;
  float cf = min(0.04 + 0.96 * fv2 * fv2 * fv, 0.5) * mix(0.35, 1.0, gloss);
  vec3 coatSun = uSunColor * min(cd * 0.25, 40.0) * cf * nl * shadow;
  vec3 coatEnv = skyColor(r, 1.0 - gloss) * uReflectTint * (cf * envOcc);
  color = color * (1.0 - cf) + coatSun + coatEnv;
  vec3 env = coatEnv;
#elif defined(VERTEX_LIT) && defined(LIT_TERMS_APART)
  color = diffuseColor * (vSun * shadow + vSkyLight * occ + points) + vSunSpec * shadow +
          vEnvLight * envOcc + uEmission;
#elif defined(VERTEX_LIT)
  color = diffuseColor * (vLitDiffuse + points) + vLitAdded + uEmission;
#else
  vec3 highlight = sunHighlight(f0, a, nh, max(dot(h, v), 0.0), nl, nv);
  vec3 sun = (diffuseColor / 3.14159 + highlight) * uSunColor * nl * shadow * 3.14159;

  // Sky: hemisphere light and blurred reflections.
  vec3 ambient = diffuseColor * (uAmbient * 0.8 + vHemi * 0.35) * occ;
#ifdef VERTEX_SKY
  vec3 env = vEnv * uReflectTint;
#else
  vec3 env = skyColor(r, roughness) * uReflectTint;
#endif
  color = sun + points * diffuseColor + ambient + env * envBrdf(f0, roughness, nv) * envOcc +
          uEmission;
#endif
#ifdef GLASS
  float gv = 1.0 - nv;
  float fres = 0.08 + 0.92 * gv * gv * gv * gv;
  color = albedo * 0.08 + env * (0.25 + fres);
  alpha = clamp(alpha * 0.55 + fres, 0.35, 0.95);
#endif
#endif
#ifdef FOG
  float fog = clamp((distance(uCamPos, vWorld) - uFogRange.x) /
                    max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  color = mix(color, uFogColor, fog);
#endif
  // Filmic curve, then the display's gamma (a square root is near enough).
  color = color * (2.51 * color + 0.03) / (color * (2.43 * color + 0.59) + 0.14);
  fragColor = vec4(sqrt(clamp(color, 0.0, 1.0)), alpha);
}
)";

// Reads only the position, at the same location 0 as the mesh shader, so a mesh's vertex layout
// serves both. For a shadow map, uViewProj has to be the matrix that kMeshVertex receives as
// uLightViewProj; otherwise shadowAt compares depths from two different views. The matrices are
// multiplied together before the position here, while kMeshVertex goes through world space first,
// so the two results can differ in their last bits and an equal-depth test between them cannot be
// relied on.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

// Nothing to compute: the depth comes from gl_Position through the rasterizer. With no output
// declared, the pass suits a target without colour, or one with colour writes off. No texture is
// read and nothing is discarded, so the see-through parts of a textured mesh drawn with it fill
// the depth buffer like solid ones.
const char* const kDepthFragment = R"(
void main() {}
)";

// The view direction is worked out at the three corners and interpolated: exact for a view
// that only turns, and no matrix work per pixel.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
  vDir = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment =
    "in vec3 vDir;\n"
    "out vec4 fragColor;\n" CS_SKY_FUNCTIONS R"(
void main() {
  vec3 c = skyColor(normalize(vDir), 0.0);
  c = c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14);
  fragColor = vec4(sqrt(clamp(c, 0.0, 1.0)), 1.0);
}
)";

// Smoke: camera-facing quads, one per particle, expanded from a point stream. The shade changes
// only a little across a puff, so it is worked out per corner; per pixel only the soft round
// edge (no discard: outside the circle the alpha is zero and the blend leaves the pixel).
const char* const kSmokeVertex = R"(
layout(location = 0) in vec4 aParticle;  // position, size
layout(location = 1) in vec4 aColor;     // linear colour, alpha
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uLight;
out vec2 vCorner;
out vec4 vColor;  // the display's colour, alpha
void main() {
  int corner = gl_VertexID % 6;
  vec2 c = vec2((corner == 1 || corner == 2 || corner == 4) ? 1.0 : -1.0,
                (corner == 2 || corner == 4 || corner == 5) ? 1.0 : -1.0);
  vCorner = c;
  vec3 k = aColor.rgb * uLight * (0.8 + 0.2 * (1.0 - c.y));
  k = k * (2.51 * k + 0.03) / (k * (2.43 * k + 0.59) + 0.14);
  vColor = vec4(sqrt(clamp(k, 0.0, 1.0)), aColor.a);
  vec3 p = aParticle.xyz + (uCamRight * c.x + uCamUp * c.y) * aParticle.w * 0.5;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kSmokeFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float q = max(1.0 - dot(vCorner, vCorner), 0.0);
  fragColor = vec4(vColor.rgb, vColor.a * q * sqrt(q));
}
)";

const char* const kScreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing of the 3D view, at its own size, where the steps are: the four neighbours find
// the edge and its direction, and the pixel is blended with its neighbours along the edge, which
// evens the steps out. Flat areas keep their pixel. The blend is made of the four texels already
// read (a bilinear tap at the same place costs the software renderer four times as much).
#define CS_EDGE_SMOOTHING \
  "uniform ivec2 uLast;  // the view's last pixel's column and row\n"                         \
  "float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }\n"                        \
  "vec3 at(ivec2 p) { return texelFetch(uView, clamp(p, ivec2(0), uLast), 0).rgb; }\n"        \
  "struct Around { vec3 m, n, s, e, w; };\n"                                                  \
  "Around around(ivec2 p) {\n"                                                                \
  "  return Around(at(p), at(p + ivec2(0, 1)), at(p + ivec2(0, -1)), at(p + ivec2(1, 0)),\n" \
  "                at(p + ivec2(-1, 0)));\n"                                                  \
  "}\n"                                                                                       \
  "vec3 smoothed(Around c) {\n"                                                               \
  "  float lm = luma(c.m), ln = luma(c.n), ls = luma(c.s), le = luma(c.e), lw = luma(c.w);\n" \
  "  float lo = min(lm, min(min(ln, ls), min(le, lw)));\n"                                    \
  "  float hi = max(lm, max(max(ln, ls), max(le, lw)));\n"                                    \
  "  if (hi - lo < max(0.04, hi * 0.125)) return c.m;\n"                                      \
  /* Along the edge, longest where it is nearly level or upright (the long steps); in      */ \
  /* texels, at most one in all, so the blend stays between the pixel and its neighbours.  */ \
  "  vec2 dir = vec2(ls - ln, lw - le);\n"                                                    \
  "  float reduce = max((ln + ls + le + lw) * 0.03125, 1.0 / 128.0);\n"                       \
  "  dir = abs(clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -6.0, 6.0) * 0.25);\n"     \
  "  dir /= max(dir.x + dir.y, 1.0);\n"                                                       \
  "  return c.m * (1.0 - dir.x - dir.y) + (c.e + c.w) * (0.5 * dir.x) +\n"                    \
  "         (c.n + c.s) * (0.5 * dir.y);\n"                                                   \
  "}\n"

const char* const kEdgeSmoothFragment =
    "uniform sampler2D uView;\n"
    "out vec4 fragColor;\n" CS_EDGE_SMOOTHING R"(
void main() { fragColor = vec4(smoothed(around(ivec2(gl_FragCoord.xy))), 1.0); }
)";

// A half view smoothed and made ready for its scale-up by two, once per view pixel: each of its
// four window pixels gets the smoothed pixel leaned towards the two neighbours on its side, as a
// bilinear scale-up by two would (its far corner left out). The four go to the four layers of
// a picture the window's pass reads with one fetch a pixel (worked out in every window pixel,
// the smoothing cost the software renderer a third of the race frame on two cores).
const char* const kHalfQuartersFragment =
    "uniform sampler2D uView;\n"
    "layout(location = 0) out vec4 lowerLeft;\n"
    "layout(location = 1) out vec4 lowerRight;\n"
    "layout(location = 2) out vec4 upperLeft;\n"
    "layout(location = 3) out vec4 upperRight;\n" CS_EDGE_SMOOTHING R"(
void main() {
  Around a = around(ivec2(gl_FragCoord.xy));
  vec3 m = smoothed(a) * 0.6;
  lowerLeft = vec4(m + (a.w + a.s) * 0.2, 1.0);
  lowerRight = vec4(m + (a.e + a.s) * 0.2, 1.0);
  upperLeft = vec4(m + (a.w + a.n) * 0.2, 1.0);
  upperRight = vec4(m + (a.e + a.n) * 0.2, 1.0);
}
)";

// The last pass over the window: the 3D view (filtered when it is smaller than the window), with
// WIDGETS the widgets' kept picture over it, premultiplied. A program of our own rather than the
// driver's blit, whose program the software renderer builds on the first frame and cannot keep.
// A half view (exactly half the window) is smoothed on its way up: with QUARTERS it already is,
// its four window pixels apiece in the four layers of uQuarters; with SMOOTH_HALF each window
// pixel smooths its view pixel here and leans towards the two neighbours on its side, as the
// quarters pass does (more work per window pixel, no picture of its own).
const char* const kPresentFragment =
    "in vec2 vUv;\n"
    "out vec4 fragColor;\n"
    "#ifdef QUARTERS\n"
    "uniform sampler2DArray uQuarters;\n"
    "uniform ivec2 uLast;  // the half view's last pixel's column and row\n"
    "#else\n"
    "uniform sampler2D uView;\n"
    "#endif\n"
    "#ifdef SMOOTH_HALF\n" CS_EDGE_SMOOTHING
    "#endif\n"
    R"(
#ifdef WIDGETS
uniform sampler2D uUi;
#endif
void main() {
#if defined(QUARTERS)
  ivec2 q = ivec2(gl_FragCoord.xy);
  ivec2 p = min(q / 2, uLast);
  ivec2 side = ivec2(equal(q - p * 2, ivec2(1)));
  vec3 c = texelFetch(uQuarters, ivec3(p, side.x + side.y * 2), 0).rgb;
#elif defined(SMOOTH_HALF)
  ivec2 q = ivec2(gl_FragCoord.xy);
  ivec2 p = min(q / 2, uLast);
  Around a = around(p);
  bvec2 odd = equal(q - p * 2, ivec2(1));
  vec3 c = smoothed(a) * 0.6 + ((odd.x ? a.e : a.w) + (odd.y ? a.n : a.s)) * 0.2;
#else
  vec3 c = texture(uView, vUv).rgb;
#endif
#ifdef WIDGETS
  vec4 ui = texelFetch(uUi, ivec2(gl_FragCoord.xy), 0);
  c = ui.rgb + c * (1.0 - ui.a);
#endif
  fragColor = vec4(c, 1.0);
}
)";

// The widgets' kept picture laid over the shown view where it has anything: rectangles in window
// pixels, the picture premultiplied (blended one, one minus its alpha).
const char* const kWidgetTilesVertex = R"(
layout(location = 0) in vec2 aPixel;
uniform vec2 uWindow;
void main() { gl_Position = vec4(aPixel / uWindow * 2.0 - 1.0, 0.0, 1.0); }
)";

const char* const kWidgetTilesFragment = R"(
uniform sampler2D uUi;
out vec4 fragColor;
void main() { fragColor = texelFetch(uUi, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace cs::frontend::shaders
