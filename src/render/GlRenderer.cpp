/*
 * Draws a world's cameras and then its GUI with OpenGL ES. OnDraw sorts the scene's renderers by
 * type; DrawCamera draws solid meshes, see-through meshes, ribbons, particles and labels in that
 * order, and DrawGui walks the canvases last. Meshes are uploaded when first needed and kept by
 * address, while sprite-like shapes gather in one vertex list that is flushed when its texture or
 * mode changes. Programs and font live in a Shared set that several renderers can hold. Init must
 * succeed before anything draws, and the GL context must be current for drawing, preparation and
 * destruction.
 */
#include "render/GlRenderer.h"

// [SECTION] index: shaders · mesh uploads · sprite batch · world pass · GUI pass

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GuiSystem.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/RenderScene.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/TrailRenderer.h"
#include "render/Gl.h"
#include "render/GuiGeometry.h"
#include "render/LabelLayouts.h"
#include "render/TextAtlas.h"

#ifndef ISLE_FONT_PATH
// Used when the build defines no path of its own. If the font can't be loaded, Build logs a
// warning and goes on without labels.
#define ISLE_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace isle {

namespace {

// ---------------------------------------------------------------- [SECTION] shaders

// Light and colour are worked out at the corners and blended across each face: the content is
// flat-faced, so that is exact there, and it spares the rasteriser most of its work a pixel. Fog
// stays a pixel's own, from its offset to the camera (exact at any triangle size).
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMat;
uniform vec2 u_gradient;  // lowest local y, 1 / height
uniform vec4 u_color;
uniform vec4 u_topColor;
uniform vec3 u_emission;
uniform int u_twoTone;
uniform int u_lit;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
out vec4 v_color;
out vec3 v_toCamera;
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    float grad = clamp((a_pos.y - u_gradient.x) * u_gradient.y, 0.0, 1.0);
    vec4 base = u_twoTone == 1 ? mix(u_color, u_topColor, grad) : u_color;
    vec3 c = base.rgb;
    if (u_lit == 1) {
        vec3 n = normalize(u_normalMat * a_normal);
        float diffuse = max(dot(n, -u_lightDir), 0.0);
        float sky = 0.75 + 0.25 * n.y;
        c = base.rgb * (u_ambient * 1.15 * sky + u_lightColor * diffuse * 0.72);
    }
    v_color = vec4(c + u_emission, base.a);
    v_toCamera = w.xyz - u_cameraPos;
    gl_Position = u_viewProj * w;
}
)";

// Fog by distance from the camera, one program a fog mode (ISLE_FOG 0 none, 1 linear, 2
// exponential, 3 squared exponential), so no pixel pays for the modes the scene does not use.
#define ISLE_FOG_GLSL                                                                       \
    "uniform vec3 u_fogColor;\n"                                                            \
    "uniform vec3 u_fogParams;\n"                                                           \
    "vec3 ApplyFog(vec3 c, vec3 toCamera) {\n"                                              \
    "#if ISLE_FOG == 0\n"                                                                   \
    "    return c;\n"                                                                       \
    "#else\n"                                                                               \
    "#if ISLE_FOG == 1\n"                                                                   \
    "    float f = (u_fogParams.z - length(toCamera)) / max(u_fogParams.z - u_fogParams.y, 1e-4);\n" \
    "#elif ISLE_FOG == 2\n"                                                                 \
    "    float f = exp(-u_fogParams.x * length(toCamera));\n"                               \
    "#else\n"                                                                               \
    "    float f = exp(-u_fogParams.x * u_fogParams.x * dot(toCamera, toCamera));\n"        \
    "#endif\n"                                                                              \
    "    return mix(u_fogColor, c, clamp(f, 0.0, 1.0));\n"                                  \
    "#endif\n"                                                                              \
    "}\n"

// Has no #version line of its own: WithFog puts that and the ISLE_FOG value in front, so this text
// can't be compiled as it stands.
const char* kLitFragment = "precision highp float;\n"
                           "in vec4 v_color;\n"
                           "in vec3 v_toCamera;\n"
                           "out vec4 o_color;\n" ISLE_FOG_GLSL
                           "void main() {\n"
                           "    o_color = vec4(ApplyFog(v_color.rgb, v_toCamera), v_color.a);\n"
                           "}\n";

// Positions arrive in world space for the world pass and in window pixels for the GUI pass;
// u_viewProj alone tells them apart, so there is no model matrix.
const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_toCamera;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_toCamera = a_pos - u_cameraPos;
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// Mode 0: alpha from the texture's red channel (glyphs; a white texel for solid shapes).
// Mode 1: a soft round spot (particles).
const char* kSpriteFragment = "precision highp float;\n"
                              "in vec2 v_uv;\n"
                              "in vec4 v_color;\n"
                              "in vec3 v_toCamera;\n"
                              "uniform sampler2D u_tex;\n"
                              "uniform int u_mode;\n"
                              "out vec4 o_color;\n" ISLE_FOG_GLSL
                              "void main() {\n"
                              "    float a = u_mode == 1 ? 1.0 - smoothstep(0.55, 1.0, length(v_uv * 2.0 - 1.0))\n"
                              "                          : texture(u_tex, v_uv).r;\n"
                              "    o_color = vec4(ApplyFog(v_color.rgb, v_toCamera), v_color.a * a);\n"
                              "}\n";

// The fragment source for one fog mode.
std::string WithFog(const char* fragment, int fogMode) {
    // GLSL wants #version before other code, and ISLE_FOG has to be defined before the #if tests
    // in the fog function read it.
    return "#version 300 es\n#define ISLE_FOG " + std::to_string(fogMode) + "\n" + fragment;
}

// The batch's vertex as it lies in the buffer. Init describes the fields to GL by their offsets as
// locations 0, 1 and 2, so a change of type or number of components here must be matched there and
// in the sprite vertex shader.
struct SpriteVertex {
    Vec3 pos;
    Vec2 uv;
    Color color;
};

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color WithAlpha(Color c, float alphaScale) {
    c.a *= alphaScale;
    return c;
}

// Accepts null and answers false for it. The object's own state is not enough: activeInHierarchy
// also takes in its parents.
bool ActiveAndEnabled(const Component* c) { return c && c->enabled() && c->gameObject()->activeInHierarchy(); }

// A mesh's vertices as the lit program reads them (position, normal), for the bound array buffer.
void MeshLayout() {
    // The vertex array to fill must be bound as well, since it records these settings together
    // with the current array buffer. The stride of 6 floats, with the normal after the first 3, is
    // the packing Upload writes.
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
}

