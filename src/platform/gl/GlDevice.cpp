// The OpenGL 3.3 core device. Sections: the built-in shaders; construction and the back buffer;
// state; buffers, textures, shaders; drawing (checks, then the translation of the shadow state into
// GL state and uniforms); the frame.
#include "platform/gl/GlDevice.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::Gl {

namespace {

// Both the EXT and the ARB extension use these values. They are passed to GL only after one of the
// two has been found, as they are errors without it.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;      // GL_TEXTURE_MAX_ANISOTROPY
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;   // GL_MAX_TEXTURE_MAX_ANISOTROPY
// Must equal the size of the light arrays in kVertexShader: applyLighting fills and sends arrays
// of this length, and the shader loops over at most this many.
constexpr int kMaxLights = 8;

// The device whose context is current.
const void* g_current = nullptr;

// ---- the built-in shaders ----------------------------------------------------------------------

// The projection gives depth 0 to w and rows top-down with pixel centres on integer coordinates.
// GL wants depth -w to w and has its centres half a pixel further on: the last lines turn one into
// the other for every draw, and flip y, so row 0 of the framebuffer is the top of the screen (which
// keeps the on-screen winding the same for culling, with GL's front faces counter-clockwise).
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_colour;     // the bytes B, G, R, A of 0xAARRGGBB
layout(location = 3) in vec2 a_texcoord;

uniform mat4 u_worldView;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;
uniform vec2 u_pixel;                      // 1 / back-buffer width, 1 / back-buffer height

uniform bool u_lighting;
uniform vec3 u_ambient;
uniform vec4 u_materialDiffuse;
uniform vec3 u_materialAmbient;
uniform vec3 u_materialEmissive;
uniform int u_lightCount;
uniform int u_lightType[8];
uniform vec3 u_lightDiffuse[8];
uniform vec3 u_lightAmbient[8];
uniform vec3 u_lightPosition[8];           // view space
uniform vec3 u_lightDirection[8];          // view space, unit length
uniform vec4 u_lightAttenuation[8];        // attenuation 0, 1, 2, range
uniform vec3 u_lightSpot[8];               // cos(theta / 2), cos(phi / 2), falloff

out vec4 v_colour;
out vec2 v_texcoord;

void main() {
    vec4 viewPosition = u_worldView * vec4(a_position, 1.0);
    vec4 clip = u_projection * viewPosition;
    clip.z = 2.0 * clip.z - clip.w;
    clip.y = -clip.y;
    clip.xy += clip.w * u_pixel;
    gl_Position = clip;

    vec4 colour = a_colour.zyxw;
    if (u_lighting) {
        vec3 n = u_normalMatrix * a_normal;
        vec3 p = viewPosition.xyz;
        vec3 ambient = u_ambient;
        vec3 diffuse = vec3(0.0);
        for (int i = 0; i < u_lightCount; ++i) {
            vec3 l;
            float attenuation = 1.0;
            if (u_lightType[i] == 3) {
                l = -u_lightDirection[i];
            } else {
                vec3 d = u_lightPosition[i] - p;
                float distance = length(d);
                if (distance > u_lightAttenuation[i].w) continue;
                l = distance > 0.0 ? d / distance : vec3(0.0);
                float denominator = u_lightAttenuation[i].x + u_lightAttenuation[i].y * distance + u_lightAttenuation[i].z * distance * distance;
                attenuation = denominator > 0.0 ? 1.0 / denominator : 1.0;
                if (u_lightType[i] == 2) {
                    float rho = dot(-l, u_lightDirection[i]);
                    float inner = u_lightSpot[i].x, outer = u_lightSpot[i].y;
                    if (rho <= outer) {
                        attenuation = 0.0;
                    } else if (rho <= inner) {
                        attenuation *= inner > outer ? pow((rho - outer) / (inner - outer), u_lightSpot[i].z) : 1.0;
                    }
                }
            }
            ambient += attenuation * u_lightAmbient[i];
            diffuse += attenuation * u_lightDiffuse[i] * max(dot(n, l), 0.0);
        }
        vec3 c = u_materialEmissive + u_materialAmbient * ambient + u_materialDiffuse.rgb * diffuse;
        colour = vec4(clamp(c, 0.0, 1.0), clamp(u_materialDiffuse.a, 0.0, 1.0));
    }
    v_colour = colour;
    v_texcoord = a_texcoord;
}
)";

// One texture stage (ops: 1 disable, 2 select arg 1, 3 select arg 2, 4 modulate; args: 2 texture,
// anything else the vertex colour) and the alpha test (0 off, else the compare function) against
// a reference of 0 to 255 on the fragment's alpha taken to 8 bits.
const char* kFragmentShader = R"(#version 330 core
in vec4 v_colour;
in vec2 v_texcoord;

uniform sampler2D u_texture;
uniform bool u_hasTexture;
uniform ivec3 u_colourOp;
uniform ivec3 u_alphaOp;
uniform int u_alphaFunc;
uniform int u_alphaRef;

out vec4 o_colour;

vec4 argument(int a, vec4 diffuse, vec4 texel) { return a == 2 ? texel : diffuse; }

vec4 combine(ivec3 op, vec4 diffuse, vec4 texel) {
    vec4 a1 = argument(op.y, diffuse, texel), a2 = argument(op.z, diffuse, texel);
    if (op.x == 2) return a1;
    if (op.x == 3) return a2;
    if (op.x == 4) return a1 * a2;
    return diffuse;
}

bool passes(int func, int a, int ref) {
    if (func == 1) return false;
    if (func == 2) return a < ref;
    if (func == 3) return a == ref;
    if (func == 4) return a <= ref;
    if (func == 5) return a > ref;
    if (func == 6) return a != ref;
    if (func == 7) return a >= ref;
    return true;
}

void main() {
    vec4 texel = u_hasTexture ? texture(u_texture, v_texcoord) : vec4(1.0);
    vec3 rgb = combine(u_colourOp, v_colour, texel).rgb;
    float alpha = combine(u_alphaOp, v_colour, texel).a;
    if (u_alphaFunc != 0 && !passes(u_alphaFunc, int(floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5)), u_alphaRef)) discard;
    o_colour = vec4(rgb, alpha);
}
)";

// The sprite pair: the same transform and the same stage (texture modulated by the vertex colour,
// in colour and alpha) and alpha test as the general pair gives for sprites, without the paths they
// never take.
const char* kSpriteVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_colour;     // the bytes B, G, R, A of 0xAARRGGBB
layout(location = 3) in vec2 a_texcoord;

uniform mat4 u_worldView;
uniform mat4 u_projection;
uniform vec2 u_pixel;

out vec4 v_colour;
out vec2 v_texcoord;

void main() {
    vec4 viewPosition = u_worldView * vec4(a_position, 1.0);
    vec4 clip = u_projection * viewPosition;
    clip.z = 2.0 * clip.z - clip.w;
    clip.y = -clip.y;
    clip.xy += clip.w * u_pixel;
    gl_Position = clip;
    v_colour = a_colour.zyxw;
    v_texcoord = a_texcoord;
}
)";

// The product is the same whichever stage argument is the texture, and without a texture the
// colour is left as it is, like the general shader's white texel. The compare function and the
// rounding of alpha (0.5 becomes 128) repeat those of kFragmentShader, so a change to one must be
// made to both, or a sprite would look different depending on the program chosen.
const char* kSpriteFragmentShader = R"(#version 330 core
in vec4 v_colour;
in vec2 v_texcoord;

uniform sampler2D u_texture;
uniform bool u_hasTexture;
uniform int u_alphaFunc;
uniform int u_alphaRef;

out vec4 o_colour;

bool passes(int func, int a, int ref) {
    if (func == 1) return false;
    if (func == 2) return a < ref;
    if (func == 3) return a == ref;
    if (func == 4) return a <= ref;
    if (func == 5) return a > ref;
    if (func == 6) return a != ref;
    if (func == 7) return a >= ref;
    return true;
}

void main() {
    vec4 colour = u_hasTexture ? v_colour * texture(u_texture, v_texcoord) : v_colour;
    if (u_alphaFunc != 0 && !passes(u_alphaFunc, int(floor(clamp(colour.a, 0.0, 1.0) * 255.0 + 0.5)), u_alphaRef)) discard;
    o_colour = colour;
}
)";

