#include "frontend/shader_sources.h"

namespace cs::frontend::shaders {

// Sky colours and the sun are shared by the sky, the reflections and the ambient light.
#define CS_SKY_FUNCTIONS                                                                    \
  "uniform vec3 uSkyTop;\n"                                                                 \
  "uniform vec3 uSkyHorizon;\n"                                                             \
  "uniform vec3 uSkyGround;\n"                                                              \
  "uniform vec3 uSunDir;\n"                                                                 \
  "uniform vec3 uSunColor;\n"                                                               \
  "vec3 skyColor(vec3 d, float blur) {\n"                                                   \
  "  float y = d.y;\n"                                                                      \
  "  vec3 up = mix(uSkyHorizon, uSkyTop, pow(clamp(y, 0.0, 1.0), mix(0.45, 1.0, blur)));\n" \
  "  vec3 down = mix(uSkyHorizon, uSkyGround, pow(clamp(-y * 3.0, 0.0, 1.0), 0.6));\n"      \
  "  vec3 c = y >= 0.0 ? up : down;\n"                                                      \
  "  float s = max(dot(d, uSunDir), 0.0);\n"                                                \
  "  c += uSunColor * (pow(s, mix(900.0, 12.0, blur)) * mix(6.0, 0.25, blur) +\n"           \
  "                    pow(s, 8.0) * 0.12);\n"                                              \
  "  return c;\n"                                                                           \
  "}\n"

const char* const kMeshVertex = R"(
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
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vLight = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment =
    "in vec3 vWorld;\n"
    "in vec3 vNormal;\n"
    "in vec2 vUv;\n"
    "in vec4 vLight;\n"
    "out vec4 fragColor;\n" CS_SKY_FUNCTIONS R"(
uniform vec4 uColor;          // linear, alpha
uniform vec3 uEmission;
uniform float uMetallic;
uniform float uSmoothness;
uniform int uUnlit;
uniform int uGlass;
uniform float uClearCoat;      // car paint's lacquer over the base
uniform vec3 uReflectTint;
uniform sampler2D uTex;
uniform vec2 uTexScale;
uniform vec3 uCamPos;
uniform vec3 uAmbient;
uniform int uShadows;         // 0 none, 1 shadow map
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uPcf;             // taps per side: 1 or 3
uniform int uReceiveShadows;
uniform int uBlobCount;
uniform vec4 uBlobs[8];       // centre xyz, radius along x
uniform vec2 uBlobExtra[8];   // radius along z, height
uniform int uPointCount;
uniform vec4 uPoints[4];      // position, range
uniform vec3 uPointColors[4];
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

float shadowAt(vec3 n, vec3 l) {
  if (uShadows == 0 || uReceiveShadows == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = uShadowTexel * (1.5 + 3.0 * (1.0 - abs(dot(n, l))));
  float ref = p.z - bias;
  if (uPcf <= 1) return texture(uShadowMap, vec3(p.xy, ref));
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.2, ref));
  return sum / 9.0;
}

// Soft dark patches under cars: contact shadow and ambient occlusion in one.
float blobOcclusion(vec3 n) {
  float occ = 1.0;
  for (int i = 0; i < uBlobCount; ++i) {
    vec3 c = uBlobs[i].xyz;
    vec2 r = vec2(uBlobs[i].w, uBlobExtra[i].x);
    float dy = vWorld.y - c.y;
    if (dy < -0.35 || dy > uBlobExtra[i].y) continue;
    vec2 q = (vWorld.xz - c.xz) / r;
    float d = length(q);
    float k = 1.0 - smoothstep(0.35, 1.0, d);
    k *= clamp(n.y, 0.0, 1.0) * (1.0 - clamp(dy / uBlobExtra[i].y, 0.0, 1.0));
    occ = min(occ, 1.0 - 0.75 * k);
  }
  return occ;
}

vec3 envBrdf(vec3 f0, float roughness, float nv) {
  const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
  const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
  vec4 r = roughness * c0 + c1;
  float a004 = min(r.x * r.x, exp2(-9.28 * nv)) * r.x + r.y;
  vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
  return f0 * ab.x + ab.y;
}