// Puts every vertex beyond the far plane: a draw with it builds the driver's code for the state it
// is made in and colours no pixel, wherever the buffer is shown next.
const Mat4 kBeyondSight = [] {
    // With the other columns zero, the input position drops out and the result is (0, 0, 2, 1) for
    // any vertex. Its z of 2 exceeds its w of 1, so the triangle is clipped away.
    Mat4 m(0.f);
    m[3] = Vec4(0, 0, 2, 1);
    return m;
}();

// Build fills this by position, so the order here and the order of its lookups must agree. A
// uniform the driver has dropped, such as the fog colour in the program without fog, has location
// -1, and GL ignores writes to that.
struct LitUniforms {
    GLint model, viewProj, normalMat, gradient, color, topColor, emission, twoTone, lit, lightDir, lightColor, ambient,
        fogColor, fogParams, cameraPos;
};
// Filled by position in Build too, so a new field needs its lookup at the same place in that list.
struct SpriteUniforms {
    GLint viewProj, tex, mode, fogColor, fogParams, cameraPos;
};

}  // namespace

// ---------------------------------------------------------------- state

// Made once for the window's context, so a scene switch neither builds the programs and bakes the
// font again nor makes the driver build its code for programs it has already run.
struct GlRenderer::Shared {
    // One of each a fog mode.
    GLuint litPrograms[4] = {}, spritePrograms[4] = {};
    // Indexed by fog mode, as the programs are. Locations belong to one program, so they may
    // differ between modes and are kept for each.
    LitUniforms litUniforms[4] = {};
    SpriteUniforms spriteUniforms[4] = {};
    GLuint whiteTexture = 0, fontTexture = 0;
    TextAtlas atlas;

    Shared() = default;
    // A copy would hold the same GL names, and the second destructor would delete them again.
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    ~Shared();
    bool Build(std::string& error);
};

// A single renderer's working state: the uploads, the sprite batch and the lists gathered for a
// frame. The programs and the font are borrowed from the shared set.
struct GlRenderer::Impl {
    World& world;
    // Set as the last step of Init. Until then the destructor makes no GL calls, Prepare has
    // nothing to do and OnDraw draws nothing.
    bool ready = false;
    int width = 0, height = 0;
    Stats stats;

    // Keeps the set alive as long as this renderer uses its programs and atlas. It is declared
    // before layouts, so layouts, made from that atlas, is destroyed first.
    std::shared_ptr<const Shared> shared;
    // The programs in use (lit/lu, sprite/su) and the textures, from the shared set.
    GLuint lit = 0, sprite = 0;
    // Copies of the locations for the program in use. UseLit and UseSprite change program and
    // locations together; uniforms written through a stale copy could land in the wrong place.
    LitUniforms lu{};
    SpriteUniforms su{};
    GLuint whiteTexture = 0, fontTexture = 0;
    const TextAtlas* atlas = nullptr;
    std::unique_ptr<LabelLayouts> layouts;

    // One upload a mesh; the weak handle tells a freed mesh from a new one at the same address.
    struct GpuMesh {
        // Weak, so the cache doesn't keep a mesh alive; once it expires, PurgeFreedMeshes may drop
        // the entry.
        std::weak_ptr<const Mesh> source;
        // The sizes at upload time, compared with the mesh to notice a change. indexCount is the
        // mesh's own total, including indices of triangles that were left out of the buffer.
        size_t vertexCount = 0, indexCount = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<std::pair<GLsizei, GLsizei>> ranges;  // first index, count, one a sub-mesh
    };
    // Draw keeps pointers to the values. Growing an unordered_map doesn't move its elements, so
    // uploads during gathering leave those pointers valid; erasing does not, which is why the
    // purge runs after the drawing.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // Preparation before the first frame: how far it has come, and the one triangle it draws with.
    size_t prepareMesh = 0;
    // The next warming piece, from 0 to kWarmPieces. Together with prepareMesh it lets Prepare go
    // on where the last call stopped.
    int prepareWarm = 0;
    GLuint warmVao = 0, warmVbo = 0, warmIbo = 0;
    // Scratch space shared by uploads; it keeps its capacity, so later meshes of the same size or
    // smaller need no new allocation.
    std::vector<float> uploadScratch;
    std::vector<uint32_t> indexScratch;

    GLuint spriteVao = 0, spriteVbo = 0;
    // Size of the sprite buffer's storage in bytes, not in vertices.
    size_t spriteCapacity = 0;
    // Vertices waiting to be drawn, three a triangle. They belong to spriteTexture and spriteMode
    // as these stand now, so those two may change only through UseSprites, which flushes first.
    std::vector<SpriteVertex> sprites;
    GLuint spriteTexture = 0;
    int spriteMode = 0;

    // This list and the ones after it hold plain pointers gathered anew for a frame. They own
    // nothing and must not be relied on once the frame is over.
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<LineRenderer*> lines;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TextLabel*> labels;
    std::vector<Canvas*> canvases;
    std::vector<Vec3> points;
    // A sub-mesh to draw, with its distance from the camera.
    struct Draw {
        MeshRenderer* renderer;
        GpuMesh* gpu;
        // Index into the upload's ranges. DrawMesh also derives the material slot from it.
        int subMesh;
        float distance;
    };
    std::vector<Draw> opaque, blended;
    bool cullClosed = false;  // while drawing solid meshes
    std::vector<float> alongScratch;
    std::vector<Vec2> shape;
    DisplaySettings defaults{world};  // lighting and fog when the scene sets none

    explicit Impl(World& w) : world(w) {}
    ~Impl();

    bool Init(std::shared_ptr<Shared>& given, std::string& error);
    GpuMesh* Upload(const MeshRef& mesh);
    void PurgeFreedMeshes();
    bool Prepare(const std::function<bool()>& more);
    // Three mesh states, then world and GUI sprites with two textures each: 3 + 2 * 2 = 7. Warm's
    // tests on the piece number depend on this layout.
    static constexpr int kWarmPieces = 7;
    void Warm(int piece);

    int SceneFogMode() const;
    void UseLit(int fogMode);
    void UseSprite(int fogMode);
    void SetFog(GLint colorLoc, GLint paramsLoc);
    void DrawCamera(Camera& cam);
    void DrawMesh(MeshRenderer& r, int subMesh, GpuMesh& gpu, const Mat4& model);
    void DrawEffects(Camera& cam, const Mat4& viewProj, const Vec3& camPos, const Vec3& camRight, const Vec3& camUp);
    void DrawWorldLabels(Camera& cam, const Mat4& viewProj, const Vec3& camRight, const Vec3& camUp);
    void DrawGui();
    void WalkGui(GameObject* go);
    void DrawImage(const Image& image, const Rect& r, float alpha);
    void DrawScreenLabel(const TextLabel& label, const RectTransform& rt, float alpha);

    void Ribbon(const std::vector<Vec3>& pts, const Vec3& camPos, float w0, float w1, Color c0, Color c1,
                const std::vector<float>* along);
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 uv0, Vec2 uv1, const Color& color);
    void UseSprites(GLuint texture, int mode);
    void FlushSprites();
};