// The error path of a compile (a shader) or a link (a program): when the status says it failed,
// the object goes and its info log follows the message in what is thrown.
void checkBuilt(GLuint _object, Bool _program, const char* _message) {
    // Starts at 0, so a status query that fails counts as a failed build.
    GLint ok = 0;
    if (_program) glGetProgramiv(_object, GL_LINK_STATUS, &ok);
    else glGetShaderiv(_object, GL_COMPILE_STATUS, &ok);
    if (ok) return;
    // Zeroed, so the message still ends properly when GL writes no log. A log longer than 2047
    // characters is cut.
    char log[2048] = {};
    // The log goes with the object, so it is read before the deletion. Callers must not delete the
    // object again after the throw.
    if (_program) {
        glGetProgramInfoLog(_object, sizeof log, nullptr, log);
        glDeleteProgram(_object);
    } else {
        glGetShaderInfoLog(_object, sizeof log, nullptr, log);
        glDeleteShader(_object);
    }
    throw String(_message) + log;
}

// The caller owns the shader returned and has to delete it. On a throw there is nothing left to
// delete, because checkBuilt has done it.
GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    checkBuilt(shader, false, "The built-in OpenGL shader does not compile: ");
    return shader;
}

// Serves both the depth and the stencil test. Values without a case become GL_ALWAYS, so no
// unknown number reaches GL, where it would raise an error that a later glResult reports for the
// draw.
GLenum compareFunc(UInt v) {
    switch (v) {
    case CMP_NEVER: return GL_NEVER;
    case CMP_LESS: return GL_LESS;
    case CMP_EQUAL: return GL_EQUAL;
    case CMP_LESSEQUAL: return GL_LEQUAL;
    case CMP_GREATER: return GL_GREATER;
    case CMP_NOTEQUAL: return GL_NOTEQUAL;
    case CMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Values without a case become GL_ONE. Alpha in the back buffer is kept at 1, so in effect
// BLEND_DESTALPHA acts as a factor of one and BLEND_INVDESTALPHA as zero.
GLenum blendFactor(UInt v) {
    switch (v) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

// For GL_MIN and GL_MAX, GL ignores the blend factors that are set along with them. Values without
// a case add.
GLenum blendEquation(UInt v) {
    switch (v) {
    case BLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case BLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case BLENDOP_MIN: return GL_MIN;
    case BLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// The two kinds of counting differ at the ends of the 8-bit range: at 255, GL_INCR stays at 255
// while GL_INCR_WRAP goes on to 0, and at 0 GL_DECR stays while GL_DECR_WRAP gives 255.
GLenum stencilOp(UInt v) {
    switch (v) {
    case STENCILOP_ZERO: return GL_ZERO;
    case STENCILOP_REPLACE: return GL_REPLACE;
    case STENCILOP_INCRSAT: return GL_INCR;
    case STENCILOP_DECRSAT: return GL_DECR;
    case STENCILOP_INVERT: return GL_INVERT;
    case STENCILOP_INCR: return GL_INCR_WRAP;
    case STENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLenum addressMode(UInt v) {
    switch (v) {
    case TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

void setEnabled(GLenum cap, Bool on) {
    if (on) glEnable(cap);
    else glDisable(cap);
}

// Row-vector products as the device defines them: a × b.
sMatrix multiply(const sMatrix& a, const sMatrix& b) {
    // Element (row, column) is at row * 4 + column. With row vectors the left matrix acts first,
    // so multiply(world, view) takes a point into world space and then into view space.
    sMatrix r {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            Float s = 0;
            for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    }
    return r;
}

// The inverse of the upper 3 × 3 part, row-major; the identity for a singular matrix.
std::array<Float, 9> inverse3(const sMatrix& m) {
    // Worked out in double, since the differences of products lose digits in single precision. The
    // translation in elements 12 to 14 plays no part, as normals are not moved by it.
    const double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // Dividing by a zero or non-finite determinant would put infinities or NaN into every lit
    // colour. An ordinary case: a uniform scale of 2 has determinant 8, and each diagonal element
    // becomes 4 / 8 = 0.5.
    if (det == 0.0 || !std::isfinite(det)) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double s = 1.0 / det;
    return {Float((e * i - f * h) * s), Float((c * h - b * i) * s), Float((b * f - c * e) * s),
            Float((f * g - d * i) * s), Float((a * i - c * g) * s), Float((c * d - a * f) * s),
            Float((d * h - e * g) * s), Float((b * g - a * h) * s), Float((a * e - b * d) * s)};
}

// A program of the two shaders; throws the compile or link log.
GLuint link(const char* _vertex_source, const char* _fragment_source) {
    const GLuint vs = compile(GL_VERTEX_SHADER, _vertex_source);
    GLuint fs = 0;
    // When the fragment shader fails, compile has already deleted it, so only the vertex shader is
    // left to free.
    try {
        fs = compile(GL_FRAGMENT_SHADER, _fragment_source);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is only marked here and lives on until the program goes.
    // Doing this before the link is checked means a failed link leaves just the program, which
    // checkBuilt deletes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    checkBuilt(program, true, "The built-in OpenGL shader does not link: ");
    return program;
}

// Turns the GL error state into a result. GL keeps an error until it is read, so the result covers
// all GL calls since the state was last emptied, not just the latest. Code that wants to judge its
// own calls runs clearErrors first.
HRESULT glResult() {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) return S_OK;
    // GL may hold several error flags at once. The first decides the result, and the rest are
    // emptied so that they are not blamed on a later call.
    while (glGetError() != GL_NO_ERROR) {}
    return e == GL_OUT_OF_MEMORY ? D3DERR_OUTOFVIDEOMEMORY : D3DERR_INVALIDCALL;
}

void clearErrors() {
    while (glGetError() != GL_NO_ERROR) {}
}

} // namespace

// Uniform locations belong to one program. The sprite program has its own set even for names it
// shares with the general one, because the numbers may differ.
struct cGlDevice::sSpriteUniforms {
    GLint worldView, projection, pixel, texture, hasTexture, alphaFunc, alphaRef;
};

struct cGlDevice::sUniforms {
    GLint worldView, projection, normalMatrix, pixel;
    GLint lighting, ambient, materialDiffuse, materialAmbient, materialEmissive;
    GLint lightCount, lightType, lightDiffuse, lightAmbient, lightPosition, lightDirection, lightAttenuation, lightSpot;
    GLint texture, hasTexture, colourOp, alphaOp, alphaFunc, alphaRef;
};

// ---- construction and the back buffer ----------------------------------------------------------

cGlDevice::cGlDevice(std::unique_ptr<iGlContext> context, const sDeviceParams& params, const sGlOptions& options)
    : m_context(std::move(context)), m_params(params) {
    // The context must be current when it is handed over: it is recorded as such here without a
    // makeCurrent, and use() then has nothing to do until another device takes over.
    g_current = this;
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Compares major before minor, so 4.1 passes although its minor number is below 3, and 3.2 is
    // refused.
    if (major < 3 || (major == 3 && minor < 3)) {
        throw String("The graphics driver offers OpenGL ") + std::to_string(major) + "." + std::to_string(minor) + "; 3.3 is needed.";
    }
    if (params.depthStencil != eDepthStencilFormat::D24S8) throw String("The graphics device has no depth-stencil buffer of the format asked for.");
    // Errors left over from making the context would otherwise be counted against the first object
    // made here.
    clearErrors();

    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // The lower bound of 1 keeps a failed query from giving a limit of zero, or a negative number
    // from turning into a huge unsigned one.
    m_caps.maxTextureSize = static_cast<UInt>(std::max(maxTexture, 1));
    m_maxRenderbufferSize = static_cast<UInt>(std::max(maxRenderbuffer, 1));
    m_caps.pow2Textures = false;
    m_caps.maxActiveLights = kMaxLights;
    if (options.useAnisotropic) {
        GLint extensions = 0;
        // A core profile has no single extension string, so the names are fetched one by one by
        // index.
        glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
        for (GLint k = 0; k < extensions; ++k) {
            const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(k)));
            if (name && (std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0 || std::strcmp(name, "GL_ARB_texture_filter_anisotropic") == 0)) {
                m_caps.anisotropic = true;
            }
        }
        if (m_caps.anisotropic) {
            // Starts at 1, which means no anisotropy, and keeps that value if the query fails.
            GLfloat most = 1;
            glGetFloatv(kMaxTextureMaxAnisotropy, &most);
            m_caps.maxAnisotropy = static_cast<UInt>(std::max(most, 1.0f));
        }
    }

    buildProgram();
    // A core profile draws only with a vertex array bound. This one stays bound for the device's
    // life, so the attribute setup lasts from draw to draw and prepareDraw can skip it while the
    // layout is unchanged.
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    // A sampler object overrides the filter and wrap settings of whatever texture is bound to its
    // unit. Switching textures therefore needs no sampler update, and a sampler change touches no
    // texture.
    glGenSamplers(1, &m_sampler);
    glBindSampler(0, m_sampler);
    // Later glBindTexture calls act on the active unit, which has to stay the unit 0 that the
    // samplers in both programs read.
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // A throwing constructor gets no destructor call, so each GL object made so far is deleted by
    // hand. An object added above needs its deletion here as well as in the destructor.
    if (failed(buildBackBuffer(params.backBufferWidth, params.backBufferHeight))) {
        releaseBackBuffer();
        glDeleteSamplers(1, &m_sampler);
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteProgram(m_program);
        glDeleteProgram(m_spriteProgram);
        throw String("The back buffer of ") + std::to_string(params.backBufferWidth) + " x " + std::to_string(params.backBufferHeight) +
            " pixels can't be made.";
    }
    m_context->setSwapInterval(params.vsync);
    // Flags the state as unsent, so the first draw brings GL in line with the defaults whatever
    // the context started with.
    restoreDefaults();
    // Colours are written as they are computed: no conversion, multisampling or dithering (which
    // GL has on until told otherwise, even for clears).
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_MULTISAMPLE);
    // Holds until the first draw, when applyRasterState sets dithering from the DitherEnable
    // state. Multisampling and sRGB conversion are not turned on again in this code.
    glDisable(GL_DITHER);
}

cGlDevice::~cGlDevice() {
    // GL names mean something only in their own context. With another device's context current,
    // the deletions below could hit that device's objects.
    use();
    for (auto& [handle, b] : m_buffers) glDeleteBuffers(1, &b.name);
    for (auto& [handle, t] : m_textures) glDeleteTextures(1, &t.name);
    releaseBackBuffer();
    glDeleteSamplers(1, &m_sampler);
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteProgram(m_program);
    glDeleteProgram(m_spriteProgram);
    // With no device recorded as current, the next one to call use() makes its context current
    // again instead of trusting a pointer to a device that is gone.
    g_current = nullptr;
}

void cGlDevice::use() {
    // The shortcut holds as long as contexts are switched through this function. Code that makes
    // another context current in some other way leaves g_current wrong.
    if (g_current == this) return;
    m_context->makeCurrent();
    g_current = this;
}

// Builds both programs and looks up their uniforms once. It leaves the general program in use,
// with m_currentProgram saying so.
void cGlDevice::buildProgram() {
    m_program = link(kVertexShader, kFragmentShader);
    glUseProgram(m_program);
    m_uniforms = std::make_unique<sUniforms>();
    sUniforms& u = *m_uniforms;
    // A name the driver has dropped gives -1, which glUniform calls ignore. For an array the name
    // gives the place of its first element, from which applyLighting fills all of it.
    const auto at = [this](const char* name) { return glGetUniformLocation(m_program, name); };
    u.worldView = at("u_worldView");
    u.projection = at("u_projection");
    u.normalMatrix = at("u_normalMatrix");
    u.pixel = at("u_pixel");
    u.lighting = at("u_lighting");
    u.ambient = at("u_ambient");
    u.materialDiffuse = at("u_materialDiffuse");
    u.materialAmbient = at("u_materialAmbient");
    u.materialEmissive = at("u_materialEmissive");
    u.lightCount = at("u_lightCount");
    u.lightType = at("u_lightType");
    u.lightDiffuse = at("u_lightDiffuse");
    u.lightAmbient = at("u_lightAmbient");
    u.lightPosition = at("u_lightPosition");
    u.lightDirection = at("u_lightDirection");
    u.lightAttenuation = at("u_lightAttenuation");
    u.lightSpot = at("u_lightSpot");
    u.texture = at("u_texture");
    u.hasTexture = at("u_hasTexture");
    u.colourOp = at("u_colourOp");
    u.alphaOp = at("u_alphaOp");
    u.alphaFunc = at("u_alphaFunc");
    u.alphaRef = at("u_alphaRef");
    // A sampler uniform holds a texture unit, not a texture. Uniform values stay with their
    // program, so setting it once is enough.
    glUniform1i(u.texture, 0);
    m_currentProgram = m_program;
    buildSpriteProgram();
}

void cGlDevice::buildSpriteProgram() {
    // On failure link has cleaned up after itself, but the general program already exists and the
    // constructor throws before its own clean-up code, so the program is deleted here.
    try {
        m_spriteProgram = link(kSpriteVertexShader, kSpriteFragmentShader);
    } catch (...) {
        glDeleteProgram(m_program);
        throw;
    }
    m_spriteUniforms = std::make_unique<sSpriteUniforms>();
    sSpriteUniforms& u = *m_spriteUniforms;
    const auto at = [this](const char* name) { return glGetUniformLocation(m_spriteProgram, name); };
    u.worldView = at("u_worldView");
    u.projection = at("u_projection");
    u.pixel = at("u_pixel");
    u.texture = at("u_texture");
    u.hasTexture = at("u_hasTexture");
    u.alphaFunc = at("u_alphaFunc");
    u.alphaRef = at("u_alphaRef");
    // glUniform writes to the program in use, so the sprite program is put in use for one call.
    // The general one comes back afterwards to match m_currentProgram, which prepareDraw trusts.
    glUseProgram(m_spriteProgram);
    glUniform1i(u.texture, 0);
    glUseProgram(m_program);
}

HRESULT cGlDevice::buildBackBuffer(Int width, Int height) {
    // The sign is tested first, because a negative size cast to UInt would become a very large
    // one.
    if (width <= 0 || height <= 0 || UInt(width) > m_maxRenderbufferSize || UInt(height) > m_maxRenderbufferSize) return D3DERR_INVALIDCALL;
    // Makes new objects without looking at old ones, so releaseBackBuffer must have run before a
    // rebuild. On failure the partly made objects stay in the members, and the caller releases
    // them; m_params changes only on success.
    clearErrors();
    glGenRenderbuffers(1, &m_colourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &m_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colourBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    const HRESULT r = glResult();
    if (failed(r)) return r;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return D3DERR_NOTAVAILABLE;
    m_params.backBufferWidth = width;
    m_params.backBufferHeight = height;
    // Forces bindTarget to bind the new framebuffer and set the viewport. It reads the size from
    // m_params, which is why that is stored first.
    m_targetBound = false;
    bindTarget();
    // The back buffer has no alpha of its own: it stays 1, so blending with the destination's
    // alpha sees an opaque target, and read-back gives opaque pixels.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(0);
    glClearStencil(0);
    // glClear obeys the write masks, so a mask left closed by earlier state would keep old
    // contents out of the clear's reach.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Alpha writes stay off from here on. applyRasterState does not touch the colour mask, so
    // anything that opens it, as clear does, has to close it again.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    m_rasterDirty = true;
    // u_pixel depends on the size of the back buffer and is sent along with the matrices, hence
    // both programs' transforms are out of date.
    m_transformDirty = m_spriteTransformDirty = true;
    return S_OK;
}

void cGlDevice::releaseBackBuffer() {
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_colourBuffer) glDeleteRenderbuffers(1, &m_colourBuffer);
    if (m_depthBuffer) glDeleteRenderbuffers(1, &m_depthBuffer);
    // With the names at 0 a second call does nothing, which reset and the constructor's error path
    // depend on after a half-finished build.
    m_framebuffer = m_colourBuffer = m_depthBuffer = 0;
}

void cGlDevice::bindTarget() {
    // The flag stands for both the binding and the viewport. Code that changes either one must
    // clear it, as present does, or drawing goes on into the wrong target.
    if (m_targetBound) return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_params.backBufferWidth, m_params.backBufferHeight);
    m_targetBound = true;
}

void cGlDevice::restoreDefaults() {
    m_state.restoreDefaults();
    // m_spriteTransformDirty is not among these: buildBackBuffer, which the constructor and reset
    // run before this, has set it. A new caller that skips that step would have to set it too.
    m_rasterDirty = m_samplerDirty = m_transformDirty = m_lightingDirty = m_fragmentDirty = m_spriteFragmentDirty = true;
    m_layoutValid = false;
}

// ---- state -------------------------------------------------------------------------------------

void cGlDevice::setRenderState(eRenderState state, UInt value) {
    if (state >= eRenderState::Count) return;
    m_state.setRenderState(state, value);
    // A state only marks the group of GL settings it feeds, and the next draw sends the group once
    // however often it was changed. VertexBlend belongs to the transforms because it decides
    // whether the world matrix is applied.
    switch (state) {
    case eRenderState::Lighting:
    case eRenderState::Ambient: m_lightingDirty = true; break;
    case eRenderState::AlphaTestEnable:
    case eRenderState::AlphaRef:
    case eRenderState::AlphaFunc: m_fragmentDirty = m_spriteFragmentDirty = true; break;
    case eRenderState::VertexBlend: m_transformDirty = m_spriteTransformDirty = true; break;
    default: m_rasterDirty = true; break;
    }
}

UInt cGlDevice::getRenderState(eRenderState state) { return m_state.renderState(state); }

void cGlDevice::setTextureStageState(UInt stage, eTextureStageState state, UInt value) {
    if (stage >= kTextureStages || state >= eTextureStageState::Count) return;
    m_state.setStageState(stage, state, value);
    // Filters and addressing live in the sampler object, the operations and their arguments in
    // shader uniforms. The functions that send them read stage 0, so values of a higher stage do
    // not reach GL.
    switch (state) {
    case eTextureStageState::AddressU:
    case eTextureStageState::AddressV:
    case eTextureStageState::MagFilter:
    case eTextureStageState::MinFilter: m_samplerDirty = true; break;
    default: m_fragmentDirty = m_spriteFragmentDirty = true; break;
    }
}

UInt cGlDevice::getTextureStageState(UInt stage, eTextureStageState state) { return m_state.stageState(stage, state); }

void cGlDevice::setTransform(eTransform which, const sMatrix& m) {
    m_state.setTransform(which, m);
    // applyLighting stores light positions and directions in view space, so a new view matrix
    // makes them wrong even when no light has changed.
    if (which == eTransform::View) m_lightingDirty = true;
    m_transformDirty = m_spriteTransformDirty = true;
}

sMatrix cGlDevice::getTransform(eTransform which) { return m_state.transform(which); }

HRESULT cGlDevice::setWorldMatrix(UInt index, const sMatrix& m) {
    if (index >= m_caps.maxWorldMatrices) return D3DERR_INVALIDCALL;
    m_state.world[index] = m;
    // The shaders take just world matrix 0. The others are kept for reading back and need no
    // update of the uniforms.
    if (index == 0) m_transformDirty = m_spriteTransformDirty = true;
    return S_OK;
}

sMatrix cGlDevice::getWorldMatrix(UInt index) { return m_state.worldMatrix(index); }

void cGlDevice::setMaterial(const sMaterial& material) {
    m_state.material = material;
    m_lightingDirty = true;
}

void cGlDevice::setLight(UInt index, const sLight& light) {
    m_state.lights[index] = light;
    m_lightingDirty = true;
}

HRESULT cGlDevice::getLight(UInt index, sLight& light) { return m_state.getLight(index, light); }

void cGlDevice::lightEnable(UInt index, Bool enable) {
    m_state.enableLight(index, enable);
    m_lightingDirty = true;
}

Bool cGlDevice::getLightEnable(UInt index) { return m_state.enabledLights.count(index) != 0; }

// ---- buffers -----------------------------------------------------------------------------------

HRESULT cGlDevice::createBuffer(UInt bytes, UInt usage, Bool index, eIndexFormat format, BufferHandle& handle) {
    use();
    if (bytes == 0) return D3DERR_INVALIDCALL;
    sBuffer b;
    // The shadow is the full CPU copy of the buffer: locks hand out pointers into it, index checks
    // read it and uploads are taken from it. The nothrow form turns a failed allocation into a
    // result instead of an exception.
    b.shadow.reset(new (std::nothrow) unsigned char[bytes]());
    if (!b.shadow) return E_OUTOFMEMORY;
    b.size = bytes;
    b.index = index;
    b.format = format;
    b.dynamic = (usage & USAGE_DYNAMIC) != 0;
    // A dynamic index buffer starts with the zeros of its shadow, so what GL holds is known.
    if (b.dynamic && index) {
        b.uploaded.reset(new (std::nothrow) unsigned char[bytes]());
        if (!b.uploaded) return E_OUTOFMEMORY;
    }
    clearErrors();
    glGenBuffers(1, &b.name);
    glBindBuffer(GL_ARRAY_BUFFER, b.name);
    // Index buffers too are filled through GL_ARRAY_BUFFER. The element array binding is part of
    // the vertex array, and this way it is left alone outside draws.
    glBufferData(GL_ARRAY_BUFFER, bytes, b.uploaded ? b.uploaded.get() : nullptr, b.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    if (const HRESULT r = glResult(); failed(r)) {
        glDeleteBuffers(1, &b.name);
        return r;
    }
    m_layoutValid = false;
    // One counter serves buffers, textures and shaders, so a handle of one kind is not mistaken
    // for one of another.
    handle = m_nextHandle++;
    m_buffers.emplace(handle, std::move(b));
    return S_OK;
}

HRESULT cGlDevice::createVertexBuffer(UInt bytes, UInt usage, UInt, ePool, BufferHandle& buffer) {
    // The index format is a filler: drawIndexedPrimitive reads it after checking that the buffer
    // is an index buffer.
    return createBuffer(bytes, usage, false, eIndexFormat::Index16, buffer);
}

HRESULT cGlDevice::createIndexBuffer(UInt bytes, UInt usage, eIndexFormat format, ePool, BufferHandle& buffer) {
    return createBuffer(bytes, usage, true, format, buffer);
}

HRESULT cGlDevice::lockBuffer(BufferHandle buffer, UInt offset, UInt bytes, UInt flags, void*& data) {
    auto it = m_buffers.find(buffer);
    // One lock at a time for a buffer. An offset equal to the size is let through and locks
    // nothing.
    if (it == m_buffers.end() || it->second.locked || offset > it->second.size) return D3DERR_INVALIDCALL;
    sBuffer& b = it->second;
    // Zero bytes means up to the end: in a buffer of 100, offset 40 with 0 bytes locks 60.
    // Comparing with what is left after the offset, instead of adding the two, cannot overflow; 61
    // bytes would be refused in this example.
    if (bytes == 0) bytes = b.size - offset;
    if (bytes > b.size - offset) return D3DERR_INVALIDCALL;
    b.locked = true;
    b.lockOffset = offset;
    b.lockBytes = bytes;
    b.lockDiscard = (flags & LOCK_DISCARD) != 0;
    // The pointer goes into the shadow, so a lock needs no GL call and never waits for the GPU.
    // Even with LOCK_DISCARD the old bytes are still there.
    data = b.shadow.get() + offset;
    return S_OK;
}

HRESULT cGlDevice::unlockBuffer(BufferHandle buffer) {
    auto it = m_buffers.find(buffer);
    if (it == m_buffers.end() || !it->second.locked) return D3DERR_INVALIDCALL;
    sBuffer& b = it->second;
    b.locked = false;
    if (b.dynamic) {
        // Sent when a draw reads it, and only as far as draws read (flushBuffer). A discarded
        // vertex buffer gets new storage then, so the draws still using the old contents need not
        // be waited for; all of it is to be sent, as the shadow holds it.
        if (b.lockDiscard && !b.uploaded) {
            b.orphan = true;
            b.dirtyBegin = 0;
            b.dirtyEnd = b.size;
        } else if (b.lockBytes > 0) {
            // Dirty bytes are kept as one range that grows to take in the new lock. After 0 to
            // 100, a lock of 200 to 250 gives 0 to 250; sending the gap again is harmless because
            // the shadow holds the right bytes there.
            const Bool clean = b.dirtyBegin >= b.dirtyEnd;
            b.dirtyBegin = clean ? b.lockOffset : std::min(b.dirtyBegin, b.lockOffset);
            b.dirtyEnd = clean ? b.lockOffset + b.lockBytes : std::max(b.dirtyEnd, b.lockOffset + b.lockBytes);
        }
        return S_OK;
    }
    use();
    glBindBuffer(GL_ARRAY_BUFFER, b.name);
    // New storage has no defined contents, so all of the shadow is sent, even if the lock covered
    // a small part. Without a discard, the locked range is enough.
    if (b.lockDiscard) {
        glBufferData(GL_ARRAY_BUFFER, b.size, nullptr, GL_STATIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, b.size, b.shadow.get());
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, b.lockOffset, b.lockBytes, b.shadow.get() + b.lockOffset);
    }
    m_layoutValid = false;
    return glResult();
}

// Brings GL up to date for a draw that reads bytes _begin to _end. It sends from the start of the
// dirty range, not from _begin, so that what is left is still one range. With 0 to 1000 dirty and
// a draw reading 200 to 300, bytes 0 to 300 go and 300 to 1000 stay dirty.
void cGlDevice::flushBuffer(sBuffer& _b, UInt _begin, UInt _end) {
    _end = std::min(_end, _b.dirtyEnd);
    // Nothing is sent when the buffer is up to date, when the dirty part starts at or after the
    // end of the read, or when the read is empty or starts after the last dirty byte.
    if (_b.dirtyBegin >= _b.dirtyEnd || _end <= _b.dirtyBegin || _end <= _begin) return;
    glBindBuffer(GL_ARRAY_BUFFER, _b.name);
    m_layoutValid = false;
    // The old storage is replaced on the first flush after a discard and not on later ones, which
    // would throw away the part already sent.
    if (_b.orphan) {
        glBufferData(GL_ARRAY_BUFFER, _b.size, nullptr, GL_STREAM_DRAW);
        _b.orphan = false;
    }
    const unsigned char* shadow = _b.shadow.get();
    if (_b.uploaded) {
        // Only the bytes that differ from what GL holds.
        unsigned char* held = _b.uploaded.get();
        // Narrows the range from both ends to the first and last byte that differ; equal bytes
        // between them go along. If bytes 2 and 5 of 0 to 8 differ, bytes 2 to 5 are sent, 4 in
        // all. If none differ there is no upload, but the range still counts as done.
        const auto first = std::mismatch(shadow + _b.dirtyBegin, shadow + _end, held + _b.dirtyBegin);
        if (first.first != shadow + _end) {
            const UInt from = static_cast<UInt>(first.first - shadow);
            UInt to = _end;
            while (to > from && shadow[to - 1] == held[to - 1]) --to;
            glBufferSubData(GL_ARRAY_BUFFER, from, to - from, shadow + from);
            // The copy of what GL holds must follow each upload, or later comparisons would leave
            // out bytes that GL does not have.
            std::memcpy(held + from, shadow + from, to - from);
        }
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, _b.dirtyBegin, _end - _b.dirtyBegin, shadow + _b.dirtyBegin);
    }
    _b.dirtyBegin = _end;
    // An emptied range goes back to 0 and 0, the form in which unlockBuffer starts a new range
    // instead of widening the old one.
    if (_b.dirtyBegin >= _b.dirtyEnd) _b.dirtyBegin = _b.dirtyEnd = 0;
}

void cGlDevice::releaseBuffer(BufferHandle buffer) {
    auto it = m_buffers.find(buffer);
    if (it == m_buffers.end()) return;
    use();
    glDeleteBuffers(1, &it->second.name);
    m_buffers.erase(it);
    // A draw that still relies on the released buffer then fails its check in checkStream or
    // drawIndexedPrimitive.
    if (m_state.stream == buffer) m_state.stream = 0;
    if (m_state.indices == buffer) m_state.indices = 0;
    // Deleting a buffer also detaches it from the attributes of the bound vertex array, so these
    // must be set up again before the next draw.
    m_layoutValid = false;
}

// ---- textures ----------------------------------------------------------------------------------

HRESULT cGlDevice::createTexture(UInt width, UInt height, ePool, TextureHandle& texture) {
    use();
    if (width == 0 || height == 0 || width > m_caps.maxTextureSize || height > m_caps.maxTextureSize) return D3DERR_INVALIDCALL;
    sTexture t;
    t.width = width;
    t.height = height;
    clearErrors();
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    // Follows the real binding, so prepareDraw notices that another texture has taken the place of
    // the one it bound.
    m_boundTexture = t.name;
    // Level 0 is the single level given. Limiting GL to it makes the texture complete without
    // mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // This format and type take a pixel as one 32-bit number 0xAARRGGBB, whatever the byte order:
    // 0xFF112233 gives red 0x11, green 0x22, blue 0x33 and alpha 0xFF. The null pointer reserves
    // storage with undefined contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    if (const HRESULT r = glResult(); failed(r)) {
        glDeleteTextures(1, &t.name);
        m_boundTexture = 0;
        return r;
    }
    // New textures are transparent black, a row at a time so no image-sized block is needed.
    if (m_zeros.size() < width) m_zeros.assign(width, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (UInt y = 0; y < height; ++y) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(y), static_cast<GLsizei>(width), 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, m_zeros.data());
    }
    texture = m_nextHandle++;
    m_textures.add(texture, t);
    return S_OK;
}

HRESULT cGlDevice::getTextureSize(TextureHandle texture, UInt& width, UInt& height) { return m_textures.size(texture, width, height); }

HRESULT cGlDevice::updateTexture(TextureHandle texture, UInt width, UInt height, const UInt* pixels, UInt pitchPixels) {
    const sTexture* t = m_textures.updatable(texture, width, height, pixels, pitchPixels);
    if (!t) return D3DERR_INVALIDCALL;
    // An empty update succeeds, but only once the handle and the other arguments have been
    // accepted.
    if (width == 0 || height == 0) return S_OK;
    use();
    glBindTexture(GL_TEXTURE_2D, t->name);
    m_boundTexture = t->name;
    // Rows in memory may be longer than the part sent: with a pitch of 256 and a width of 100, GL
    // skips 156 pixels after each row. The setting is put back to 0 afterwards, as it would
    // otherwise apply to other uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pitchPixels));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return glResult();
}

void cGlDevice::releaseTexture(TextureHandle texture) {
    const sTexture* t = m_textures.find(texture);
    if (!t) return;
    use();
    // GL unbinds a deleted texture and may give its name to the next one made. A stale name here
    // would make prepareDraw believe that the new texture is bound already.
    if (m_boundTexture == t->name) m_boundTexture = 0;
    glDeleteTextures(1, &t->name);
    // Noted before the release, which is given m_state and may change it.
    const Bool wasBound = m_state.texture == texture;
    m_textures.release(texture, m_state);
    // Whether there is a texture is itself a uniform, sent with the fragment group of each
    // program.
    if (wasBound) m_fragmentDirty = m_spriteFragmentDirty = true;
}

// ---- shaders -----------------------------------------------------------------------------------

HRESULT cGlDevice::createInertShader(ShaderHandle& shader) {
    // The handle stands for no GL program. Draws with it use the built-in programs, and
    // checkStream just asks that the handle exists.
    shader = m_nextHandle++;
    m_shaders[shader] = true;
    return S_OK;
}

void cGlDevice::releaseShader(ShaderHandle shader) {
    m_shaders.erase(shader);
    if (m_state.shader == shader) {
        m_state.shader = 0;
        m_layoutValid = false;
    }
}

HRESULT cGlDevice::setVertexShaderConstant(UInt reg, const Float* data, UInt registers) {
    return m_state.setShaderConstants(reg, data, registers, m_caps.maxShaderConstants);
}

// ---- drawing -----------------------------------------------------------------------------------

void cGlDevice::setTexture(UInt stage, TextureHandle texture) {
    if (stage >= kTextureStages) return;
    m_state.texture = texture;
    // The binding waits for prepareDraw. The flags are needed because u_hasTexture changes when a
    // texture is set or taken away.
    m_fragmentDirty = m_spriteFragmentDirty = true;
}

void cGlDevice::setStreamSource(BufferHandle vertices, UInt stride) {
    // Nothing is checked or flagged here: checkStream judges the buffer and stride at the draw,
    // and prepareDraw compares them with those of the last layout.
    m_state.stream = vertices;
    m_state.stride = stride;
}

void cGlDevice::setIndices(BufferHandle indices, UInt baseVertex) {
    m_state.indices = indices;
    m_state.baseVertex = baseVertex;
}

void cGlDevice::setVertexFormat(UInt fvf) {
    m_state.fvf = fvf;
    // Setting a format drops the current shader, so a shader meant to be used has to be set after
    // the format.
    m_state.shader = 0;
}

void cGlDevice::setVertexShader(ShaderHandle shader) { m_state.shader = shader; }

// Checks what both draw calls need and works out how many whole vertices the stream holds. It
// makes no GL call and changes no state, so a refused draw leaves everything as it was.
HRESULT cGlDevice::checkStream(UInt& vertices, UInt& layout) {
    if (m_state.shader && !m_shaders.count(m_state.shader)) return D3DERR_INVALIDCALL;
    layout = m_state.layout();
    const UInt size = vertexFormatSize(layout);
    auto it = m_buffers.find(m_state.stream);
    // A size of 0 stands for a layout that can't be drawn. As the stride must be at least the
    // size, the division below can't be by zero.
    if (size == 0 || it == m_buffers.end() || it->second.index || it->second.locked || m_state.stride < size) return D3DERR_INVALIDCALL;
    // The last vertex needs its own bytes, not a full stride. With 24-byte vertices at a stride of
    // 32, a buffer of 88 bytes holds (88 - 24) / 32 + 1 = 3, the last one at 64 to 88. A buffer
    // smaller than one vertex holds none, and the test keeps the subtraction from wrapping.
    vertices = it->second.size < size ? 0 : (it->second.size - size) / m_state.stride + 1;
    return S_OK;
}

HRESULT cGlDevice::drawIndexedPrimitive(ePrimitive, UInt minIndex, UInt numVertices, UInt startIndex, UInt primitiveCount) {
    UInt vertices = 0, layout = 0;
    if (failed(checkStream(vertices, layout))) return D3DERR_INVALIDCALL;
    auto it = m_buffers.find(m_state.indices);
    if (it == m_buffers.end() || !it->second.index || it->second.locked) return D3DERR_INVALIDCALL;
    const sBuffer& ib = it->second;
    const Bool wide = ib.format == eIndexFormat::Index32;
    const UInt indexSize = wide ? 4 : 2;
    // The count and the sums below are 64-bit, so large arguments can't wrap round and slip past
    // the range checks.
    const std::uint64_t count = std::uint64_t(primitiveCount) * 3;
    if (std::uint64_t(startIndex) + count > ib.size / indexSize) return D3DERR_INVALIDCALL;
    // The range announced by the caller has to fit, but is not relied on further: the indices
    // themselves are scanned below.
    if (std::uint64_t(minIndex) + numVertices + m_state.baseVertex > vertices) return D3DERR_INVALIDCALL;
    // Every index is checked against the vertices there are: GL would read past the buffer.
    const std::uint64_t limit = vertices > m_state.baseVertex ? vertices - m_state.baseVertex : 0;
    // The scan also finds the range of vertices really used, which limits what is flushed. As for
    // the limit: with 100 vertices and a base vertex of 90, indices 0 to 9 pass and 10 is refused.
    UInt lowest = ~0u, highest = 0;
    if (wide) {
        // Reads the shadow, which is up to date even when GL's copy is not. Copying each index out
        // with memcpy makes no demand on alignment.
        const unsigned char* p = ib.shadow.get() + std::size_t(startIndex) * 4;
        for (std::uint64_t k = 0; k < count; ++k) {
            UInt v;
            std::memcpy(&v, p + 4 * k, 4);
            if (v >= limit) return D3DERR_INVALIDCALL;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    } else {
        const unsigned char* p = ib.shadow.get() + std::size_t(startIndex) * 2;
        for (std::uint64_t k = 0; k < count; ++k) {
            UInt16 v;
            std::memcpy(&v, p + 2 * k, 2);
            if (v >= limit) return D3DERR_INVALIDCALL;
            lowest = std::min<UInt>(lowest, v);
            highest = std::max<UInt>(highest, v);
        }
    }
    // Comes after the checks, so an empty draw with bad ranges is still an error, and before
    // lowest is used, which has no real value without indices.
    if (count == 0) return S_OK;
    use();
    // What the draw reads of dynamic buffers goes to GL first.
    sBuffer& vb = m_buffers.at(m_state.stream);
    if (vb.dynamic) {
        // With base vertex 10, indices 2 to 5 and a stride of 32, the draw reads bytes 384 to 512.
        // Both ends are cut to the buffer's size, since the last vertex may lack the padding of a
        // full stride.
        const std::uint64_t from = (std::uint64_t(m_state.baseVertex) + lowest) * m_state.stride;
        const std::uint64_t to = (std::uint64_t(m_state.baseVertex) + highest + 1) * m_state.stride;
        flushBuffer(vb, static_cast<UInt>(std::min<std::uint64_t>(from, vb.size)), static_cast<UInt>(std::min<std::uint64_t>(to, vb.size)));
    }
    // Both flushes must come before prepareDraw: a flush binds another array buffer and marks the
    // layout invalid, and prepareDraw sets it right.
    if (ib.dynamic) flushBuffer(it->second, startIndex * indexSize, static_cast<UInt>((startIndex + count) * indexSize));
    prepareDraw(layout);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib.name);
    // GL takes the place of the first index as a byte offset dressed as a pointer: start index 6
    // with 16-bit indices is 12. It adds the base vertex to each index itself, so the attribute
    // pointers need not change with it.
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(count), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(std::uintptr_t(startIndex) * indexSize), static_cast<GLint>(m_state.baseVertex));
    return glResult();
}

