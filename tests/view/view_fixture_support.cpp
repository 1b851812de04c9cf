/*
 * Runs the client for tests either as a separate shell process whose output is collected, or
 * inside the test process, where time moves only when a test steps frames. In-process tests must
 * call startProgram before stepping frames or touching the view, and teardown undoes the folder
 * and engine state in reverse.
 */
#include "view_fixture.h"

#include <cstdio>

#include "engine/animation_clip.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/materials.h"
#include "engine/mesh.h"
#include "engine/testing.h"

ProgramRun runStagedProgram(const std::string& arguments) {
    ProgramRun run;
    const std::string command = "cd '" + std::string(BRACKWATER_RUN_DIR) + "' && ./brackwater " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    // Reading until fread returns 0 also keeps the child from blocking on a full pipe before
    // pclose waits for it.
    while (const std::size_t read = fread(buffer, 1, sizeof(buffer), pipe)) {
        run.output.append(buffer, read);
    }
    // This is a wait status, not the plain exit code: on Linux an exit code of 3 arrives as 768,
    // while 0 still means success.
    run.status = pclose(pipe);
    return run;
}

void ViewTest::SetUp() {
    previousFolder = std::filesystem::current_path();
    // The client opens res/ from its working folder, as the staged program does.
    std::filesystem::current_path(BRACKWATER_RUN_DIR);
    engine::Mesh::clearCache();
    engine::Materials::clearCache();
    engine::AnimationClip::clearCache();
}

void ViewTest::TearDown() {
    if (shell) {
        shell->stop();
        shell.reset();
    }
    engine::testing::stop();
    engine::DataFolder::setRoot({});
    std::filesystem::current_path(previousFolder);
}

bool ViewTest::startProgram(const Settings& settings) {
    // The callback reads the fixture's time at each call, so advancing it in frames() moves the
    // shell's clock too.
    shell = std::make_unique<ClientShell>(settings, [this] { return now; });
    const std::vector<const char*> arguments{"brackwater", "--headless", "--data", BRACKWATER_DATA_DIR};
    if (!shell->start(static_cast<int>(arguments.size()), arguments.data())) {
        return false;
    }
    return engine::Engine::get()->startLogic(&shell->getWorldLogic());
}

void ViewTest::frames(int count, int ms) {
    for (int i = 0; i < count; ++i) {
        now += std::chrono::milliseconds(ms);
        engine::testing::stepFrame(ms / 1000.0);
    }
}