GlRenderer::Impl::~Impl() {
    // Without a finished Init no GL object was made here, and there may be no context to call
    // into.
    if (!ready) return;
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteBuffers(1, &spriteVbo);
    // These names are 0 if the warming never ran; GL ignores a 0 in its delete calls.
    glDeleteVertexArrays(1, &warmVao);
    glDeleteBuffers(1, &warmVbo);
    glDeleteBuffers(1, &warmIbo);
}

// Runs when the last holder lets go, and needs the context still current. After a failed Build the
// names not yet made are 0 and are skipped by GL.
GlRenderer::Shared::~Shared() {
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &fontTexture);
    for (GLuint p : litPrograms) glDeleteProgram(p);
    for (GLuint p : spritePrograms) glDeleteProgram(p);
}

bool GlRenderer::Shared::Build(std::string& error) {
    for (int fog = 0; fog < 4; ++fog) {
        GLuint l = gl::BuildProgram(kLitVertex, WithFog(kLitFragment, fog).c_str(), error);
        if (!l) return false;
        // Stored before the sprite program is tried, so that the destructor frees it if that one
        // fails.
        litPrograms[fog] = l;
        GLuint sp = gl::BuildProgram(kSpriteVertex, WithFog(kSpriteFragment, fog).c_str(), error);
        if (!sp) return false;
        spritePrograms[fog] = sp;
        auto L = [&](const char* n) { return glGetUniformLocation(l, n); };
        litUniforms[fog] = {L("u_model"),    L("u_viewProj"), L("u_normalMat"),  L("u_gradient"), L("u_color"),
                            L("u_topColor"), L("u_emission"), L("u_twoTone"),    L("u_lit"),      L("u_lightDir"),
                            L("u_lightColor"), L("u_ambient"), L("u_fogColor"), L("u_fogParams"), L("u_cameraPos")};
        auto S = [&](const char* n) { return glGetUniformLocation(sp, n); };
        spriteUniforms[fog] = {S("u_viewProj"), S("u_tex"),       S("u_mode"),
                               S("u_fogColor"), S("u_fogParams"), S("u_cameraPos")};
    }

    const uint8_t white = 255;
    // Rows of one-byte texels needn't be a multiple of 4 bytes long. With GL's default alignment
    // of 4, a row 5 texels wide would be read as 8 bytes, and the rows after it would come out
    // shifted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    // The default minifying filter expects mipmaps. This texture has none, so without this line it
    // would count as incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    std::string fontError;
    // A missing font is no failure of the build: the result stays true, and the label code asks
    // the atlas whether it is loaded before it draws.
    if (atlas.Load(ISLE_FONT_PATH, fontError)) {
        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        // Glyphs are baked at one size and often drawn smaller; the mipmaps keep them from
        // flickering and breaking up when shrunk.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        // The game still plays without its labels.
        Debug::LogWarning("Labels are not drawn: " + fontError);
    }
    return true;
}

bool GlRenderer::Impl::Init(std::shared_ptr<Shared>& given, std::string& error) {
    // The first renderer to come with an empty pointer builds the set and hands it back through
    // given; later ones find it filled and reuse it. When the build fails, given stays empty and
    // the half-made set is freed.
    if (!given) {
        auto made = std::make_shared<Shared>();
        if (!made->Build(error)) return false;
        given = std::move(made);
    }
    shared = given;
    whiteTexture = shared->whiteTexture;
    fontTexture = shared->fontTexture;
    atlas = &shared->atlas;
    layouts = std::make_unique<LabelLayouts>(*atlas);
    // Starts on the programs without fog, so that lit, sprite and their locations are valid before
    // a pass has chosen its own.
    UseLit(0);
    UseSprite(0);

    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    // The vertex array records the layout and the buffer's name. FlushSprites later gives the same
    // buffer new storage, so this needs setting up just once.
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    sprites.reserve(4096);
    ready = true;
    return true;
}

// ---------------------------------------------------------------- [SECTION] mesh uploads

GlRenderer::Impl::GpuMesh* GlRenderer::Impl::Upload(const MeshRef& mesh) {
    // Null tells the caller that there is nothing to draw, and no entry is made in the map for
    // such a mesh.
    if (!mesh || mesh->vertices.empty()) return nullptr;
    size_t indexTotal = 0;
    for (auto& s : mesh->subMeshes) indexTotal += s.size();
    // Creates an empty entry for a mesh not met before. Its weak handle counts as expired, so the
    // test below sends it to be uploaded.
    auto& gpu = meshes[mesh.get()];
    // Identity and sizes are compared, not contents. The handle check matters when a new mesh has
    // taken a freed one's address, where the key alone would find the old buffers.
    bool fresh = gpu.source.expired() || gpu.source.lock() != mesh || gpu.vertexCount != mesh->vertices.size() ||
                 gpu.indexCount != indexTotal;
    if (!fresh) return gpu.ranges.empty() ? nullptr : &gpu;
    // An entry being filled again keeps its GL names; the new data replaces the old in the same
    // buffers.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    ++stats.meshUploads;
    gpu.source = mesh;
    gpu.vertexCount = mesh->vertices.size();
    gpu.indexCount = indexTotal;
    const size_t n = mesh->vertices.size();
    // Normals count when there is one for each vertex. Otherwise the mesh is lit as if it faced
    // straight up.
    const bool hasNormals = mesh->normals.size() == n;
    uploadScratch.resize(n * 6);
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = mesh->vertices[i], nn = hasNormals ? mesh->normals[i] : Vec3(0, 1, 0);
        float* d = &uploadScratch[i * 6];
        d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
    }
    // Triangles that point past the vertices are left out rather than read out of bounds.
    indexScratch.clear();
    gpu.ranges.clear();
    for (auto& sub : mesh->subMeshes) {
        // A sub-mesh gets its range even when it ends up empty, so that range numbers still match
        // sub-mesh numbers and with them the material slots.
        GLsizei first = static_cast<GLsizei>(indexScratch.size());
        // A tail of one or two indices makes no triangle and is dropped: with 7 indices t takes 0
        // and 3, and at 6 the test 8 < 7 ends the loop.
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            if (sub[t] >= n || sub[t + 1] >= n || sub[t + 2] >= n) continue;
            indexScratch.insert(indexScratch.end(), {sub[t], sub[t + 1], sub[t + 2]});
        }
        gpu.ranges.emplace_back(first, static_cast<GLsizei>(indexScratch.size()) - first);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploadScratch.size() * sizeof(float)), uploadScratch.data(),
                 GL_STATIC_DRAW);
    // The element buffer's binding is part of the vertex array's state, so the array has to be
    // bound by now and is unbound before anything else binds an element buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch.size() * sizeof(uint32_t)),
                 indexScratch.data(), GL_STATIC_DRAW);
    MeshLayout();
    glBindVertexArray(0);
    return &gpu;
}