HRESULT cGlDevice::drawPrimitive(ePrimitive, UInt startVertex, UInt primitiveCount) {
    UInt vertices = 0, layout = 0;
    if (failed(checkStream(vertices, layout))) return D3DERR_INVALIDCALL;
    const std::uint64_t count = std::uint64_t(primitiveCount) * 3;
    if (std::uint64_t(startVertex) + count > vertices) return D3DERR_INVALIDCALL;
    // An empty draw succeeds without touching GL, once its stream and start have passed the
    // checks.
    if (count == 0) return S_OK;
    use();
    sBuffer& vb = m_buffers.at(m_state.stream);
    if (vb.dynamic) {
        const std::uint64_t to = (std::uint64_t(startVertex) + count) * m_state.stride;
        // The start needs no cut to the buffer's size, as the check above has placed every vertex
        // of the draw inside it.
        flushBuffer(vb, static_cast<UInt>(std::uint64_t(startVertex) * m_state.stride), static_cast<UInt>(std::min<std::uint64_t>(to, vb.size)));
    }
    prepareDraw(layout);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
    return glResult();
}

// Brings GL in line with the shadow state just before a draw; the callers have checked the stream
// and flushed the buffers. The program is chosen before the uniforms are sent, because glUniform
// writes to the program in use.
void cGlDevice::prepareDraw(UInt layout) {
    use();
    bindTarget();
    // The attribute setup is kept while stream, stride and format stay the same. The base vertex
    // and start vertex are given to the draw call, so they don't count here.
    if (!m_layoutValid || m_layoutStream != m_state.stream || m_layoutStride != m_state.stride || m_layoutFvf != layout) {
        const sBuffer& vb = m_buffers.at(m_state.stream);
        // glVertexAttribPointer records the buffer bound at that moment, so this binding has to
        // come before the pointers.
        glBindBuffer(GL_ARRAY_BUFFER, vb.name);
        const auto stride = static_cast<GLsizei>(m_state.stride);
        const UInt position = layout & FVF_POSITION_MASK;
        // Offsets follow the fixed order position, weights, normal, colour, texture coordinates,
        // and each part present moves on those after it. Position takes 12 bytes; FVF_XYZB1 adds
        // one 4-byte weight, so the next part starts at 16, and the format 2 above it adds two,
        // giving 20.
        std::uintptr_t offset = 12;
        if (position != FVF_XYZ) offset += 4 * ((position - FVF_XYZB1) / 2 + 1);   // blend weights: blended on the CPU
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        if (layout & FVF_NORMAL) {
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
            offset += 12;
        } else {
            glDisableVertexAttribArray(1);
            // A disabled attribute reads as this constant for every vertex. A zero normal gets
            // ambient and emissive light but no diffuse.
            glVertexAttrib3f(1, 0, 0, 0);
        }
        if (layout & FVF_DIFFUSE) {
            glEnableVertexAttribArray(2);
            // GL_TRUE scales the bytes from 0 to 255 to the range 0 to 1. They arrive in memory
            // order, and the shader swaps red and blue.
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offset));
            offset += 4;
        } else {
            glDisableVertexAttribArray(2);
            // White leaves the texture as it is when the stage multiplies the two.
            glVertexAttrib4f(2, 1, 1, 1, 1);
        }
        // Only the first set of coordinates is read, as two floats. Further sets are passed over
        // by the stride.
        if (layout & FVF_TEXCOUNT_MASK) {
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        } else {
            glDisableVertexAttribArray(3);
            glVertexAttrib2f(3, 0, 0);
        }
        m_layoutStream = m_state.stream;
        m_layoutStride = m_state.stride;
        m_layoutFvf = layout;
        m_layoutValid = true;
    }
    // Decided anew for each draw from the shadow state, so a change of lighting or stage switches
    // programs without a flag of its own.
    const Bool sprite = isSpriteDraw(layout);
    const UInt program = sprite ? m_spriteProgram : m_program;
    if (program != m_currentProgram) {
        glUseProgram(program);
        m_currentProgram = program;
    }
    if (m_rasterDirty) applyRasterState();
    if (m_samplerDirty) applySampler();
    // Each program has its own transform and fragment flags, and a draw clears only those of the
    // program it uses. A change made while one program is in use therefore still reaches the other
    // at its next draw.
    if (sprite) {
        applySpriteUniforms();
    } else {
        if (m_transformDirty) applyTransforms();
        if (m_lightingDirty) applyLighting();
        if (m_fragmentDirty) applyFragment();
    }
    const sTexture* t = m_textures.find(m_state.texture);
    // With no texture, name 0 is bound; u_hasTexture is then false and the shader does not sample.
    const UInt name = t ? t->name : 0;
    if (name != m_boundTexture) {
        glBindTexture(GL_TEXTURE_2D, name);
        m_boundTexture = name;
    }
}

