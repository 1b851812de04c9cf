#include "imgui_impl_unigine.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/blob.h"
#include "engine/controls_app.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/event_connections.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/mat4.h"
#include "engine/materials.h"
#include "engine/mesh_dynamic.h"
#include "engine/render.h"
#include "engine/render_state.h"
#include "engine/renderer.h"
#include "engine/sdl/utf8_decoder.h"
#include "engine/shader.h"
#include "engine/texture.h"
#include "engine/window_manager.h"
#include "logger.h"
#include "platform/regular_file.h"

namespace {

constexpr const char* kBackendName = "imgui_impl_unigine";
constexpr const char* kMaterialName = "imgui";

// The interface picks fonts by atlas index: regular at 1 to 72 pixels, then bold at 1 to 72.
constexpr const char* kFontFiles[] = {"../data/Inter-Regular.ttf", "../data/Inter-Bold.ttf"};
constexpr int kLargestFontPixels = 72;

// The GUI library aborts on a frame without time, so it never gets one.
constexpr float kShortestFrameSeconds = 1.0e-4f;
constexpr float kDpiScaleTolerance = 1.0e-6f;

// The mesh's vertex format below is the GUI library's vertex.
static_assert(sizeof(ImDrawVert) == 20);
static_assert(offsetof(ImDrawVert, pos) == 0 && offsetof(ImDrawVert, uv) == 8 &&
              offsetof(ImDrawVert, col) == 16);

struct KeyMapping {
    ImGuiKey guiKey;
    engine::Input::KEY engineKey;
};

// The keypad's Enter reaches the GUI as the main Enter: the engine's own keypad code is not mapped.
constexpr KeyMapping kKeyMap[] = {
    {ImGuiKey_Tab, engine::Input::KEY_TAB},
    {ImGuiKey_LeftArrow, engine::Input::KEY_LEFT},
    {ImGuiKey_RightArrow, engine::Input::KEY_RIGHT},
    {ImGuiKey_UpArrow, engine::Input::KEY_UP},
    {ImGuiKey_DownArrow, engine::Input::KEY_DOWN},
    {ImGuiKey_PageUp, engine::Input::KEY_PGUP},
    {ImGuiKey_PageDown, engine::Input::KEY_PGDOWN},
    {ImGuiKey_Home, engine::Input::KEY_HOME},
    {ImGuiKey_End, engine::Input::KEY_END},
    {ImGuiKey_Insert, engine::Input::KEY_INSERT},
    {ImGuiKey_Delete, engine::Input::KEY_DELETE},
    {ImGuiKey_Backspace, engine::Input::KEY_BACKSPACE},
    {ImGuiKey_Space, engine::Input::KEY_SPACE},
    {ImGuiKey_Enter, engine::Input::KEY_ENTER},
    {ImGuiKey_Escape, engine::Input::KEY_ESC},
    {ImGuiKey_KeyPadEnter, engine::Input::KEY_ENTER},
    {ImGuiKey_A, engine::Input::KEY_A},
    {ImGuiKey_C, engine::Input::KEY_C},
    {ImGuiKey_V, engine::Input::KEY_V},
    {ImGuiKey_X, engine::Input::KEY_X},
    {ImGuiKey_Y, engine::Input::KEY_Y},
    {ImGuiKey_Z, engine::Input::KEY_Z},
};

// A press that no GUI frame has seen yet keeps its button down until one has, so a press and
// release between two frames (a click during a slow frame) still reaches the GUI.
struct PressLatch {
    bool unseen = false;
    bool releasePending = false;

