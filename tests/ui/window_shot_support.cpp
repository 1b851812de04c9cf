/*
 * Boots the engine in a scratch folder, hangs an interface on its logic, and turns saved frames
 * into pixels that tests judge by colour. SetUp changes process-wide state, the working folder and
 * the engine, which TearDown puts back. The push helpers only queue SDL events, which wait for a
 * later call of frames().
 */
#include "window_shot_support.h"

#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/testing.h"
#include "platform/desktop.h"

bool Rgb::near(const Rgb& other, int tolerance) const {
    // Each channel is judged alone: with tolerance 12, {25, 3, 23} is still near kClear {13, 15,
    // 23}, but {26, 15, 23} is not.
    return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
           std::abs(b - other.b) <= tolerance;
}

Rgb Rgb::of(const ImVec4& color) {
    const auto byte = [](float channel) { return static_cast<int>(std::lround(channel * 255.0f)); };
    return {byte(color.x), byte(color.y), byte(color.z)};
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb over(Rgb top, float alpha, Rgb below) {
    const auto mix = [alpha](int a, int b) {
        // The added half rounds instead of truncating: white at alpha 0.25 over a red of 13 is
        // 63.75 + 9.75 = 73.5, which gives 74.
        return static_cast<int>(a * alpha + b * (1.0f - alpha) + 0.5f);
    };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b)};
}

Rgb Screenshot::at(int x, int y) const {
    // Rows are packed with three bytes a pixel: in a picture 1920 wide, (2, 1) starts at byte
    // (1920 + 2) * 3 = 5766. The point must lie inside the picture, as nothing is clipped here.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

int Screenshot::countNear(const GuiRect& region, const Rgb& color, int tolerance) const {
    // The right and bottom edges are left out, and a region wholly outside the picture makes the
    // loops empty, so the count is 0.
    const int left = std::max(0, static_cast<int>(region.min.x));
    const int top = std::max(0, static_cast<int>(region.min.y));
    const int right = std::min(width, static_cast<int>(region.max.x));
    const int bottom = std::min(height, static_cast<int>(region.max.y));
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            count += at(x, y).near(color, tolerance) ? 1 : 0;
        }
    }
    return count;
}

void InterfaceWindowTest::SetUp() {
    // SDL reads this when it opens audio, so it has to be set before the engine starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps test programs that run side by side out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("interface_gui_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    const char* argv[] = {"ui_gui_tests", "--data", BRACKWATER_DATA_DIR};
    ASSERT_TRUE(engine::Engine::init(3, argv));
    Desktop::setSource(nullptr);
    Desktop::setFixedMetrics({1920, 1080, {0, 0, 1920, 1040}, 96.0f});
    ASSERT_TRUE(engine::Engine::get()->startLogic(&logic_));
    interface_ = makeInterface();
    logic_.interface = interface_.get();
    frames(3);
}

std::unique_ptr<ImguiInterface> InterfaceWindowTest::makeInterface() {
    return std::make_unique<ImguiInterface>(view_);
}

void InterfaceWindowTest::TearDown() {
    // The logic only borrows the interface, so its pointer is cleared before the interface is
    // destroyed.
    logic_.interface = nullptr;
    interface_.reset();
    engine::Engine::get()->stopLogic();
    engine::Engine::shutdown();
    // The process leaves the folder before it is removed, since some systems refuse to delete the
    // current one.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
}

void InterfaceWindowTest::frames(int count, int elapsedMs) {
    logic_.elapsedMs = elapsedMs;
    for (int i = 0; i < count; ++i) {
        engine::Engine::get()->runFrame(elapsedMs / 1000.0);
    }
}

Screenshot InterfaceWindowTest::shoot() {
    const std::string path = (folder_ / "frame.png").string();
    // This only asks for the save; the frame after it writes the file. That frame has zero elapsed
    // time, so taking a picture does not move animations on.
    EXPECT_TRUE(engine::testing::saveNextFrame(path));
    frames(1, 0);
    Screenshot shot;
    // The last argument makes the loader deliver three channels whatever the file holds, which
    // `at` relies on.
    unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, nullptr, 3);
    EXPECT_NE(data, nullptr) << path;
    if (data != nullptr) {
        shot.pixels.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 3);
        stbi_image_free(data);
    }
    // Without this, a later save that failed could load the old picture.
    std::filesystem::remove(path);
    return shot;
}

void InterfaceWindowTest::pushKey(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void InterfaceWindowTest::pushMouseMotion(ImVec2 point) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.motion.x = static_cast<Sint32>(point.x);
    event.motion.y = static_cast<Sint32>(point.y);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}