Bool cGlDevice::isSpriteDraw(UInt _layout) const {
    // The format has to match exactly: a normal, blend weights or a second set of coordinates send
    // the draw to the general program.
    if (_layout != (FVF_XYZ | FVF_DIFFUSE | FVF_TEX1)) return false;
    if (m_state.renderState(eRenderState::Lighting) || m_state.renderState(eRenderState::VertexBlend) != VBF_DISABLE) return false;
    // Modulate of the texture with the vertex colour (any other argument reads as the colour).
    const auto modulatesTexture = [this](eTextureStageState op, eTextureStageState arg1, eTextureStageState arg2) {
        // Exactly one of the two arguments must be the texture. Two would give the texel squared
        // and none the colour squared, and the sprite shader computes neither.
        return m_state.stageState(0, op) == TOP_MODULATE && ((m_state.stageState(0, arg1) == TA_TEXTURE) != (m_state.stageState(0, arg2) == TA_TEXTURE));
    };
    return modulatesTexture(eTextureStageState::ColorOp, eTextureStageState::ColorArg1, eTextureStageState::ColorArg2) &&
           modulatesTexture(eTextureStageState::AlphaOp, eTextureStageState::AlphaArg1, eTextureStageState::AlphaArg2);
}

void cGlDevice::applySpriteUniforms() {
    const sSpriteUniforms& u = *m_spriteUniforms;
    if (m_spriteTransformDirty) {
        // Needs no case for vertex blending, which isSpriteDraw has ruled out.
        const sMatrix worldView = multiply(m_state.worldMatrix(0), m_state.view);
        // The matrices are row-major for row vectors. Read by GL as column-major for column
        // vectors, the same 16 numbers give the same product, hence no transposing.
        glUniformMatrix4fv(u.worldView, 1, GL_FALSE, worldView.data());
        glUniformMatrix4fv(u.projection, 1, GL_FALSE, m_state.projection.data());
        // Clip space is 2 wide, so a pixel is 2 / width and this is half a pixel, the shift the
        // vertex shader adds: 1 / 640 at a width of 640.
        glUniform2f(u.pixel, 1.0f / static_cast<Float>(m_params.backBufferWidth), 1.0f / static_cast<Float>(m_params.backBufferHeight));
        m_spriteTransformDirty = false;
    }
    if (m_spriteFragmentDirty) {
        const UInt func = m_state.renderState(eRenderState::AlphaFunc);
        glUniform1i(u.hasTexture, m_textures.count(m_state.texture) ? 1 : 0);
        // When the test is off or its function is out of range, 0 goes to the shader, which then
        // keeps every fragment.
        glUniform1i(u.alphaFunc, m_state.renderState(eRenderState::AlphaTestEnable) && func >= CMP_NEVER && func <= CMP_ALWAYS ? static_cast<GLint>(func) : 0);
        // Only the low 8 bits count, matching the 8-bit alpha it is compared with: 0x180 becomes
        // 0x80, or 128.
        glUniform1i(u.alphaRef, static_cast<GLint>(m_state.renderState(eRenderState::AlphaRef) & 0xFF));
        m_spriteFragmentDirty = false;
    }
}