// Deletes the GL objects of meshes that are gone. It has to run outside the drawing of a camera,
// whose draw lists point at these entries.
void GlRenderer::Impl::PurgeFreedMeshes() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- preparation

bool GlRenderer::Impl::Prepare(const std::function<bool()>& more) {
    // Nothing can be prepared without GL, so this reports completion rather than keep the caller
    // waiting.
    if (!ready) return true;
    if (auto* scene = world.FindSystem<RenderScene>()) {
        const std::vector<Renderer*>& all = scene->Renderers();
        // prepareMesh moves on before more is asked, so a pause doesn't repeat a mesh. One missed
        // because the list changed between calls is uploaded by DrawCamera when it comes into
        // view.
        while (prepareMesh < all.size()) {
            auto* r = dynamic_cast<MeshRenderer*>(all[prepareMesh++]);
            if (r && r->mesh) Upload(r->mesh);
            if (!more()) return false;
        }
    }
    while (prepareWarm < kWarmPieces) {
        // At least one piece is done per call that gets here, even if more refuses at once, so
        // repeated calls do reach the end.
        Warm(prepareWarm++);
        if (!more()) break;
    }
    // What the warming left bound or set is set again by the next frame's drawing.
    glBindVertexArray(0);
    // Back to plain state, with depth writes on: glClear obeys the depth mask, and OnDraw clears
    // depth before a camera sets the mask.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Uploads and draws made here are not part of a frame, so they are kept out of LastFrame.
    stats = {};
    return prepareWarm >= kWarmPieces;
}