    void press(bool& down) {
        down = true;
        unseen = true;
        releasePending = false;
    }
    void release(bool& down) {
        if (unseen) {
            releasePending = true;
        } else {
            down = false;
        }
    }
    // Before the GUI frame: a release held back for a frame that has seen the press takes effect.
    void beforeFrame(bool& down) {
        if (releasePending && !unseen) {
            down = false;
            releasePending = false;
        }
    }
};

struct BackendState {
    engine::Input::MOUSE_HANDLE savedMouseHandle = engine::Input::MOUSE_HANDLE_USER;
    engine::EventConnections connections;
    engine::TexturePtr fontTexture;
    engine::MaterialPtr material;
    engine::MeshDynamicPtr mesh;
    ImDrawData* pendingDrawData = nullptr;
    float lastDpiScale = 1.0f;
    ImGuiStyle unscaledStyle;
    // One draw list's indices as the mesh takes them; kept to spare an allocation per frame.
    std::vector<unsigned int> widenedIndices;
    PressLatch keyLatches[sizeof(ImGuiIO::KeysDown) / sizeof(bool)];
    PressLatch mouseLatches[sizeof(ImGuiIO::MouseDown) / sizeof(bool)];
};

std::unique_ptr<BackendState> backend;

// The GUI button of an engine mouse button; -1 for buttons the GUI does not use.
int guiMouseButton(int engineButton) {
    switch (engineButton) {
        case engine::Input::MOUSE_BUTTON_LEFT:
            return 0;
        case engine::Input::MOUSE_BUTTON_RIGHT:
            return 1;
        case engine::Input::MOUSE_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

void setKeyDown(int engineKey, bool down) {
    if (!backend) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    if (engineKey < 0 || engineKey >= IM_ARRAYSIZE(io.KeysDown)) {
        return;
    }
    PressLatch& latch = backend->keyLatches[engineKey];
    if (down) {
        latch.press(io.KeysDown[engineKey]);
    } else {
        latch.release(io.KeysDown[engineKey]);
    }
}

void setMouseDown(int engineButton, bool down) {
    const int button = guiMouseButton(engineButton);
    if (!backend || button < 0) {
        return;
    }
    PressLatch& latch = backend->mouseLatches[button];
    bool& guiDown = ImGui::GetIO().MouseDown[button];
    if (down) {
        latch.press(guiDown);
    } else {
        latch.release(guiDown);
    }
}

// The GUI frame begins with every press it has not seen yet; releases held back for the last
// frame apply before it, and this frame's presses count as seen after it.
void beginFrameWithLatches(ImGuiIO& io) {
    for (int key = 0; key < IM_ARRAYSIZE(io.KeysDown); ++key) {
        backend->keyLatches[key].beforeFrame(io.KeysDown[key]);
    }
    for (int button = 0; button < IM_ARRAYSIZE(io.MouseDown); ++button) {
        backend->mouseLatches[button].beforeFrame(io.MouseDown[button]);
    }
    ImGui::NewFrame();
    for (PressLatch& latch : backend->keyLatches) {
        latch.unseen = false;
    }
    for (PressLatch& latch : backend->mouseLatches) {
        latch.unseen = false;
    }
}

float frameSeconds(float engineFrameSeconds) {
    // Also catches NaN.
    return engineFrameSeconds > kShortestFrameSeconds ? engineFrameSeconds : kShortestFrameSeconds;
}

ImVec2 ImGui_ImplUnigine_ScaleVec2(const ImVec2& size, float factor) {
    return {size.x * factor, size.y * factor};
}

// The sizes the GUI library's own size scaling scales, without its rounding down, so that a
// factor that comes back restores the earlier sizes exactly.
void scaleStyleSizes(const ImGuiStyle& unscaled, float factor, ImGuiStyle& style) {
    style.WindowPadding = ImGui_ImplUnigine_ScaleVec2(unscaled.WindowPadding, factor);
    style.WindowRounding = unscaled.WindowRounding * factor;
    style.WindowMinSize = ImGui_ImplUnigine_ScaleVec2(unscaled.WindowMinSize, factor);
    style.ChildRounding = unscaled.ChildRounding * factor;
    style.PopupRounding = unscaled.PopupRounding * factor;
    style.FramePadding = ImGui_ImplUnigine_ScaleVec2(unscaled.FramePadding, factor);
    style.FrameRounding = unscaled.FrameRounding * factor;
    style.ItemSpacing = ImGui_ImplUnigine_ScaleVec2(unscaled.ItemSpacing, factor);
    style.ItemInnerSpacing = ImGui_ImplUnigine_ScaleVec2(unscaled.ItemInnerSpacing, factor);
    style.CellPadding = ImGui_ImplUnigine_ScaleVec2(unscaled.CellPadding, factor);
    style.TouchExtraPadding = ImGui_ImplUnigine_ScaleVec2(unscaled.TouchExtraPadding, factor);
    style.IndentSpacing = unscaled.IndentSpacing * factor;
    style.ColumnsMinSpacing = unscaled.ColumnsMinSpacing * factor;
    style.ScrollbarSize = unscaled.ScrollbarSize * factor;
    style.ScrollbarRounding = unscaled.ScrollbarRounding * factor;
    style.GrabMinSize = unscaled.GrabMinSize * factor;
    style.GrabRounding = unscaled.GrabRounding * factor;
    style.LogSliderDeadzone = unscaled.LogSliderDeadzone * factor;
    style.TabRounding = unscaled.TabRounding * factor;
    if (unscaled.TabMinWidthForCloseButton != FLT_MAX) {
        style.TabMinWidthForCloseButton = unscaled.TabMinWidthForCloseButton * factor;
    }
    style.DisplayWindowPadding = ImGui_ImplUnigine_ScaleVec2(unscaled.DisplayWindowPadding, factor);
    style.DisplaySafeAreaPadding = ImGui_ImplUnigine_ScaleVec2(unscaled.DisplaySafeAreaPadding, factor);
    style.MouseCursorScale = unscaled.MouseCursorScale * factor;
}

// Text is not scaled here: the interface already picks fonts baked for the DPI factor.
void rescaleStyleFor(float dpiScale) {
    if (std::fabs(dpiScale - backend->lastDpiScale) < kDpiScaleTolerance) {
        return;
    }
    backend->lastDpiScale = dpiScale;
    scaleStyleSizes(backend->unscaledStyle, dpiScale, ImGui::GetStyle());
}

// The mouse, wheel, modifiers and the controls switch, for a frame in which the engine has not
// grabbed the mouse.
void feedPointerAndKeyboard(ImGuiIO& io, const engine::ivec2& clientPosition) {
    engine::ControlsApp::setEnabled(!io.WantCaptureKeyboard);
    if (io.WantCaptureKeyboard) {
        engine::ControlsApp::setMouseDX(0.0f);
        engine::ControlsApp::setMouseDY(0.0f);
    }
    io.KeyCtrl = engine::Input::isKeyPressed(engine::Input::KEY_ANY_CTRL);
    io.KeyShift = engine::Input::isKeyPressed(engine::Input::KEY_ANY_SHIFT);
    io.KeyAlt = engine::Input::isKeyPressed(engine::Input::KEY_ANY_ALT);
    io.KeySuper = engine::Input::isKeyPressed(engine::Input::KEY_ANY_CMD);
    if (io.WantSetMousePos) {
        engine::Input::setMousePosition(
            engine::ivec2(static_cast<int>(io.MousePos.x), static_cast<int>(io.MousePos.y)) + clientPosition);
    }
    const engine::ivec2 mouse = engine::Input::getMousePosition() - clientPosition;
    io.MousePos = ImVec2(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    io.MouseWheel += static_cast<float>(engine::Input::getMouseWheel());
    io.MouseWheelH += static_cast<float>(engine::Input::getMouseWheelHorizontal());
    engine::Input::setMouseHandle(io.WantCaptureMouse ? engine::Input::MOUSE_HANDLE_SOFT
                                                      : backend->savedMouseHandle);
}

// One face at every size from 1 to the largest. The GUI library aborts on a font file it cannot
// read, so a missing face is replaced by the library's own font at the same sizes: the atlas
// indices the interface relies on stay the same.
void addFace(ImFontAtlas& atlas, const char* file) {
    // Each size is baked at its own pixel height, so horizontal oversampling would only
    // triple the atlas (4096 x 16384 instead of 4096 x 4096).
    ImFontConfig config;
    config.OversampleH = 1;
    config.PixelSnapH = true;
    const std::string path = engine::DataFolder::resolve(file);
    const bool readable = RegularFile::isRegular(path) && std::ifstream(path, std::ios::binary).good();
    if (!readable) {
        BW_LOG(logger(), "cannot read the font " + path + ", using the built-in font", logger::kWarning);
    }
    for (int pixels = 1; pixels <= kLargestFontPixels; ++pixels) {
        const float size = static_cast<float>(pixels);
        if (readable) {
            atlas.AddFontFromFileTTF(path.c_str(), size, &config);
        } else {
            config.SizePixels = size;
            atlas.AddFontDefault(&config);
        }
    }
}

void ImGui_ImplUnigine_CreateFontsTexture(ImGuiIO& io) {
    for (const char* file : kFontFiles) {
        addFace(*io.Fonts, file);
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);

    backend->fontTexture = engine::Texture::create();
    backend->fontTexture->create2D(width, height, engine::Texture::FORMAT_RGBA8,
                                   engine::TEXTURE_SAMPLER_FILTER_LINEAR);
    engine::BlobPtr blob = engine::Blob::create(0);
    blob->setData(pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    backend->fontTexture->setBlob(blob);
    blob->setData(nullptr, 0);
    // The texture holds its own copy; the atlas's is tens of megabytes.
    io.Fonts->ClearTexData();
    io.Fonts->SetTexID(static_cast<ImTextureID>(backend->fontTexture.get()));
}

void ImGui_ImplUnigine_CreateMesh() {
    backend->mesh = engine::MeshDynamic::create(engine::MeshDynamic::USAGE_DYNAMIC_ALL);
    const engine::MeshDynamic::Attribute format[] = {
        {static_cast<int>(offsetof(ImDrawVert, pos)), engine::MeshDynamic::TYPE_FLOAT, 2},
        {static_cast<int>(offsetof(ImDrawVert, uv)), engine::MeshDynamic::TYPE_FLOAT, 2},
        {static_cast<int>(offsetof(ImDrawVert, col)), engine::MeshDynamic::TYPE_UCHAR, 4},
    };
    backend->mesh->setVertexFormat(format, IM_ARRAYSIZE(format));
}

void ImGui_ImplUnigine_CreateMaterial() {
    backend->material = engine::Materials::findManualMaterial(kMaterialName)->inherit();
}

struct ScissorFractions {
    float x;
    float y;
    float width;
    float height;
};

// The clip rectangle cut to the display, in the render state's fractions of the display with
// the origin at the bottom left; none when nothing of it lies on the display.
std::optional<ScissorFractions> scissorFor(const ImVec4& clip, const ImDrawData& drawData) {
    const ImVec2 origin = drawData.DisplayPos;
    const ImVec2 size = drawData.DisplaySize;
    const float left = std::max(clip.x, origin.x);
    const float top = std::max(clip.y, origin.y);
    const float right = std::min(clip.z, origin.x + size.x);
    const float bottom = std::min(clip.w, origin.y + size.y);
    if (!(right > left) || !(bottom > top)) {
        return std::nullopt;
    }
    const float width = (right - left) / size.x;
    const float height = (bottom - top) / size.y;
    return ScissorFractions{(left - origin.x) / size.x, 1.0f - height - (top - origin.y) / size.y, width,
                            height};
}

engine::mat4 projectionFor(const ImDrawData& drawData) {
    return engine::mat4::screenProjection(drawData.DisplayPos.x, drawData.DisplayPos.y, drawData.DisplaySize.x,
                                          drawData.DisplaySize.y);
}

// The GUI library's indices may be 16-bit; the mesh takes 32-bit ones, widened one by one.
const unsigned int* widenedIndices(const ImVector<ImDrawIdx>& indices) {
    std::vector<unsigned int>& widened = backend->widenedIndices;
    widened.assign(indices.begin(), indices.end());
    return widened.data();
}

void fillMesh(const ImDrawData& drawData) {
    engine::MeshDynamic& mesh = *backend->mesh;
    mesh.bind();
    mesh.clearVertex();
    mesh.clearIndices();
    mesh.allocateVertex(drawData.TotalVtxCount);
    mesh.allocateIndices(drawData.TotalIdxCount);
    for (int i = 0; i < drawData.CmdListsCount; ++i) {
        const ImDrawList& list = *drawData.CmdLists[i];
        mesh.addVertexArray(list.VtxBuffer.Data, list.VtxBuffer.Size);
        mesh.addIndicesArray(widenedIndices(list.IdxBuffer), list.IdxBuffer.Size);
    }
    mesh.flushVertex();
    mesh.flushIndices();
}

// A GUI texture id is the address of an engine texture; the atlas's and an empty one mean the
// font texture.
engine::TexturePtr textureFor(ImTextureID id) {
    if (id == nullptr || id == ImGui::GetIO().Fonts->TexID) {
        return backend->fontTexture;
    }
    return static_cast<engine::Texture*>(id)->getPtr();
}

void drawCommands(const ImDrawData& drawData) {
    int vertexBase = 0;
    int indexBase = 0;
    for (int i = 0; i < drawData.CmdListsCount; ++i) {
        const ImDrawList& list = *drawData.CmdLists[i];
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback == ImDrawCallback_ResetRenderState) {
                continue;
            }
            if (command.UserCallback != nullptr) {
                command.UserCallback(&list, &command);
                continue;
            }
            const std::optional<ScissorFractions> scissor = scissorFor(command.ClipRect, drawData);
            if (!scissor) {
                continue;
            }
            engine::RenderState::setScissorTest(scissor->x, scissor->y, scissor->width, scissor->height);
            engine::RenderState::setTexture(engine::RenderState::BIND_FRAGMENT, 0,
                                            textureFor(command.TextureId));
            engine::RenderState::flushStates();
            const int firstIndex = indexBase + static_cast<int>(command.IdxOffset);
            backend->mesh->renderInstancedSurface(
                engine::MeshDynamic::MODE_TRIANGLES, vertexBase + static_cast<int>(command.VtxOffset),
                firstIndex, firstIndex + static_cast<int>(command.ElemCount), 1);
        }
        vertexBase += list.VtxBuffer.Size;
        indexBase += list.IdxBuffer.Size;
    }
}

}  // namespace

bool ImGui_ImplUnigine_Init() {
    if (backend) {
        return true;
    }
    engine::Engine* const runningEngine = engine::Engine::get();
    if (runningEngine == nullptr) {
        BW_LOG(logger(), "the GUI needs the engine to be started first", logger::kError);
        return false;
    }
    if (!IMGUI_CHECKVERSION()) {
        BW_LOG(logger(), "the Dear ImGui library does not match its headers " IMGUI_VERSION, logger::kError);
        runningEngine->quit();
        return false;
    }
    backend = std::make_unique<BackendState>();
    backend->savedMouseHandle = engine::Input::getMouseHandle();
    ImGui::CreateContext();

    engine::EventConnections& connections = backend->connections;
    engine::Input::getEventKeyDown().connect(connections, ImGui_ImplUnigine_OnKeyDown);
    engine::Input::getEventKeyUp().connect(connections, ImGui_ImplUnigine_OnKeyUp);
    engine::Input::getEventMouseDown().connect(connections, ImGui_ImplUnigine_OnMouseDown);
    engine::Input::getEventMouseUp().connect(connections, ImGui_ImplUnigine_OnMouseUp);
    engine::Input::getEventTextPress().connect(connections, ImGui_ImplUnigine_OnTextPress);
    runningEngine->getEventBeginWindowUpdate().connect(connections, ImGui_ImplUnigine_OnWindowUpdate);
    engine::Render::getEventEndScreen().connect(connections, ImGui_ImplUnigine_RenderDrawData);

    ImGuiIO& io = ImGui::GetIO();
    io.BackendFlags |= ImGuiBackendFlags_HasSetMousePos | ImGuiBackendFlags_RendererHasVtxOffset;
    io.BackendPlatformName = kBackendName;
    io.BackendRendererName = kBackendName;
    // The interface lays out its windows itself every frame; nothing is to be remembered.
    io.IniFilename = nullptr;
    for (const KeyMapping& mapping : kKeyMap) {
        io.KeyMap[mapping.guiKey] = mapping.engineKey;
    }
    io.SetClipboardTextFn = ImGui_ImplUnigine_SetClipboardText;
    io.GetClipboardTextFn = ImGui_ImplUnigine_GetClipboardText;
    io.ClipboardUserData = nullptr;

    ImGui_ImplUnigine_CreateFontsTexture(io);
    ImGui_ImplUnigine_CreateMesh();
    ImGui_ImplUnigine_CreateMaterial();

    ImGui::StyleColorsDark();
    backend->unscaledStyle = ImGui::GetStyle();
    return true;
}

void ImGui_ImplUnigine_NewFrame() {
    if (!backend) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    engine::Engine* const runningEngine = engine::Engine::get();
    io.DeltaTime = frameSeconds(runningEngine != nullptr ? runningEngine->getIFps() : 0.0f);
    const engine::EngineWindowViewportPtr window = engine::WindowManager::getMainWindow();
    if (!window) {
        if (runningEngine != nullptr) {
            runningEngine->quit();
        }
        // The frame still begins, so the interface's GUI calls that follow stay valid; with no
        // display size nothing of it is drawn.
        io.DisplaySize = ImVec2(0.0f, 0.0f);
        ImGui::NewFrame();
        return;
    }
    const engine::ivec2 renderSize = window->getClientRenderSize();
    io.DisplaySize = ImVec2(static_cast<float>(renderSize.x), static_cast<float>(renderSize.y));
    if (!engine::Input::isMouseGrab()) {
        feedPointerAndKeyboard(io, window->getClientPosition());
    }
    rescaleStyleFor(window->getDpiScale());
    beginFrameWithLatches(io);
}

void ImGui_ImplUnigine_Render() {
    if (!backend) {
        return;
    }
    ImGui::Render();
    backend->pendingDrawData = ImGui::GetDrawData();
}

void ImGui_ImplUnigine_RenderDrawData() {
    if (!backend) {
        return;
    }
    ImDrawData* drawData = backend->pendingDrawData;
    backend->pendingDrawData = nullptr;
    // A GUI frame begun since Render() has invalidated that draw data.
    if (drawData == nullptr || !drawData->Valid || !(drawData->DisplaySize.x > 0.0f) ||
        !(drawData->DisplaySize.y > 0.0f)) {
        return;
    }

    engine::RenderTargetPtr target = engine::Render::getTemporaryRenderTarget();
    target->bindColorTexture(0, engine::Renderer::getTextureColor());

    engine::RenderState::saveState();
    engine::RenderState::clearStates(true);
    engine::RenderState::setBlendFunc(engine::RenderState::BLEND_SRC_ALPHA,
                                      engine::RenderState::BLEND_ONE_MINUS_SRC_ALPHA,
                                      engine::RenderState::BLEND_OP_ADD);
    engine::RenderState::setPolygonCull(engine::RenderState::CULL_NONE);
    engine::RenderState::setDepthFunc(engine::RenderState::DEPTH_NONE);
    engine::RenderState::setViewport(
        static_cast<int>(drawData->DisplayPos.x), static_cast<int>(drawData->DisplayPos.y),
        static_cast<int>(drawData->DisplaySize.x), static_cast<int>(drawData->DisplaySize.y));
    engine::Renderer::setProjection(projectionFor(*drawData));

    const engine::ShaderPtr shader = backend->material->getShaderForce(kMaterialName);
    const int pass = backend->material->getRenderPass(kMaterialName);
    engine::Renderer::setShaderParameters(pass, shader, backend->material, false);

    fillMesh(*drawData);
    target->enable();
    drawCommands(*drawData);

    engine::RenderState::setScissorTest(0.0f, 0.0f, 1.0f, 1.0f);
    target->disable();
    backend->mesh->unbind();
    engine::RenderState::restoreState();
    target->unbindColorTexture(0);
    engine::Render::releaseTemporaryRenderTarget(target);
}

void ImGui_ImplUnigine_Shutdown() {
    if (!backend) {
        return;
    }
    if (backend->material) {
        backend->material->deleteLater();
    }
    if (backend->mesh) {
        backend->mesh->deleteLater();
    }
    if (backend->fontTexture) {
        backend->fontTexture->deleteLater();
    }
    backend->connections.disconnectAll();
    ImGui::DestroyContext();
    backend.reset();
}

void ImGui_ImplUnigine_OnKeyDown(int engineKey) {
    setKeyDown(engineKey, true);
}

void ImGui_ImplUnigine_OnKeyUp(int engineKey) {
    setKeyDown(engineKey, false);
}

void ImGui_ImplUnigine_OnMouseDown(int engineButton) {
    setMouseDown(engineButton, true);
}

void ImGui_ImplUnigine_OnMouseUp(int engineButton) {
    setMouseDown(engineButton, false);
}

void ImGui_ImplUnigine_OnTextPress(unsigned int codePoint) {
    // The library would store a surrogate as bytes that are not UTF-8.
    if (backend && engine::sdl::isUnicodeCharacter(codePoint)) {
        ImGui::GetIO().AddInputCharacter(codePoint);
    }
}

void ImGui_ImplUnigine_OnWindowUpdate() {
    if (backend && ImGui::GetIO().WantCaptureMouse) {
        engine::Gui::getCurrent()->setMouseButtons(0);
    }
}

void ImGui_ImplUnigine_SetClipboardText(void*, const char* text) {
    engine::Input::setClipboard(text);
}

const char* ImGui_ImplUnigine_GetClipboardText(void*) {
    // The library's paste reads a cut-off sequence on past the terminator, so it gets a copy
    // holding whole sequences only; the copy lives until the next call.
    static std::string pasted;
    pasted = engine::sdl::keepValidUtf8(engine::Input::getClipboard());
    return pasted.c_str();
}