// Sends the whole group whenever part of it changed. That also undoes the depth and stencil masks
// that clear and buildBackBuffer open, which is why they set m_rasterDirty.
void cGlDevice::applyRasterState() {
    const auto rs = [this](eRenderState s) { return m_state.renderState(s); };
    setEnabled(GL_BLEND, rs(eRenderState::AlphaBlendEnable) != 0);
    glBlendFunc(blendFactor(rs(eRenderState::SrcBlend)), blendFactor(rs(eRenderState::DestBlend)));
    glBlendEquation(blendEquation(rs(eRenderState::BlendOp)));
    // With the test disabled GL writes no depth either, whatever the depth mask says.
    setEnabled(GL_DEPTH_TEST, rs(eRenderState::ZEnable) != ZB_FALSE);
    glDepthFunc(compareFunc(rs(eRenderState::ZFunc)));
    glDepthMask(rs(eRenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
    setEnabled(GL_STENCIL_TEST, rs(eRenderState::StencilEnable) != 0);
    // The reference is cut to the 8 bits the stencil buffer has. The mask applies to both the
    // reference and the stored value before they are compared.
    glStencilFunc(compareFunc(rs(eRenderState::StencilFunc)), static_cast<GLint>(rs(eRenderState::StencilRef) & 0xFF), rs(eRenderState::StencilMask));
    glStencilOp(stencilOp(rs(eRenderState::StencilFail)), stencilOp(rs(eRenderState::StencilZFail)), stencilOp(rs(eRenderState::StencilPass)));
    glStencilMask(rs(eRenderState::StencilWriteMask));
    // GL's front faces run counter-clockwise in its window coordinates, which (y flipped) are the
    // clockwise ones on the screen.
    const UInt cull = rs(eRenderState::CullMode);
    setEnabled(GL_CULL_FACE, cull == CULL_CW || cull == CULL_CCW);
    glFrontFace(GL_CCW);
    // CULL_CW drops triangles that run clockwise on the screen, GL's front faces here, and
    // CULL_CCW the back ones. The choice means nothing for other modes, since culling is then off.
    glCullFace(cull == CULL_CW ? GL_FRONT : GL_BACK);
    const UInt fill = rs(eRenderState::FillMode);
    glPolygonMode(GL_FRONT_AND_BACK, fill == FILL_POINT ? GL_POINT : fill == FILL_WIREFRAME ? GL_LINE : GL_FILL);
    setEnabled(GL_DITHER, rs(eRenderState::DitherEnable) != 0);
    m_rasterDirty = false;
}

void cGlDevice::applySampler() {
    const auto ts = [this](eTextureStageState s) { return m_state.stageState(0, s); };
    // Everything but linear and anisotropic becomes nearest. No mipmap filter is chosen, as
    // textures have level 0 alone.
    const auto filter = [](UInt f) { return f == TEXF_LINEAR || f == TEXF_ANISOTROPIC ? GL_LINEAR : GL_NEAREST; };
    const UInt mag = ts(eTextureStageState::MagFilter), min = ts(eTextureStageState::MinFilter);
    glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, filter(mag));
    glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, filter(min));
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(addressMode(ts(eTextureStageState::AddressU))));
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(addressMode(ts(eTextureStageState::AddressV))));
    // Without the extension the parameter is an unknown name to GL, and the error would turn up in
    // the result of the draw.
    if (m_caps.anisotropic) {
        const Bool anisotropic = mag == TEXF_ANISOTROPIC || min == TEXF_ANISOTROPIC;
        // One filter asking for anisotropy is enough, as GL has a single setting for both. A value
        // of 1 switches it off again.
        glSamplerParameterf(m_sampler, kTextureMaxAnisotropy, anisotropic ? static_cast<GLfloat>(m_caps.maxAnisotropy) : 1.0f);
    }
    m_samplerDirty = false;
}