void main() {
  vec4 tex = texture(uTex, vUv * uTexScale);
  vec3 albedo = uColor.rgb * toLinear(tex.rgb);
  float alpha = uColor.a * tex.a;
  vec3 color;
  if (uUnlit == 1) {
    color = albedo + uEmission;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCamPos - vWorld);
    float nv = max(dot(n, v), 1e-4);
    vec3 l = uSunDir;
    float smooth_ = clamp(uSmoothness, 0.0, 1.0);
    float roughness = max(1.0 - smooth_, 0.04);
    float a = roughness * roughness;
    float metal = clamp(uMetallic, 0.0, 1.0);
    vec3 f0 = mix(vec3(0.04), albedo, metal);
    vec3 diffuseColor = albedo * (1.0 - metal);

    float shadow = shadowAt(n, l);
    float occ = blobOcclusion(n);

    // Sun: GGX with Schlick's Fresnel.
    vec3 h = normalize(l + v);
    float nl = max(dot(n, l), 0.0);
    float nh = max(dot(n, h), 0.0);
    float d = a * a / (3.14159 * pow(nh * nh * (a * a - 1.0) + 1.0, 2.0));
    vec3 f = f0 + (1.0 - f0) * pow(1.0 - max(dot(h, v), 0.0), 5.0);
    float k = a * 0.5;
    float vis = 0.25 / ((nl * (1.0 - k) + k) * (nv * (1.0 - k) + k));
    vec3 sun = (diffuseColor / 3.14159 + d * vis * f) * uSunColor * nl * shadow * 3.14159;

    // Point lights: diffuse with a soft falloff.
    vec3 points = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
      vec3 to = uPoints[i].xyz - vWorld;
      float dist = length(to);
      float fall = pow(clamp(1.0 - dist / uPoints[i].w, 0.0, 1.0), 2.0);
      points += diffuseColor * uPointColors[i] * max(dot(n, to / max(dist, 1e-3)), 0.0) * fall;
    }

    // Sky: hemisphere light and blurred reflections.
    vec3 hemi = mix(uSkyGround, mix(uSkyHorizon, uSkyTop, 0.5), n.y * 0.5 + 0.5);
    vec3 ambient = diffuseColor * (uAmbient * 0.8 + hemi * 0.35) * occ;
    vec3 r = reflect(-v, n);
    vec3 env = skyColor(r, roughness) * uReflectTint;
    float envOcc = occ * mix(0.55, 1.0, shadow);
    vec3 spec = env * envBrdf(f0, roughness, nv) * envOcc;
    color = sun + points + ambient + spec + uEmission;
    if (uClearCoat > 0.0) {
      // A thin glossy lacquer: its own sharp sun highlight and sky reflection on top.
      const float ca = 0.012;
      float cd = ca * ca / (3.14159 * pow(nh * nh * (ca * ca - 1.0) + 1.0, 2.0));
      float cf = 0.04 + 0.96 * pow(1.0 - nv, 5.0);
      vec3 coatSun = uSunColor * min(cd * 0.25, 40.0) * cf * nl * shadow;
      vec3 coatEnv = skyColor(r, 0.1) * uReflectTint * cf * envOcc;
      color = color * (1.0 - cf * uClearCoat) + (coatSun + coatEnv) * uClearCoat;
    }
    if (uGlass == 1) {
      float fres = 0.08 + 0.92 * pow(1.0 - nv, 4.0);
      color = albedo * 0.08 + env * (0.25 + fres);
      alpha = clamp(alpha * 0.55 + fres, 0.35, 0.95);
    }
  }
  if (uFogOn == 1) {
    float fog = clamp((distance(uCamPos, vWorld) - uFogRange.x) /
                      max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    color = mix(color, uFogColor, fog);
  }
  // Filmic curve, then the display's gamma.
  color = color * (2.51 * color + 0.03) / (color * (2.43 * color + 0.59) + 0.14);
  fragColor = vec4(pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2)), alpha);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

const char* const kDepthFragment = R"(
void main() {}
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment =
    "in vec2 vNdc;\n"
    "out vec4 fragColor;\n" CS_SKY_FUNCTIONS R"(
uniform mat4 uInvViewProj;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
  vec3 c = skyColor(d, 0.0);
  c = c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14);
  fragColor = vec4(pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)), 1.0);
}
)";

// Smoke: camera-facing quads, one per particle, expanded from a point stream.
const char* const kSmokeVertex = R"(
layout(location = 0) in vec4 aParticle;  // position, size
layout(location = 1) in vec4 aColor;     // linear colour, alpha
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  int corner = gl_VertexID % 6;
  vec2 c = vec2((corner == 1 || corner == 2 || corner == 4) ? 1.0 : -1.0,
                (corner == 2 || corner == 4 || corner == 5) ? 1.0 : -1.0);
  vCorner = c;
  vColor = aColor;
  vec3 p = aParticle.xyz + (uCamRight * c.x + uCamUp * c.y) * aParticle.w * 0.5;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kSmokeFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
  float r = dot(vCorner, vCorner);
  if (r > 1.0) discard;
  float a = vColor.a * pow(1.0 - r, 1.5);
  vec3 c = vColor.rgb * uLight * (0.8 + 0.2 * (1.0 - vCorner.y));
  c = c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14);
  fragColor = vec4(pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)), a);
}
)";

}  // namespace cs::frontend::shaders