// One program in one of the states a frame draws with, as DrawCamera and DrawGui set them: solid
// meshes closed and open, see-through meshes, then sprites of the world pass and of the GUI pass,
// each with the plain and the glyph texture (their samplers differ).
void GlRenderer::Impl::Warm(int piece) {
    // Just the scene's current fog mode is warmed; another mode uses other programs.
    const int fogMode = SceneFogMode();
    // The size may still be 0 before SetDrawableSize is called, and an area of at least one pixel
    // keeps the rectangle from being empty.
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    if (piece < 3) {
        // Made for the first mesh piece and used again by the other two. The vertices can stay
        // zero, as kBeyondSight ignores their values.
        if (!warmVao) {
            const float vertices[18] = {};
            const uint32_t indices[3] = {0, 1, 2};
            glGenVertexArrays(1, &warmVao);
            glGenBuffers(1, &warmVbo);
            glGenBuffers(1, &warmIbo);
            glBindVertexArray(warmVao);
            glBindBuffer(GL_ARRAY_BUFFER, warmVbo);
            glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, warmIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
            MeshLayout();
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, std::max(width, 1), std::max(height, 1));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        UseLit(fogMode);
        const Mat4 identity(1.f);
        glUniformMatrix4fv(lu.viewProj, 1, GL_FALSE, glm::value_ptr(kBeyondSight));
        glUniformMatrix4fv(lu.model, 1, GL_FALSE, glm::value_ptr(identity));
        // Pieces 0 and 1 are solid, with and without culling; piece 2 is see-through, blended and
        // with depth writes off.
        if (piece == 2) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        if (piece == 0) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindVertexArray(warmVao);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        return;
    }
    // Pieces 3 and 4 are the world pass with the plain and then the glyph texture, 5 and 6 the
    // same for the GUI. For piece 6, (6 - 3) % 2 = 1 picks glyphs.
    const bool gui = piece >= 5;
    const bool glyphs = (piece - 3) % 2 == 1;
    // Without a font no label is drawn, so there is no such state to warm; the piece still counts
    // as done.
    if (glyphs && !atlas->loaded()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (gui) {
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
    // The GUI pass draws without fog whatever the scene has set, so its program is the one for
    // mode 0.
    UseSprite(gui ? 0 : fogMode);
    glUniformMatrix4fv(su.viewProj, 1, GL_FALSE, glm::value_ptr(kBeyondSight));
    UseSprites(glyphs ? fontTexture : whiteTexture, 0);
    // FlushSprites skips an empty list, so one triangle is queued to make it draw.
    sprites.insert(sprites.end(), 3, SpriteVertex{Vec3(0), Vec2(0), Color::Clear()});
    FlushSprites();
}

// ---------------------------------------------------------------- [SECTION] sprite batch

void GlRenderer::Impl::UseSprites(GLuint texture, int mode) {
    // Changes the state of the batch. What is queued was meant for the old texture and mode, so it
    // is drawn before they are replaced; asking for the same state again costs nothing and keeps
    // the batch growing.
    if (texture == spriteTexture && mode == spriteMode) return;
    FlushSprites();
    spriteTexture = texture;
    spriteMode = mode;
}

void GlRenderer::Impl::FlushSprites() {
    if (sprites.empty()) return;
    // Draws with the program chosen last. UseSprite doesn't flush, so a pass must flush its own
    // vertices before another program is picked, or they would be drawn with the wrong one.
    glUseProgram(sprite);
    glActiveTexture(GL_TEXTURE0);
    // A texture of 0 would not sample as white, so an unset one is replaced by the white texel.
    glBindTexture(GL_TEXTURE_2D, spriteTexture ? spriteTexture : whiteTexture);
    glUniform1i(su.tex, 0);
    // Uniforms belong to the program, and the program may have changed since the last flush, so
    // texture unit and mode are set again here.
    glUniform1i(su.mode, spriteMode);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    const size_t bytes = sprites.size() * sizeof(SpriteVertex);
    if (bytes > spriteCapacity) {
        // Grows to at least double, so a slowly rising count doesn't reallocate at each step: from
        // 4000 bytes, a need of 5000 gives 8000, and a need of 9000 gives 9000.
        spriteCapacity = std::max(bytes, spriteCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sprites.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites.size()));
    stats.spriteVertices += static_cast<int>(sprites.size());
    glBindVertexArray(0);
    // Keeps the list's memory for the next batch; leaving the vertices in would draw them twice.
    sprites.clear();
}

void GlRenderer::Impl::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 uv0, Vec2 uv1,
                            const Color& color) {
    // a bottom left, b bottom right, c top right, d top left; uv0 goes with d, uv1 with b.
    sprites.push_back({a, {uv0.x, uv1.y}, color});
    // Triangles share no vertices in this batch, so a quad takes six: a, b, c and then a, c, d.
    sprites.push_back({b, uv1, color});
    sprites.push_back({c, {uv1.x, uv0.y}, color});
    sprites.push_back({a, {uv0.x, uv1.y}, color});
    sprites.push_back({c, {uv1.x, uv0.y}, color});
    sprites.push_back({d, uv0, color});
}

// A strip facing the camera through the points, widths and colours running from the first to the last.
void GlRenderer::Impl::Ribbon(const std::vector<Vec3>& pts, const Vec3& camPos, float w0, float w1, Color c0, Color c1,
                              const std::vector<float>* along) {
    const size_t n = pts.size();
    // One point has no direction, so there is no strip to draw. This also covers a trail of which
    // just the head is left.
    if (n < 2) return;
    auto sideAt = [&](size_t i) {
        // The direction runs from the neighbour before to the one after, and at an end from the
        // end itself. Both segments that meet at a point thus get the same side vector, and the
        // strip has no gap at the bend.
        Vec3 t = pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1];
        Vec3 s = glm::cross(t, camPos - pts[i]);
        float len = glm::length(s);
        // The cross product vanishes when neighbours coincide or the strip points straight at the
        // camera; dividing by it would give invalid positions.
        return len > 1e-6f ? s / len : Vec3(0, 1, 0);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        // Without given fractions the points count as evenly spaced, whatever their distances: of
        // 5 points, number 2 lies at 2 / 4 = 0.5. A given list needs a value for each point.
        float ta = along ? (*along)[i] : static_cast<float>(i) / static_cast<float>(n - 1);
        float tb = along ? (*along)[i + 1] : static_cast<float>(i + 1) / static_cast<float>(n - 1);
        // The side vector reaches from the middle to one edge, hence the half: widths from 2 to 0
        // at fraction 0.5 give a width of 1 and an offset of 0.5.
        Vec3 sa = sideAt(i) * (0.5f * (w0 + (w1 - w0) * ta));
        Vec3 sb = sideAt(i + 1) * (0.5f * (w0 + (w1 - w0) * tb));
        Color ca = Color::Lerp(c0, c1, ta), cb = Color::Lerp(c0, c1, tb);
        // The texture coordinate is the centre of the white texel, so the colour comes from the
        // vertices alone. It suits the plain texture in mode 0, which callers select first.
        SpriteVertex v[4] = {{pts[i] - sa, {0.5f, 0.5f}, ca},
                             {pts[i] + sa, {0.5f, 0.5f}, ca},
                             {pts[i + 1] + sb, {0.5f, 0.5f}, cb},
                             {pts[i + 1] - sb, {0.5f, 0.5f}, cb}};
        sprites.insert(sprites.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
}

// ---------------------------------------------------------------- [SECTION] world pass

int GlRenderer::Impl::SceneFogMode() const {
    auto* display = world.FindSystem<DisplaySettings>();
    // No settings or fog switched off means mode 0. A mode that is neither linear nor exponential
    // falls to 3, so the result is a valid index into the program arrays.
    if (!display || !display->fog) return 0;
    return display->fogMode == FogMode::Linear ? 1 : display->fogMode == FogMode::Exponential ? 2 : 3;
}

void GlRenderer::Impl::UseLit(int fogMode) {
    lit = shared->litPrograms[fogMode];
    lu = shared->litUniforms[fogMode];
    // glUniform calls go to the program in use, so this has to come before the uniforms of a pass
    // are set.
    glUseProgram(lit);
}

void GlRenderer::Impl::UseSprite(int fogMode) {
    sprite = shared->spritePrograms[fogMode];
    su = shared->spriteUniforms[fogMode];
    glUseProgram(sprite);
}

void GlRenderer::Impl::SetFog(GLint colorLoc, GLint paramsLoc) {
    auto* display = world.FindSystem<DisplaySettings>();
    // Leaving the uniforms alone is harmless here: without settings SceneFogMode gives 0, and that
    // program doesn't read them.
    if (!display) return;
    glUniform3f(colorLoc, display->fogColor.r, display->fogColor.g, display->fogColor.b);
    // The shader reads density as x, start as y and end as z. With start 10 and end 50, linear fog
    // at distance 20 keeps (50 - 20) / 40 = 0.75 of the surface's colour.
    glUniform3f(paramsLoc, display->fogDensity, display->fogStartDistance, display->fogEndDistance);
}

// Draws one sub-mesh with the lit program. The caller has already set the camera, light and fog
// uniforms, the blending and the depth state; this sets what differs between objects, and culling.
void GlRenderer::Impl::DrawMesh(MeshRenderer& r, int subMesh, GpuMesh& gpu, const Mat4& model) {
    const int slots = static_cast<int>(r.sharedMaterials.size());
    // Sub-meshes beyond the last material share it: three sub-meshes with two materials use slots
    // 0, 1 and 1.
    const int slot = slots == 0 ? 0 : std::min(subMesh, slots - 1);
    const Material* mat = slots ? r.sharedMaterials[slot].get() : nullptr;
    // A renderer without a material is drawn lit, in the colour its effective base colour gives.
    const ShaderKind kind = mat ? mat->shader : ShaderKind::Lit;
    Color base = r.GetEffectiveColor(slot, prop::BaseColor);
    // A gradient shows on two-tone materials, and wherever both gradient colours are given.
    auto has = [&](std::string_view p) {
        const MaterialPropertyBlock* block = r.PropertyBlock(slot);
        return (block && block->HasColor(p)) || (mat && mat->HasColor(p));
    };
    const bool twoTone = kind == ShaderKind::TwoTone || (has(prop::TopColor) && has(prop::BottomColor));
    Color top = base;
    // On two-tone surfaces the bottom colour replaces the base colour, and the shader blends from
    // it towards the top one.
    if (twoTone) {
        top = r.GetEffectiveColor(slot, prop::TopColor);
        base = r.GetEffectiveColor(slot, prop::BottomColor);
    }
    // Emission is read when the material sets it or a property block might; otherwise it is zero
    // and adds nothing to the colour.
    Color emission = mat && (mat->HasColor(prop::EmissionColor) || r.HasPropertyBlock(slot))
                         ? r.GetEffectiveColor(slot, prop::EmissionColor)
                         : Color::Clear();
    glUniformMatrix4fv(lu.model, 1, GL_FALSE, glm::value_ptr(model));
    // The inverse transpose keeps normals at right angles to the surface under uneven scale, where
    // the model matrix itself would tilt them. The shader normalises the result.
    glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(lu.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    const Bounds& b = r.mesh->bounds;
    float lowY = b.min().y, meshHeight = b.size().y;
    // The shader multiplies height above the lowest point by this factor. With lowest y -1 and
    // height 2, y = 0 gives (0 + 1) * 0.5 = 0.5; a flat mesh gets factor 0 and so the bottom
    // colour, not a division by zero.
    glUniform2f(lu.gradient, lowY, meshHeight > 1e-6f ? 1.f / meshHeight : 0.f);
    glUniform4fv(lu.color, 1, glm::value_ptr(ToVec4(base)));
    glUniform4fv(lu.topColor, 1, glm::value_ptr(ToVec4(top)));
    glUniform3f(lu.emission, emission.r, emission.g, emission.b);
    glUniform1i(lu.twoTone, twoTone ? 1 : 0);
    glUniform1i(lu.lit, kind == ShaderKind::Unlit ? 0 : 1);
    auto [first, count] = gpu.ranges[subMesh];
    // A sub-mesh without usable triangles still has a range, with a count of 0.
    if (count <= 0) return;
    // Solid closed meshes show no back face: skipping them halves what the rasteriser shades. The
    // view's handedness makes outward faces wind clockwise on screen; a mirrored object turns that.
    if (cullClosed && r.mesh->closed) {
        glEnable(GL_CULL_FACE);
        glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(gpu.vao);
    // With an element buffer bound, the last argument is an offset in bytes. Indices are 4 bytes
    // each, so a range starting at index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<size_t>(first) * 4));
    ++stats.meshDraws;
}

void GlRenderer::Impl::DrawCamera(Camera& cam) {
    Rect px = cam.pixelRect();
    // Guards the division by the height below as well as saving the work for a rectangle of less
    // than a pixel.
    if (px.width < 1 || px.height < 1) return;
    const GLint x = static_cast<GLint>(std::lround(px.x)), y = static_cast<GLint>(std::lround(px.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(px.width)), h = static_cast<GLsizei>(std::lround(px.height));
    glViewport(x, y, w, h);
    // glClear pays no heed to the viewport; the scissor keeps a camera's clearing inside its own
    // rectangle, so it can't wipe what other cameras drew beside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        const Color& bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    ++stats.cameras;

    const Mat4 view = cam.View();
    const Mat4 viewProj = cam.Projection(px.width / px.height) * view;
    const Mat4 camWorld = cam.transform()->LocalToWorld();
    const Vec3 camPos = cam.transform()->Position();
    // The columns of the world matrix carry the object's scale; without normalising, a scaled
    // camera would stretch particles and labels.
    const Vec3 camRight = glm::normalize(Vec3(camWorld[0])), camUp = glm::normalize(Vec3(camWorld[1]));
    auto* display = world.FindSystem<DisplaySettings>();
    const DisplaySettings& ds = display ? *display : defaults;

    // Sets the whole state afresh, because an earlier camera or the GUI pass leaves its own
    // behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const int fogMode = SceneFogMode();
    UseLit(fogMode);
    glUniformMatrix4fv(lu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    Vec3 light = math::Normalized(ds.lightDirection);
    // A light direction of zero has no meaning to the shader, so the light then shines straight
    // down.
    if (light == Vec3(0)) light = {0, -1, 0};
    glUniform3f(lu.lightDir, light.x, light.y, light.z);
    glUniform3f(lu.lightColor, ds.lightColor.r, ds.lightColor.g, ds.lightColor.b);
    glUniform3f(lu.ambient, ds.ambientLight.r, ds.ambientLight.g, ds.ambientLight.b);
    glUniform3f(lu.cameraPos, camPos.x, camPos.y, camPos.z);
    SetFog(lu.fogColor, lu.fogParams);

    // Solid surfaces nearest first, so the depth test spares the rasteriser what they hide; see-through
    // ones after them, farthest first, so they blend over what lies behind.
    opaque.clear();
    blended.clear();
    // Taken from the same matrix the shader uses, so what is left out here is what would fall
    // outside the picture.
    const Frustum frustum = Frustum::FromViewProjection(viewProj);
    for (MeshRenderer* r : meshRenderers) {
        if (!r->mesh || !cam.DrawsLayer(r->gameObject()->layer)) continue;
        const Bounds bounds = r->WorldBounds();
        if (!frustum.Sees(bounds)) continue;
        // Comes after the layer and frustum tests, so a mesh that is not in view costs no upload.
        // A null means the mesh has nothing to draw.
        GpuMesh* gpu = Upload(r->mesh);
        if (!gpu) continue;
        // Measured to the centre of the bounds and shared by the sub-meshes, so the sorting orders
        // whole objects and not single triangles.
        const float distance = glm::length(bounds.center - camPos);
        const int slots = static_cast<int>(r->sharedMaterials.size());
        for (int s = 0; s < static_cast<int>(gpu->ranges.size()); ++s) {
            const Material* mat = slots ? r->sharedMaterials[std::min(s, slots - 1)].get() : nullptr;
            // The queue number can make a material see-through in draw order whatever its shader:
            // 2499 stays with the solid ones, 2500 does not. Without a material a sub-mesh is
            // solid.
            const bool transparent = mat && (mat->shader == ShaderKind::Transparent || mat->renderQueue >= 2500);
            (transparent ? blended : opaque).push_back({r, gpu, s, distance});
        }
    }
    // Stable, so sub-meshes of one renderer and renderers at one distance keep the scene's order.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
    cullClosed = true;
    glCullFace(GL_BACK);
    for (const Draw& d : opaque) DrawMesh(*d.renderer, d.subMesh, *d.gpu, d.renderer->transform()->LocalToWorldRef());
    // See-through ones keep both faces: the far side shows through the near one.
    cullClosed = false;
    if (!blended.empty()) {
        std::stable_sort(blended.begin(), blended.end(), [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        // Alpha uses a source factor of one so that the window stays opaque: 0.5 over 1 gives 0.5
        // + 0.5 = 1, where the colour's factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Solid surfaces still hide see-through ones through the depth test, but see-through ones
        // leave no depth, so they can't hide one another or the effects drawn later.
        glDepthMask(GL_FALSE);
        for (const Draw& d : blended) DrawMesh(*d.renderer, d.subMesh, *d.gpu, d.renderer->transform()->LocalToWorldRef());
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);

    // Set again because the blended block above may have been skipped.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    UseSprite(fogMode);
    glUniformMatrix4fv(su.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(su.cameraPos, camPos.x, camPos.y, camPos.z);
    SetFog(su.fogColor, su.fogParams);
    // Both calls flush before they return, so no vertices are left when depth writes and the
    // scissor change. Labels come second and blend over the effects.
    DrawEffects(cam, viewProj, camPos, camRight, camUp);
    DrawWorldLabels(cam, viewProj, camRight, camUp);
    // The next camera clears depth before it sets its state, and with writes off that clear would
    // do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Impl::DrawEffects(Camera& cam, const Mat4&, const Vec3& camPos, const Vec3& camRight,
                                   const Vec3& camUp) {
    UseSprites(whiteTexture, 0);
    for (LineRenderer* line : lines) {
        if (!cam.DrawsLayer(line->gameObject()->layer) || line->positionCount() < 2) continue;
        line->WorldPositions(points);
        // Repeating the first point closes the ring. With two points the closing segment would run
        // back over the first one, so they stay a plain line.
        if (line->loop && points.size() > 2) points.push_back(points.front());
        Color tint = line->GetEffectiveColor();
        Ribbon(points, camPos, line->startWidth, line->endWidth, Mul(line->startColor, tint), Mul(line->endColor, tint),
               nullptr);
    }
    const float now = static_cast<float>(world.time().time);
    std::vector<float>& along = alongScratch;
    for (TrailRenderer* trail : trails) {
        // A lifetime of zero or less shows no trail, and it would be the divisor of the age below.
        if (!cam.DrawsLayer(trail->gameObject()->layer) || trail->time <= 0) continue;
        points.clear();
        along.clear();
        // Oldest first, up to the head at the object; "along" is 0 at the head and 1 at the tail.
        for (auto& p : trail->Points()) {
            float age = now - p.time;
            if (age > trail->time) continue;
            points.push_back(p.position);
            // The clamp also catches a point stamped later than now, whose age is negative. For a
            // lifetime of 2, an age of 0.5 gives 0.25, which the flip below turns into 0.75.
            along.push_back(std::clamp(age / trail->time, 0.f, 1.f));
        }
        // The recorded points may lag behind the object, so its present position is added to make
        // the trail reach it.
        points.push_back(trail->transform()->Position());
        along.push_back(0);
        Color tint = trail->GetEffectiveColor();
        // Ribbon runs from the first point's values to the last; here tail (end) to head (start).
        for (float& a : along) a = 1 - a;
        Ribbon(points, camPos, trail->endWidth, trail->startWidth, Mul(trail->endColor, tint),
               Mul(trail->startColor, tint), &along);
    }
    // Mode 1 draws round spots. The switch flushes lines and trails first, so particles blend over
    // them.
    UseSprites(whiteTexture, 1);
    for (ParticleSystem* ps : particleSystems) {
        if (!cam.DrawsLayer(ps->gameObject()->layer)) continue;
        Color tint = ps->GetEffectiveColor();
        for (const Particle& p : ps->Particles()) {
            // Half the size along the camera's own axes makes a square that faces the camera from
            // any angle.
            Vec3 r = camRight * (p.size * 0.5f), u = camUp * (p.size * 0.5f);
            Quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, {0, 0}, {1, 1},
                 Mul(p.color, tint));
        }
    }
    // DrawWorldLabels may return before it touches the batch, so the vertices can't be left for it
    // to flush.
    FlushSprites();
}

void GlRenderer::Impl::DrawWorldLabels(Camera& cam, const Mat4&, const Vec3& camRight, const Vec3& camUp) {
    if (!atlas->loaded() || labels.empty()) return;
    UseSprites(fontTexture, 0);
    for (TextLabel* label : labels) {
        if (!label->worldSpace || label->text.empty() || !cam.DrawsLayer(label->gameObject()->layer)) continue;
        Vec3 scale = label->transform()->LossyScale();
        // fontSize is world units × 100; glyphs are baked at a fixed pixel size.
        float unit = label->fontSize * 0.01f / TextAtlas::kBakedSize * std::abs(scale.y);
        // A font size or scale of zero would collapse the glyphs to nothing.
        if (unit <= 0) continue;
        // The 0 stands where the screen path passes a wrapping width, and it passes 0 as well when
        // a label doesn't wrap.
        const TextLayout& layout = layouts->For(*label, 0, world.time().frameCount);
        Vec3 origin = label->transform()->Position();
        float blockH = layout.Height();
        for (const GlyphQuad& q : layout.quads) {
            float lineW = layout.lineWidths[q.line];
            float dx = label->alignment == TextAlignment::Left ? 0
                       : label->alignment == TextAlignment::Right ? -lineW
                                                                 : -lineW * 0.5f;
            // Layout y grows downwards from the first baseline; the block is centred on the object.
            auto at = [&](float px, float py) {
                // Works in baked pixels and turns to world units at the end. With a block 60 high
                // and an ascent of 40, the top at y = -40 comes to 30 - 40 + 40 = 30, half the
                // block above the object.
                float wx = (px + dx) * unit;
                float wy = (blockH * 0.5f - layout.ascent - py) * unit;
                return origin + camRight * wx + camUp * wy;
            };
            // p1.y is the glyph's lower edge, since layout y grows downwards, so it goes with the
            // quad's two bottom corners.
            Quad(at(q.p0.x, q.p1.y), at(q.p1.x, q.p1.y), at(q.p1.x, q.p0.y), at(q.p0.x, q.p0.y), q.uv0, q.uv1,
                 Color(q.color.r, q.color.g, q.color.b, q.color.a));
        }
    }
    FlushSprites();
}

// ---------------------------------------------------------------- [SECTION] GUI pass

void GlRenderer::Impl::DrawImage(const Image& image, const Rect& r, float alpha) {
    Color c = WithAlpha(image.color, alpha);
    // An invisible image is dropped before it can switch the texture and break up the batch of the
    // labels around it.
    if (c.a <= 0) return;
    UseSprites(whiteTexture, 0);
    shape.clear();
    ImageTriangles(image, r, shape);
    // The points come as triangles in window pixels and share the centre of the white texel, so
    // only the colour shows.
    for (Vec2 p : shape) sprites.push_back({{p.x, p.y, 0}, {0.5f, 0.5f}, c});
}

void GlRenderer::Impl::DrawScreenLabel(const TextLabel& label, const RectTransform& rt, float alpha) {
    if (!atlas->loaded() || label.text.empty()) return;
    RectTransform::Frame frame = rt.ComputeFrame();
    const Rect& r = frame.rect;
    float px = label.fontSize * std::abs(frame.scale.y);  // pixels of the font size on screen
    if (px <= 0) return;
    // The factor from baked pixels to window pixels; the layout's measures are multiplied by it
    // wherever they meet the rectangle.
    float k = px / TextAtlas::kBakedSize;
    // The layout is made at baked size, so the wrapping width has to be converted the other way: a
    // rectangle 200 wide at k = 0.5 wraps at 400.
    const TextLayout& layout = layouts->For(label, label.wordWrap && r.width > 0 ? r.width / k : 0, world.time().frameCount);
    float blockH = layout.Height() * k;
    // Window y grows upwards, so the block hangs down from this value. For bottom alignment it is
    // the rectangle's lower edge plus the height of the block.
    float top = label.verticalAlignment == TextVerticalAlignment::Top      ? r.yMax()
                : label.verticalAlignment == TextVerticalAlignment::Bottom ? r.yMin() + blockH
                                                                           : r.center().y + blockH * 0.5f;
    // Baselines sit a little lower than the ascent from the top, so the block looks centred.
    float baseline = top - (layout.ascent + (layout.lineHeight - layout.ascent) * 0.25f) * k;
    UseSprites(fontTexture, 0);
    // Queues the whole text once, shifted by offset in window pixels. A given colour replaces the
    // glyphs' own colours, which the outline needs; null keeps them.
    auto emit = [&](Vec2 offset, const Color* over) {
        for (const GlyphQuad& q : layout.quads) {
            float lineW = layout.lineWidths[q.line] * k;
            float x0 = label.alignment == TextAlignment::Left    ? r.xMin()
                       : label.alignment == TextAlignment::Right ? r.xMax() - lineW
                                                                 : r.center().x - lineW * 0.5f;
            float ax = x0 + q.p0.x * k + offset.x, bx = x0 + q.p1.x * k + offset.x;
            // Subtracting turns layout y, which grows downwards, into window y, so the glyph's
            // lower edge p1.y becomes the smaller value ay.
            float ay = baseline - q.p1.y * k + offset.y, by = baseline - q.p0.y * k + offset.y;
            Color c = WithAlpha(over ? *over : q.color, alpha);
            Quad({ax, ay, 0}, {bx, ay, 0}, {bx, by, 0}, {ax, by, 0}, q.uv0, q.uv1, c);
        }
    };
    // The outline is eight shifted copies drawn before the text, so the text covers their middle.
    // A glyph then takes 9 quads, or 54 vertices, in place of 6.
    if (label.outlineColor.a > 0 && label.outlineWidth > 0) {
        const float o = label.outlineWidth;
        const Vec2 around[8] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, o}, {-o, o}, {o, -o}};
        for (Vec2 d : around) emit(d, &label.outlineColor);
    }
    emit({0, 0}, nullptr);
    // Bold is a second copy a little to the right: 2 pixels at a size of 56, and no less than 1
    // for small text.
    if (label.bold) emit({std::max(1.f, px / 28.f), 0}, nullptr);
}

void GlRenderer::Impl::WalkGui(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    // An object without a rectangle draws nothing itself, but its children are still visited.
    auto* rt = go->GetComponent<RectTransform>();
    if (rt) {
        float alpha = CanvasGroup::EffectiveAlpha(go);
        if (alpha > 0) {
            // The order of queuing is the order on screen, as there is no depth test: the image
            // lies under its object's label, and the children come over both.
            auto* image = go->GetComponent<Image>();
            if (image && image->enabled()) DrawImage(*image, rt->ScreenRect(), alpha);
            auto* label = go->GetComponent<TextLabel>();
            if (label && label->enabled() && !label->worldSpace) DrawScreenLabel(*label, *rt, alpha);
        } else {
            return;  // nothing below a fully faded group shows
        }
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // A canvas inside a canvas draws in its own turn, by its sorting order.
        if (child->GetComponent<Canvas>()) continue;
        WalkGui(child);
    }
}

void GlRenderer::Impl::DrawGui() {
    auto* gui = world.FindSystem<GuiSystem>();
    if (!gui) return;
    canvases.clear();
    gui->CanvasesInOrder(canvases);
    if (canvases.empty()) return;
    glViewport(0, 0, width, height);
    // GUI elements cover one another by drawing order alone, and the depth left by the cameras
    // must not hide them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseSprite(0);
    // One unit is one pixel, with the origin at the lower left of the window, which is how the
    // rectangles and text are placed.
    Mat4 ortho = glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
    glUniformMatrix4fv(su.viewProj, 1, GL_FALSE, glm::value_ptr(ortho));
    for (Canvas* canvas : canvases)
        if (ActiveAndEnabled(canvas)) WalkGui(canvas->gameObject());
    // The last batch is still waiting. It has to go out before the depth test is switched back on.
    FlushSprites();
    glEnable(GL_DEPTH_TEST);
}

// ---------------------------------------------------------------- system

GlRenderer::GlRenderer(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>(world)) {}
// Defined here because unique_ptr needs the full type of Impl to delete it.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::shared_ptr<Shared>& shared, std::string& error) { return impl_->Init(shared, error); }

bool GlRenderer::Init(std::string& error) {
    // A set of this renderer's own: the local pointer goes away, Impl keeps the set, and it is
    // freed with the renderer.
    std::shared_ptr<Shared> own;
    return impl_->Init(own, error);
}

bool GlRenderer::Prepare(const std::function<bool()>& more) { return impl_->Prepare(more); }

void GlRenderer::SetDrawableSize(int width, int height) {
    // Takes effect at the next frame. OnDraw skips frames while either size is zero or less.
    impl_->width = width;
    impl_->height = height;
}

// Refers to the live counters, which OnDraw resets at its start and Prepare at its end; copy them
// to compare frames.
const GlRenderer::Stats& GlRenderer::LastFrame() const { return impl_->stats; }

void GlRenderer::OnDraw() {
    Impl& d = *impl_;
    if (!d.ready || d.width <= 0 || d.height <= 0) return;
    d.stats = {};
    // With the scissor on, the clear below would reach just the rectangle it was last set to.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, d.width, d.height);
    // The colour that remains where no camera clears or draws.
    glClearColor(0.05f, 0.06f, 0.08f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    d.meshRenderers.clear();
    d.lines.clear();
    d.trails.clear();
    d.particleSystems.clear();
    d.cameras.clear();
    if (auto* scene = world().FindSystem<RenderScene>()) {
        scene->CamerasByDepth(d.cameras);
        for (Renderer* r : scene->Renderers()) {
            // Filtering once here spares the passes the check: the lists hold active renderers
            // alone.
            if (!ActiveAndEnabled(r)) continue;
            if (auto* m = dynamic_cast<MeshRenderer*>(r)) d.meshRenderers.push_back(m);
            else if (auto* l = dynamic_cast<LineRenderer*>(r)) d.lines.push_back(l);
            else if (auto* t = dynamic_cast<TrailRenderer*>(r)) d.trails.push_back(t);
            else if (auto* p = dynamic_cast<ParticleSystem*>(r)) d.particleSystems.push_back(p);
        }
    }
    d.labels.clear();
    world().FindObjectsOfType<TextLabel>(d.labels);
    // Screen labels are dropped from this list because WalkGui reaches them through their
    // canvases; keeping them would mix them into the world pass.
    std::erase_if(d.labels, [](TextLabel* l) { return !l->enabled() || !l->worldSpace; });

    // The cameras come by depth, so a later one draws over an earlier one where their rectangles
    // overlap.
    for (Camera* cam : d.cameras)
        if (ActiveAndEnabled(cam)) d.DrawCamera(*cam);
    d.DrawGui();
    // Cleaning up now and then is enough, since Upload notices a reused address by itself. By now
    // the frame's draw lists are done with, so entries may go. At frame 1200, Forget is given 600.
    if (world().time().frameCount % 600 == 0) {
        d.PurgeFreedMeshes();
        d.layouts->Forget(world().time().frameCount - 600);
    }
}

}  // namespace isle