void cGlDevice::applyTransforms() {
    const sUniforms& u = *m_uniforms;
    // While vertex blending is on, the vertices drawn were blended into world space already.
    const Bool blended = m_state.renderState(eRenderState::VertexBlend) != VBF_DISABLE;
    // Applying world matrix 0 to vertices that are in world space already would move them twice.
    const sMatrix worldView = blended ? m_state.view : multiply(m_state.worldMatrix(0), m_state.view);
    glUniformMatrix4fv(u.worldView, 1, GL_FALSE, worldView.data());
    glUniformMatrix4fv(u.projection, 1, GL_FALSE, m_state.projection.data());
    // Normals go through the inverse transpose of the world-view matrix, and are not renormalised.
    const std::array<Float, 9> inverse = inverse3(worldView);
    // GL_TRUE has GL read the row-major inverse as it stands, and multiplying a column vector by
    // it equals multiplying a row vector by its transpose. A world scale of 2 gives an inverse of
    // 0.5, so normals come out half as long and diffuse light is halved.
    glUniformMatrix3fv(u.normalMatrix, 1, GL_TRUE, inverse.data());
    glUniform2f(u.pixel, 1.0f / static_cast<Float>(m_params.backBufferWidth), 1.0f / static_cast<Float>(m_params.backBufferHeight));
    m_transformDirty = false;
}

void cGlDevice::applyLighting() {
    const sUniforms& u = *m_uniforms;
    const auto rs = [this](eRenderState s) { return m_state.renderState(s); };
    glUniform1i(u.lighting, rs(eRenderState::Lighting) ? 1 : 0);
    // The colour is 0xAARRGGBB and its alpha is dropped: 0x00FF8000 becomes 1.0, 128 / 255 = 0.502
    // and 0.
    const UInt ambient = rs(eRenderState::Ambient);
    glUniform3f(u.ambient, static_cast<Float>((ambient >> 16) & 0xFF) / 255.0f, static_cast<Float>((ambient >> 8) & 0xFF) / 255.0f,
                static_cast<Float>(ambient & 0xFF) / 255.0f);
    const sMaterial& m = m_state.material;
    // The alpha of the diffuse colour becomes the alpha of a lit vertex; that of the vertex colour
    // is not used while lighting is on.
    glUniform4f(u.materialDiffuse, m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a);
    glUniform3f(u.materialAmbient, m.ambient.r, m.ambient.g, m.ambient.b);
    glUniform3f(u.materialEmissive, m.emissive.r, m.emissive.g, m.emissive.b);

    // Enabled lights are packed from slot 0 whatever their index, so lights 3 and 7 fill slots 0
    // and 1. The arrays are sent whole, and zeroing gives the unused slots defined values.
    GLint types[kMaxLights] = {};
    GLfloat diffuse[kMaxLights * 3] = {}, ambientLight[kMaxLights * 3] = {}, position[kMaxLights * 3] = {}, direction[kMaxLights * 3] = {};
    GLfloat attenuation[kMaxLights * 4] = {}, spot[kMaxLights * 3] = {};
    int count = 0;
    const sMatrix& v = m_state.view;
    for (UInt index : m_state.enabledLights) {
        // Enabled lights beyond the eighth, in the order of enabledLights, are left out. Going on
        // would write past the arrays.
        if (count == kMaxLights) break;
        const sLight& l = m_state.lights.at(index);
        // The number goes to the shader as it is, which takes 3 as directional, 2 as a spot and
        // anything else as a point light.
        types[count] = static_cast<GLint>(l.type);
        diffuse[3 * count] = l.diffuse.r;
        diffuse[3 * count + 1] = l.diffuse.g;
        diffuse[3 * count + 2] = l.diffuse.b;
        ambientLight[3 * count] = l.ambient.r;
        ambientLight[3 * count + 1] = l.ambient.g;
        ambientLight[3 * count + 2] = l.ambient.b;
        // Into view space: the position as a point, the direction as a vector, made unit length.
        const Float p[3] = {l.position.x, l.position.y, l.position.z};
        const Float d[3] = {l.direction.x, l.direction.y, l.direction.z};
        Float dv[3];
        // The last row of the view matrix, its translation, is added for the position alone. A
        // view that shifts by 5 along z puts a light at the origin at z = 5 and leaves its
        // direction as it was.
        for (int c = 0; c < 3; ++c) {
            position[3 * count + c] = p[0] * v[c] + p[1] * v[4 + c] + p[2] * v[8 + c] + v[12 + c];
            dv[c] = d[0] * v[c] + d[1] * v[4 + c] + d[2] * v[8 + c];
        }
        const Float length = std::sqrt(dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2]);
        // A direction of zero length stays zero instead of being divided by zero. A directional
        // light of that kind adds no diffuse light.
        for (int c = 0; c < 3; ++c) direction[3 * count + c] = length > 0 ? dv[c] / length : 0;
        attenuation[4 * count] = l.attenuation0;
        attenuation[4 * count + 1] = l.attenuation1;
        attenuation[4 * count + 2] = l.attenuation2;
        attenuation[4 * count + 3] = l.range;
        // theta and phi are full cone angles in radians, and the shader compares cosines of the
        // angle from the axis, hence the halves. Cones of 60 and 90 degrees give 0.866 and 0.707;
        // a point 40 degrees off the axis has 0.766 and so lies in the falloff between them.
        spot[3 * count] = std::cos(l.theta * 0.5f);
        spot[3 * count + 1] = std::cos(l.phi * 0.5f);
        spot[3 * count + 2] = l.falloff;
        ++count;
    }
    glUniform1i(u.lightCount, count);
    glUniform1iv(u.lightType, kMaxLights, types);
    glUniform3fv(u.lightDiffuse, kMaxLights, diffuse);
    glUniform3fv(u.lightAmbient, kMaxLights, ambientLight);
    glUniform3fv(u.lightPosition, kMaxLights, position);
    glUniform3fv(u.lightDirection, kMaxLights, direction);
    glUniform4fv(u.lightAttenuation, kMaxLights, attenuation);
    glUniform3fv(u.lightSpot, kMaxLights, spot);
    m_lightingDirty = false;
}

void cGlDevice::applyFragment() {
    const sUniforms& u = *m_uniforms;
    const auto ts = [this](eTextureStageState s) { return static_cast<GLint>(m_state.stageState(0, s)); };
    const auto rs = [this](eRenderState s) { return m_state.renderState(s); };
    // Asks whether the texture still exists, not just whether a handle is set. Without one the
    // shader uses a white texel.
    glUniform1i(u.hasTexture, m_textures.count(m_state.texture) ? 1 : 0);
    // Operations and arguments go over as plain numbers, which the fragment shader compares with
    // literals of its own. An operation it does not know passes the vertex colour through.
    glUniform3i(u.colourOp, ts(eTextureStageState::ColorOp), ts(eTextureStageState::ColorArg1), ts(eTextureStageState::ColorArg2));
    glUniform3i(u.alphaOp, ts(eTextureStageState::AlphaOp), ts(eTextureStageState::AlphaArg1), ts(eTextureStageState::AlphaArg2));
    const UInt func = rs(eRenderState::AlphaFunc);
    glUniform1i(u.alphaFunc, rs(eRenderState::AlphaTestEnable) && func >= CMP_NEVER && func <= CMP_ALWAYS ? static_cast<GLint>(func) : 0);
    glUniform1i(u.alphaRef, static_cast<GLint>(rs(eRenderState::AlphaRef) & 0xFF));
    m_fragmentDirty = false;
}

// ---- the frame ---------------------------------------------------------------------------------

HRESULT cGlDevice::clear(UInt flags, UInt color, Float z, UInt stencil) {
    use();
    bindTarget();
    GLbitfield mask = 0;
    // Clears obey the write masks, so the mask of each part asked for is opened first. The
    // colour's own alpha is ignored and 1 is written, to keep the target opaque.
    if (flags & CLEAR_TARGET) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(static_cast<Float>((color >> 16) & 0xFF) / 255.0f, static_cast<Float>((color >> 8) & 0xFF) / 255.0f,
                     static_cast<Float>(color & 0xFF) / 255.0f, 1.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & CLEAR_ZBUFFER) {
        // A ZWriteEnable of 0 may have closed this mask at the last draw, and the clear would then
        // leave the depth as it is.
        glDepthMask(GL_TRUE);
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & CLEAR_STENCIL) {
        glStencilMask(0xFF);
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask) glClear(mask);
    // Alpha is closed again right here because applyRasterState does not handle the colour mask.
    // The depth and stencil masks are left open until the next draw sends them.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    m_rasterDirty = true;
    return glResult();
}

HRESULT cGlDevice::present() {
    use();
    m_context->present(m_framebuffer, m_params.backBufferWidth, m_params.backBufferHeight);
    // The context gets the framebuffer to show and may bind another or change the viewport while
    // doing so. The flag is cleared so that bindTarget really sets both again.
    m_targetBound = false;
    bindTarget();
    return glResult();
}

HRESULT cGlDevice::reset(const sDeviceParams& params) {
    use();
    // All checks that need no GL come before the release, so a refused request leaves the back
    // buffer and its contents untouched.
    if (params.depthStencil != eDepthStencilFormat::D24S8) return D3DERR_NOTAVAILABLE;
    if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0 || UInt(params.backBufferWidth) > m_maxRenderbufferSize ||
        UInt(params.backBufferHeight) > m_maxRenderbufferSize) {
        return D3DERR_INVALIDCALL;
    }
    const sDeviceParams old = m_params;
    // The old buffers go before the new are made: buildBackBuffer would overwrite their names, and
    // the two sets would need memory at the same time.
    releaseBackBuffer();
    if (const HRESULT r = buildBackBuffer(params.backBufferWidth, params.backBufferHeight); failed(r)) {
        // Frees what the failed attempt made, then builds a buffer of the old size. Its contents
        // are cleared, while the device's state, buffers and textures stay as they were.
        releaseBackBuffer();
        buildBackBuffer(old.backBufferWidth, old.backBufferHeight);
        return r;
    }
    m_params = params;
    m_context->setSwapInterval(params.vsync);
    // After a successful reset the state has to be set again by the caller. Buffers, textures and
    // their handles live on.
    restoreDefaults();
    return S_OK;
}

HRESULT cGlDevice::readBackBuffer(sImage& image) {
    use();
    image.width = m_params.backBufferWidth;
    image.height = m_params.backBufferHeight;
    image.hasAlpha = false;
    image.pixels.assign(std::size_t(image.width) * std::size_t(image.height), 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    // Row 0 of the framebuffer is the top of the screen, so the rows arrive in image order and
    // need no flipping. Pixels of 4 bytes fit the pack alignment of 4, so there is no padding
    // between rows.
    glReadPixels(0, 0, image.width, image.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.pixels.data());
    for (UInt& p : image.pixels) p |= 0xFF000000u;
    return glResult();
}

} // namespace Platform::Gl
