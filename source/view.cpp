/*
 * Runs the client's frame and owns the map, game, scenes, interface and lobby, which reach each
 * other through it. update first drains the mailbox, then uses screenId, enterMatch, loadingDone
 * and matchOver to choose between lobby, loading, running match and end of match. setConnectionKey
 * starts a match; endMatch and forceUnload set flags that lead a later frame into endOfMatchStep.
 * In a running match the voxel queue, camera and game advance before input is sent, and the entity
 * nodes are synced after that. Many of the remaining methods pass one call on to the interface, a
 * scene or the lobby.
 */
#include "view.h"

#include <imgui.h>

#include <algorithm>

#include "base64.h"
#include "chat_phrases.h"
#include "console_output.h"
#include "control_bindings.h"
#include "engine/controls_app.h"
#include "engine/engine.h"
#include "engine/engine_window_viewport.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/quat.h"
#include "engine/window_manager.h"
#include "engine/world.h"
#include "engine/world_intersection.h"
#include "input_command_builder.h"
#include "input_snapshot.h"
#include "skill_record.h"
#include "view_web_flow_link.h"
#include "web_flow.h"

namespace {

constexpr float kFogVolumeSize = 32.0f;
constexpr float kMusicGain = 0.035f;
constexpr float kMusicDistance = 9999.0f;
// How far the mouse ray reaches into the scene.
constexpr float kMouseRayLength = 10000.0f;
// A frame this long in editor mode moves neither the cursor nor the camera.
constexpr float kEditorLongFrameMs = 100.0f;
constexpr int kMouseRayMask = 1;
constexpr int kAlignOverlap = 64;

// The world file's lobby camera, for a world without a usable "cam".
constexpr engine::vec3 kLobbyCameraPosition{16.0f, -20.0f, 30.0f};
constexpr float kLobbyCameraPitch = 50.0f;

// Height is y in the map and z in the engine, so the last two swap: {1, 2, 3} becomes {1, 3, 2}.
engine::vec3 toEngineAxes(const Vec3f& point) {
    return {point.x, point.z, point.y};
}

void printLine(const std::string& text) {
    ConsoleOutput::write(text + "\n");
}

// The node is moved as well as disabled, so whoever shows it again must both place and enable it.
void park(const engine::NodePtr& node, const engine::vec3& parkingPoint) {
    node->setWorldPosition(parkingPoint);
    node->setEnabled(false);
}

}  // namespace

// Returns null with the reason in `error` when the map or the GUI fails. The map is made first
// because the constructor needs it; the GUI can be checked only once the view exists, and a view
// that fails that check is destroyed on return.
std::unique_ptr<View> View::create(engine::PlayerSpectatorPtr spectator, bool editorMode, const Settings& settings,
                                   std::string& error) {
    std::unique_ptr<bridge> map = bridge::create(kGridSize, kGridSize, 1, "res", error);
    if (!map) {
        return nullptr;
    }
    std::unique_ptr<View> view(new View(std::move(spectator), editorMode, settings, std::move(map)));
    if (!view->ui->isGuiReady()) {
        error = "the GUI back end did not start";
        return nullptr;
    }
    return view;
}

View::View(engine::PlayerSpectatorPtr spectatorNode, bool editorModeOn, const Settings& settingsRead,
           std::unique_ptr<bridge> voxelMap)
    : settings(settingsRead), map(std::move(voxelMap)), camera(*map) {
    deleteTestingNode();
    gui = engine::Gui::getCurrent();
    canvasMaterial = assets.getMaterial("canvas.mat");
    invisibleMaterial = assets.getMaterial("invisible_new.mat");
    fogMaterial = assets.getMaterial("fog_of_war.mat");
    deleteMaterial = assets.getMaterial("delete.mat");

    spectator = std::move(spectatorNode);
    // Makes the spectator the engine's current player. findLobbyCamera below relies on this when
    // it takes the controls from the current player.
    resetCameraToPlayer();
    editorMode = editorModeOn;

    fogVolume = engine::ObjectVolumeBox::create(engine::vec3(kFogVolumeSize));
    // The centre height of 32 / 2 - 1 = 15 puts the box's floor at -1 and its top at 31.
    fogVolume->setPosition({0.5f, 0.5f, kFogVolumeSize / 2.0f - 1.0f});
    fogVolume->setEnabled(false);

    parkingPoint = toEngineAxes(map->getParkingPoint());
    turretIndicator = engine::NodeReference::create("turret_indicator_8.node");
    turretArrowIndicator = engine::NodeReference::create("turret_indicator_arrow.node");
    aimIndicator = engine::NodeReference::create("aim_indicator.node");
    for (const engine::NodePtr indicator : {turretIndicator, turretArrowIndicator, aimIndicator}) {
        park(indicator, parkingPoint);
    }
    carouselParent = engine::NodeDummy::create();

    findLobbyCamera();
    stars = std::make_unique<StarBackdrop>(assets);

    initCursor();
    ControlBindings::initControls();

    // Many of the objects from here on take references to ones made before them, such as the
    // entity scene to the animator and the indicator to the entity scene, so this order cannot be
    // changed freely.
    game = std::make_unique<Game>(*this, *map, settings, mailbox);
    animator = std::make_unique<CharacterAnimator>(*game, *map, sounds, *this);
    // The interface keeps the minimap's cells, so it comes before the voxel scene.
    ui = std::make_unique<ImguiInterface>(*this, std::make_unique<ViewWebFlowLink>(*this), mailbox,
                                          WebEndpoint::fromSettings(settings));
    voxelScene = std::make_unique<VoxelScene>(*map, *game, assets, *ui);
    entityScene = std::make_unique<EntityScene>(*game, *map, assets, sounds, *animator, *this);
    indicator = std::make_unique<ObjectiveIndicator>(*game, *map, *entityScene, turretIndicator, turretArrowIndicator);
    nexusDestruction = std::make_unique<NexusDestruction>(*game, *map, assets, *entityScene);
    mapEditor = std::make_unique<MapEditor>(*map, *game, *this, towerMarkers, coreMarkers, canvasMaterial);
    mapEditor->initCanvas();

    lobby = std::make_unique<LobbyScene>(assets, words, ui->getSkins(), *this, stars->getParent(), carouselParent,
                                         lobbyCamera);
    fog = std::make_unique<FogOfWar>(fogVolume, fogMaterial, map->getTables(), map->getWidth(), map->getDepth(),
                                     map->getCellSize());

    // The switch below acts only on a change, so it starts from the other mode.
    editorMode = !editorModeOn;
    // Uses the cursor sprite, the entity scene and the map editor, so it has to follow all three.
    setEditorMode(editorModeOn);
    attachGamePad();
}

// Members go in reverse order: the interface first (its destructor stops and joins the web
// threads), then the scenes, then the game (its connection joins the receive thread), and only
// then the mailbox with whatever was still posted, and the map.
View::~View() = default;

void View::deleteTestingNode() {
    if (const engine::NodePtr testing = engine::World::getNodeByName("testing")) {
        testing->deleteLater();
    }
}

void View::findLobbyCamera() {
    lobbyCamera = engine::Player::cast(engine::World::getNodeByName("cam"));
    if (!lobbyCamera) {
        BW_LOG(log, "the world has no player \"cam\"; the lobby uses a camera of its own", logger::kWarning);
        const engine::PlayerSpectatorPtr standIn = engine::PlayerSpectator::create();
        standIn->setName("cam");
        standIn->setPosition(kLobbyCameraPosition);
        standIn->setRotation(engine::quat(kLobbyCameraPitch, 0.0f, 0.0f));
        lobbyCamera = standIn;
    }
    // These are the spectator's controls, read before the lobby camera becomes the current player.
    // Input keeps using them whichever player is active.
    controls = engine::Game::getPlayer()->getControls();
    engine::Game::setPlayer(lobbyCamera);
}

void View::initCursor() {
    cursorPosition = {static_cast<float>(gui->getMouseX()), static_cast<float>(gui->getMouseY())};
    cursorSprite = engine::WidgetSprite::create(gui, "cursor.png");
    cursorSprite->arrange();
    cursorSprite->setPosition(static_cast<int>(cursorPosition.x), static_cast<int>(cursorPosition.y));
    gui->addChild(cursorSprite, kAlignOverlap);
}

// The frame.

void View::update(int ms) {
    // Posted work runs here, before the frame reads the flags that it may change.
    mailbox.drain();
    readWindow();
    updateFps(ms);
    attachGamePad();
    // Called on every path; the flag tells the fog whether a loaded, undecided match is on the
    // screen.
    fog->update(*game, entityScene->getOwnTeam(), screenId == kMatchScreen && loadingDone && !matchOver, *map);

    // This branch does not return: the frame that switches to the match goes straight on to the
    // steps below, whether or not loading is done.
    if (enterMatch && screenId != kMatchScreen) {
        ui->setScreen(kMatchScreen);
        resetCameraToPlayer();
    } else if (screenId != kMatchScreen) {
        updateCamera(static_cast<float>(ms));
        if (screenId == kLobbyScreen) {
            lobby->update(ms);
        }
        return;
    } else if (!loadingDone) {
        // Nothing to show yet, but the match can still end or lose its link.
        if (matchOver) {
            endOfMatchStep();
        } else {
            reconnectStep(ms);
        }
        return;
    }

    drainVoxelQueue();
    updateCamera(static_cast<float>(ms));
    game->update(ms);
    // Comes before the matchOver check, so the destruction keeps advancing after the match has
    // ended.
    nexusDestruction->updateNexusDestroy();
    if (matchOver) {
        endOfMatchStep();
        return;
    }
    runningMatchStep(ms);
}

void View::updateInterface(int ms) {
    ui->update(ms);
}

void View::readWindow() {
    const engine::EngineWindowViewportPtr window = engine::WindowManager::getMainWindow();
    // Without a window, the position and size read last stay in use.
    if (!window) {
        return;
    }
    windowPosition = window->getClientPosition();
    windowSize = window->getClientSize();
    windowWidth = windowSize.x;
    windowHeight = windowSize.y;
}

void View::drainVoxelQueue() {
    voxelScene->drainQueue();
    // Even with nothing queued: a map sent wholly before "l" is already built.
    if (loadingDone) {
        sceneBuilt = true;
    }
}

void View::endOfMatchStep() {
    // An unload request goes before the end-of-match display. Without one, this step repeats each
    // frame and the match stays in memory behind the result.
    if (unloadRequested) {
        unloadMatch();
        return;
    }
    stopBackgroundMusic();
    setEditorMode(false);
    if (!pendingSound.empty()) {
        sounds.playSound(pendingSound);
        // Clearing the name makes the result sound play once, although this step runs every frame.
        pendingSound.clear();
    }
    handleQuickChat();
}

void View::unloadMatch() {
    // The connection is stopped before the state it feeds is cleared. The flags are reset after
    // that, so the next update no longer sees a match and takes the lobby path.
    game->stopConnection();
    connectionKey.clear();
    unloadRequested = false;
    clearMatch();
    loadingDone = false;
    sceneBuilt = false;
    matchOver = false;
    enterMatch = false;
    stopBackgroundMusic();
    setEditorMode(false);
    lobby->setSkin(lobby->getSkinName());
    ui->setScreen(kLobbyScreen);
}

void View::runningMatchStep(int ms) {
    startBackgroundMusic();
    // The link is checked before input, so a retry starts ahead of this frame's command.
    reconnectStep(ms);
    // Typing in the chat is no game input.
    if (!ui->isSettingsOpen() && !ui->isChatActive()) {
        handleInput();
    }
    entityScene->syncEntities(ms);
    indicator->updateTargetIndicator();
}

void View::reconnectStep(int ms) {
    switch (reconnect.update(ms, game->isConnected())) {
        case ReconnectRule::Step::Wait:
            return;
        case ReconnectRule::Step::Retry:
            printLine("NO CONNECTION - TRY TO RECONNECT");
            game->startConnection();
            return;
        case ReconnectRule::Step::GiveUp:
            // This only sets flags. The scenes remain for the rest of this frame, and the next
            // update unloads them through endOfMatchStep.
            forceUnload();
            BW_LOG(log, "game server lost", logger::kWarning);
            // So that the service lets the player queue again.
            if (WebFlow* flow = ui->getWebFlow()) {
                flow->leaveLostGame();
            }
            return;
    }
}

void View::startBackgroundMusic() {
    // The running match calls this every frame, so a source that already exists is kept and not
    // started again.
    if (bgm) {
        return;
    }
    bgm = engine::SoundSource::create("bgm.mp3", 0);
    bgm->setOcclusion(0);
    // Equal minimum and maximum distances, with occlusion off, keep the music at one volume
    // wherever the listener is within them.
    bgm->setMinDistance(kMusicDistance);
    bgm->setMaxDistance(kMusicDistance);
    bgm->setGain(kMusicGain);
    bgm->setLoop(1);
    bgm->play();
}

void View::stopBackgroundMusic() {
    if (bgm) {
        bgm->deleteLater();
        bgm.clear();
    }
}

// The match lifecycle.

void View::setConnectionKey(const std::string& key) {
    // A match still entered is taken down at once, not through the flags, because those are reset
    // just below for the new one.
    if (enterMatch) {
        unloadMatch();
    }
    // Repeats part of what unloadMatch does, as that is skipped when no match was entered. Without
    // it, an old result or sound could carry over into the new match.
    matchOver = false;
    unloadRequested = false;
    loadingDone = false;
    sceneBuilt = false;
    pendingSound.clear();
    endEntityName.clear();
    reconnect.startMatch();
    game->clearLastInput();

    connectionKey = key;
    BW_LOG(log, "Got a connection key.", logger::kDebug);
    // The name and key are handed over before the connection starts. enterMatch then makes update
    // switch to the match screen.
    game->login(userName, key);
    game->startConnection();
    enterMatch = true;
}

void View::forceUnload() {
    // Outside a match the request is dropped, so it cannot linger and unload the next one.
    if (!enterMatch) {
        return;
    }
    // Both flags are needed: matchOver leads update to endOfMatchStep, during loading as well as
    // play, and unloadRequested selects the unload there.
    matchOver = true;
    unloadRequested = true;
}

void View::setLoadingDone() {
    loadingDone = true;
    printLine("LOADING DONE");
}

View::Result View::resultFor(int winnerTeam, int ownTeam) {
    // A draw is tested first, so winner 0 is a draw even for an own team of 0. Otherwise winner 2
    // gives a win to team 2 and a loss to team 1.
    if (winnerTeam == 0) {
        return {0, "draw.wav"};
    }
    if (winnerTeam == ownTeam) {
        return {1, "win.wav"};
    }
    return {2, "lose.wav"};
}

void View::endMatch(int winnerTeam, std::string entityName) {
    // Running sounds stop now; the result sound is only stored, and endOfMatchStep plays it once
    // matchOver is seen.
    sounds.stopAll();
    endEntityName = std::move(entityName);
    nexusDestruction->setEndEntityName(endEntityName);
    const Result result = resultFor(winnerTeam, entityScene->getOwnTeam());
    ui->setGameResult(result.result);
    pendingSound = result.sound;
    matchOver = true;
}

void View::clearMatch() {
    // Entity nodes, shields, sounds and animation records.
    entityScene->clearMatch();
    ui->resetGameState();
    game->printEntityCounts();
    voxelScene->unloadMap();
    for (const engine::NodePtr indicator : {turretIndicator, turretArrowIndicator, aimIndicator}) {
        indicator->setEnabled(false);
    }
    indicator->clear();
    nexusDestruction->clear();
    // Keeps the last match's direction out of the camera's next frames.
    lastDirection = -1;
}

// Input.

void View::attachGamePad() {
    // Called every frame, so a pad plugged in later is picked up. Once one is held it is not
    // looked up again.
    if (!gamePad && engine::Input::getNumGamePads() > 0) {
        gamePad = engine::Input::getGamePad(0);
    }
}

bool View::guiHasMouse() const {
    // GetIO needs a context, so its existence is tested first.
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse;
}

void View::handleInput() {
    editorToggle();
    // clearState reads and resets the state in one call, so a key press is acted on once.
    if (controls->clearState(ControlBindings::kSkillEditor) != 0) {
        ui->toggleSkillEditor();
    }

    // In editor mode this stays at its defaults but is still sent below, so the server gets a
    // command in both modes.
    InputCommand command;
    if (editorMode) {
        editorKeys();
    } else {
        handleQuickChat();
        debugBodySliders();
        EntityClient* local = entityScene->getLocalEntity();
        // A click that the interface wants is not passed to the game as a shot or aim.
        const bool mouseDown = !guiHasMouse() && engine::Input::isMouseButtonPressed(engine::Input::MOUSE_BUTTON_LEFT);
        const InputSnapshot input = InputSnapshot::read(controls, gamePad, mouseDown,
                                                        local != nullptr && !local->isDead(), entityScene->getLastAim());
        // Aiming is passed as a callback, so the mouse ray is cast only if the builder asks for
        // it.
        const InputCommandBuilder::Result built = InputCommandBuilder::build(input, [this] { return aimFromMouse(); });
        command = built.command;
        if (built.aimIndicatorAngle) {
            showAimIndicator(*built.aimIndicatorAngle);
        } else {
            parkAimIndicator();
        }
    }
    game->sendInput(command);
    lastDirection = InputCommandBuilder::directionNumber(command.direction);
    mouseRayStep();
}

void View::editorToggle() {
    // The key state is cleared before the user is checked, so a press by someone who may not edit
    // is used up too.
    if (controls->clearState(ControlBindings::kEditorToggle) != 0 &&
        MapEditor::mayEdit(settings.editorUser, userName)) {
        setEditorMode(!editorMode);
    }
}

void View::debugBodySliders() {
    const auto print = [](const char* label, int level, float offset) {
        // Level 2 prints 0.3125 * 2 - 0.25 = 0.375 for muscle; level 4 prints 1.25 - 0.15 = 1.1
        // for fat.
        printLine(std::string(label) + std::to_string(0.3125f * static_cast<float>(level) - offset));
    };
    // The chain handles one key per frame, and the states of later keys are left uncleared for the
    // next frame. Levels stop at 0 and 4.
    if (controls->clearState(ControlBindings::kMuscleUp) != 0) {
        muscleLevel = std::min(muscleLevel + 1, 4);
        print("muscle: ", muscleLevel, 0.25f);
    } else if (controls->clearState(ControlBindings::kMuscleDown) != 0) {
        muscleLevel = std::max(muscleLevel - 1, 0);
        print("muscle: ", muscleLevel, 0.25f);
    } else if (controls->clearState(ControlBindings::kFatUp) != 0) {
        fatLevel = std::min(fatLevel + 1, 4);
        print("fat: ", fatLevel, 0.15f);
    } else if (controls->clearState(ControlBindings::kFatDown) != 0) {
        fatLevel = std::max(fatLevel - 1, 0);
        print("fat: ", fatLevel, 0.15f);
    }
}

void View::sendNeutralInput() {
    game->sendInput(InputCommand{});
}

void View::showAimIndicator(int angle) {
    const engine::NodePtr& localNode = entityScene->getLocalNode();
    // Without a node for the local entity there is nowhere to show the indicator, so it is parked.
    if (!localNode) {
        parkAimIndicator();
        return;
    }
    aimIndicator->setWorldPosition(localNode->getWorldPosition() + engine::vec3(0.0f, 0.0f, 1.0f));
    // The angle is negated because it grows in the opposite sense to the engine's turn about the
    // vertical axis.
    aimIndicator->setRotation(engine::quat(engine::vec3(0.0f, 0.0f, 1.0f), -static_cast<float>(angle)));
    aimIndicator->setEnabled(true);
}

void View::parkAimIndicator() {
    park(aimIndicator, parkingPoint);
}

engine::ObjectPtr View::mouseRay(engine::vec3& point) const {
    const engine::vec3 from = spectator->getWorldPosition();
    const engine::vec3 direction =
        spectator->getDirectionFromScreen(static_cast<int>(cursorPosition.x), static_cast<int>(cursorPosition.y), 0,
                                          0, windowWidth, windowHeight);
    const engine::WorldIntersectionPtr intersection = engine::WorldIntersection::create();
    engine::ObjectPtr hit =
        engine::World::getIntersection(from, from + direction * kMouseRayLength, kMouseRayMask, intersection);
    // `point` is written only on a hit, so callers must test the returned object before they use
    // it.
    if (hit) {
        point = intersection->getPoint();
    }
    return hit;
}

std::string View::aimFromMouse() {
    const engine::NodePtr& localNode = entityScene->getLocalNode();
    if (!localNode) {
        // The same text stands for no aim when the local node is missing and when the ray hits
        // nothing.
        return "xxx";
    }
    engine::vec3 hitPoint;
    if (!mouseRay(hitPoint)) {
        return "xxx";
    }
    return InputCommandBuilder::aimTowards(localNode->getWorldPosition(), hitPoint);
}

void View::mouseRayStep() {
    // Only the editor acts on what the ray hits.
    if (!editorMode) {
        return;
    }
    engine::vec3 hitPoint;
    const engine::ObjectPtr hit = mouseRay(hitPoint);
    if (!hit) {
        return;
    }
    // A hit below height 0 moves the preview out of sight before the editor handles the pointer.
    if (hitPoint.z < 0.0f && mapEditor->preview()) {
        mapEditor->preview()->setWorldPosition(parkingPoint);
    }
    // An empty brush acts on the object that was hit, so that object's own position is used. Any
    // other brush uses the exact point where the ray landed.
    const engine::vec3 point = bridge::isVoxelEmpty(mapEditor->brush()) ? hit->getWorldPosition() : hitPoint;
    EditorPointer pointer;
    pointer.cursor = {static_cast<int>(cursorPosition.x), static_cast<int>(cursorPosition.y)};
    pointer.mouseDown = !guiHasMouse() && engine::Input::isMouseButtonPressed(engine::Input::MOUSE_BUTTON_LEFT);
    pointer.rapidDelete = rapidDelete;
    pointer.mirrorBrush = mirrorBrush;
    mapEditor->updateBuildIndicator({point.x, point.y, point.z}, hit, pointer);
}

void View::editorKeys() {
    // Each key has its own test, so several can take effect in the same frame.
    const auto pressed = [this](int state) { return controls->clearState(state) != 0; };
    if (pressed(ControlBindings::kEditorForward)) {
        stepBrushShape(1);
    }
    if (pressed(ControlBindings::kEditorBackward)) {
        stepBrushShape(-1);
    }
    if (pressed(ControlBindings::kEditorLeft)) {
        // The palette is a flat list with three numbers per entry, so one entry is a step of 3.
        stepBrushPalette(-3);
    }
    if (pressed(ControlBindings::kEditorRight)) {
        stepBrushPalette(3);
    }
    if (pressed(ControlBindings::kRotationNext)) {
        stepBrushRotation(1);
    }
    if (pressed(ControlBindings::kRotationPrevious)) {
        stepBrushRotation(-1);
    }
    if (pressed(ControlBindings::kDeleteBrush)) {
        toggleDeleteBrush();
    }
    if (pressed(ControlBindings::kAction1)) {
        mirrorBrush = !mirrorBrush;
    }
    if (pressed(ControlBindings::kAction2)) {
        rapidDelete = !rapidDelete;
    }
    if (pressed(ControlBindings::kAction3)) {
        hideCanvas = !hideCanvas;
        if (mapEditor->canvas()) {
            mapEditor->canvas()->setMaterial(hideCanvas ? invisibleMaterial : canvasMaterial, "*");
        }
    }
    // Placement is armed while the button is up or the interface has the mouse. Holding the button
    // over the scene does not arm it again.
    if (guiHasMouse() || !engine::Input::isMouseButtonPressed(engine::Input::MOUSE_BUTTON_LEFT)) {
        mapEditor->armPlacement();
    }
}

namespace {

// `index` moved by `delta` within 0 .. count - 1, wrapping both ways.
int wrapped(int index, int delta, int count) {
    // The second addition brings a negative remainder back into range: index 0 moved by -1 in 5
    // gives (-1 + 5) % 5 = 4. An empty range gives 0.
    return count > 0 ? ((index + delta) % count + count) % count : 0;
}

}  // namespace

void View::stepBrushShape(int delta) {
    // The old preview goes before the brush changes and a new one is built at the end; the brush
    // as it was is saved in between.
    mapEditor->clearBrushPreview();
    mapEditor->savedBrush() = mapEditor->brush();
    VoxelRecord& brush = mapEditor->brush();
    brush.shape = wrapped(brush.shape, delta, map->lastShapeIndex() + 1);
    const int lastRotation = map->lastRotationIndex(brush.shape);
    int& rotationIndex = mapEditor->rotationIndex();
    // Shapes differ in their number of rotations: index 5 on a shape whose last is 3 becomes 3. An
    // index that still fits is kept.
    if (rotationIndex > lastRotation) {
        // A shape without rotations keeps rotation 0.
        rotationIndex = std::max(lastRotation, 0);
        brush.rotation = rotationIndex;
    }
    mapEditor->updateBrushPreview();
}

void View::stepBrushPalette(int delta) {
    mapEditor->clearBrushPreview();
    mapEditor->savedBrush() = mapEditor->brush();
    const std::vector<int>& palette = mapEditor->palette();
    // Only whole (tx1, tx2, material) triples count.
    const int triples = static_cast<int>(palette.size()) / 3;
    if (triples > 0) {
        int& index = mapEditor->paletteIndex();
        // Steps in whole triples: with four of them, index 3 and delta 3 give (1 + 1) * 3 = 6, and
        // index 9 wraps to 0. An index inside a triple is brought back to its start.
        index = wrapped(index / 3, delta / 3, triples) * 3;
        VoxelRecord& brush = mapEditor->brush();
        const auto at = static_cast<std::size_t>(index);
        brush.tx1 = palette[at];
        brush.tx2 = palette[at + 1];
        brush.material = palette[at + 2];
    }
    mapEditor->updateBrushPreview();
}

void View::stepBrushRotation(int delta) {
    VoxelRecord& brush = mapEditor->brush();
    // The last index plus one is the count, so a last index of -1 means no rotations. The return
    // comes before the preview is cleared, which leaves it standing.
    const int rotations = map->lastRotationIndex(brush.shape) + 1;
    // A shape without rotations has nothing to turn.
    if (rotations <= 0) {
        return;
    }
    mapEditor->clearBrushPreview();
    int& index = mapEditor->rotationIndex();
    index = wrapped(index, delta, rotations);
    brush.rotation = index;
    mapEditor->updateBrushPreview();
}

void View::toggleDeleteBrush() {
    if (bridge::isVoxelEmpty(mapEditor->brush())) {
        mapEditor->clearBrushPreview();
    } else {
        mapEditor->savedBrush() = mapEditor->brush();
        // A default record serves as the delete brush; the brush in use is saved first.
        mapEditor->brush() = VoxelRecord{};
    }
    mapEditor->updateBrushPreview();
}

void View::handleQuickChat() {
    using engine::Input;
    const auto padDown = [this](int button) { return gamePad && gamePad->isButtonDown(button); };
    ChatPhrases::QuickChatKeys keys;
    // A direction counts from the keyboard or the pad. The pad test is false while none is
    // attached.
    keys.up = Input::isKeyDown(Input::KEY_UP) || padDown(Input::GAMEPAD_BUTTON_DPAD_UP);
    keys.down = Input::isKeyDown(Input::KEY_DOWN) || padDown(Input::GAMEPAD_BUTTON_DPAD_DOWN);
    keys.left = Input::isKeyDown(Input::KEY_LEFT) || padDown(Input::GAMEPAD_BUTTON_DPAD_LEFT);
    keys.right = Input::isKeyDown(Input::KEY_RIGHT) || padDown(Input::GAMEPAD_BUTTON_DPAD_RIGHT);
    if (const auto word = ChatPhrases::quickChatWord(keys)) {
        // The wording depends on matchOver, as this runs both during play and on the result
        // display.
        game->sendChat(ChatPhrases::quickChatMessage(*word, matchOver), true);
    }
}

void View::setEditorMode(bool on) {
    // The end-of-match step calls this every frame, so the pointer is moved only on a real change;
    // otherwise it would be pulled back constantly.
    if (on != editorMode) {
        if (on) {
            // Editor mode reads mouse movement as the offset from the window's centre, so the
            // pointer starts there and the first frame shows no jump.
            engine::Input::setMousePosition(windowPosition + engine::ivec2(windowWidth / 2, windowHeight / 2));
            camera.anchorEditorAt(entityScene->getCameraTarget());
        } else {
            // Puts the system pointer where the drawn cursor was, so the cursor goes on from the
            // same spot.
            engine::Input::setMousePosition(
                windowPosition + engine::ivec2(cursorSprite->getPositionX(), cursorSprite->getPositionY()));
        }
    }
    editorMode = on;
    // The visibility below is applied on every call, change or not, and each object is tested
    // because it may not exist yet.
    if (mapEditor->preview()) {
        mapEditor->preview()->setEnabled(editorMode);
    }
    applyCanvasMaterial();
    if (const engine::ObjectMeshStaticPtr& aimCanvas = entityScene->getAimCanvas()) {
        aimCanvas->setEnabled(!editorMode);
    }
}

void View::applyCanvasMaterial() {
    if (mapEditor->canvas()) {
        mapEditor->canvas()->setMaterial(editorMode && !hideCanvas ? canvasMaterial : invisibleMaterial, "*");
    }
}

// Camera.

void View::updateCamera(float ms) {
    if (!editorMode) {
        cursorPosition = {static_cast<float>(gui->getMouseX()), static_cast<float>(gui->getMouseY())};
        cursorSprite->setPosition(static_cast<int>(cursorPosition.x), static_cast<int>(cursorPosition.y));
    } else {
        const engine::ivec2 centre(windowWidth / 2, windowHeight / 2);
        // The mouse is read before it is put back to the centre, so the difference is this frame's
        // movement: 660 with the centre at 640 moves the cursor by 20. Window coordinates need
        // windowPosition added before they are set.
        const engine::ivec2 mouse(gui->getMouseX(), gui->getMouseY());
        engine::Input::setMousePosition(windowPosition + centre);
        // The pointer is already centred again, so movement made during a long frame is dropped
        // and not saved up for the next.
        if (ms > kEditorLongFrameMs) {
            return;
        }
        // The inner max keeps the upper bound at 0 or more for a window without size, since clamp
        // needs its bounds in order.
        cursorPosition.x = std::clamp(cursorPosition.x + static_cast<float>(mouse.x - centre.x), 0.0f,
                                      static_cast<float>(std::max(windowWidth - 1, 0)));
        cursorPosition.y = std::clamp(cursorPosition.y + static_cast<float>(mouse.y - centre.y), 0.0f,
                                      static_cast<float>(std::max(windowHeight - 1, 0)));
        cursorSprite->setPosition(static_cast<int>(cursorPosition.x), static_cast<int>(cursorPosition.y));
    }
    // The cursor has been moved by now, so it still works in the settings while the camera stands
    // still.
    if (ui->isSettingsOpen()) {
        return;
    }
    ViewCamera::Frame frame;
    frame.ms = ms;
    // While the interface has the mouse, the wheel belongs to it and the camera gets 0.
    frame.wheel = guiHasMouse() ? 0 : engine::Input::getMouseWheel();
    frame.startPressed = gamePad && gamePad->isButtonDown(engine::Input::GAMEPAD_BUTTON_START);
    frame.editorMode = editorMode;
    frame.matchScreen = screenId == kMatchScreen;
    frame.cursor = cursorPosition;
    frame.width = windowWidth;
    frame.height = windowHeight;
    frame.target = entityScene->getCameraTarget();
    frame.ownTeam = entityScene->getOwnTeam();
    frame.lastDirection = lastDirection;
    // No pose means that the spectator stays as it is this frame.
    if (const auto pose = camera.update(frame)) {
        spectator->setWorldPosition(pose->position);
        spectator->setViewDirection(pose->direction);
    }
}

void View::resetCameraToPlayer() {
    // The constructor calls this before the lobby exists.
    if (lobby) {
        lobby->hide();
    }
    const ViewCamera::Pose pose = camera.reset();
    spectator->setWorldPosition(pose.position);
    spectator->setViewDirection(pose.direction);
    engine::Game::setPlayer(spectator);
}

engine::vec3 View::worldToScreen(const engine::vec3& point) {
    return camera.worldToScreen(point, spectator->getProjection(), spectator->getIWorldTransform(), windowWidth,
                                windowHeight, editorMode);
}

// Services.

void View::updateFps(int /*ms*/) {
    fps = fpsRing.add(static_cast<int>(engine::Engine::get()->getFps()));
    ping = map->latency().estimate();
    ui->setFps(fps);
    ui->setPing(ping);
}

void View::clientEquipSkill(int slotIndex, int colorIndex, int amountIndex, int rangeIndex, int typeIndex) {
    game->clientEquipSkill(slotIndex, colorIndex, amountIndex, rangeIndex, typeIndex);
}

void View::setSkillCooldowns(std::vector<int> cooldowns) {
    ui->setSkillCooldowns(std::move(cooldowns));
}

void View::setSkillCharges(std::map<int, int> charges) {
    ui->setSkillCharges(std::move(charges));
}

void View::receiveChatMessage(int id, int senderTeam, std::string senderName, std::string base64Text, int channel,
                              int key) {
    std::string text = base64Decode(base64Text);
    // The decoded text is tested for an emote first. An emote is shown for its sender and does not
    // become a chat line.
    if (const auto word = ChatPhrases::emoteWord(text)) {
        ui->setEmote(senderName, *word, ChatPhrases::kEmoteMilliseconds);
        // Acknowledged like a line, or the server sends it again.
        ui->recordChatId(id, channel);
        return;
    }
    ui->addChatMessage(entityScene->getOwnTeam(), senderTeam, std::move(senderName), std::move(text), key, id,
                       channel);
}

void View::setTeamScores(std::string first, std::string second) {
    ui->setTeamScores(std::move(first), std::move(second));
}

void View::setScoreboard(std::vector<ScoreboardRow> rows) {
    ui->setScoreboard(std::move(rows));
}

void View::serverEquipSkill(int slot, int colorIndex, int amountIndex, int rangeIndex, int typeIndex) {
    // The values arrive as colour, amount, range, type and are reordered for the record. All are
    // ints, so the compiler would not notice a mix-up.
    ui->serverEquipSkill(slot, LobbyScene::makeSkillRecord(amountIndex, colorIndex, typeIndex, rangeIndex));
}

void View::setGameTime(int milliseconds) {
    ui->setGameTime(milliseconds);
}

void View::queueVoxel(const VoxelRecord& record, const Vec3i& cell) {
    voxelScene->queueVoxel(record, cell);
}

void View::removeVoxel(const Vec3i& cell) {
    voxelScene->removeVoxel(cell);
}

std::string View::getChatAcknowledgement() {
    return ui->getChatAcknowledgement(entityScene->getOwnTeam());
}

// The lobby.

bool View::isCardRevealOpen() {
    return lobby->isCardRevealOpen();
}

bool View::isCardHandShown() {
    return lobby->isCardHandShown();
}

void View::toggleCardHand() {
    lobby->toggleCardHand();
}

void View::hideCurrentCard() {
    lobby->hideCurrentCard();
}

bool View::isCurrentCardShown() {
    return lobby->isCurrentCardShown();
}

void View::setCurrentCard(int amountIndex, int colorIndex, int typeIndex, int rangeIndex) {
    lobby->setCurrentCard(amountIndex, colorIndex, typeIndex, rangeIndex);
}

void View::setSkin(std::string name) {
    lobby->setSkin(name);
}

bool View::isGamePadBackPressed() {
    return gamePad && gamePad->isButtonPressed(engine::Input::GAMEPAD_BUTTON_BACK);
}

SkinCharacterScene::SkinClips* View::skinClips(EntityClient& entity) {
    const AnimationRecord* record = animator->findRecord(entity.getName());
    // Only a skinned entity with an animation record has clips; callers must handle null.
    if (record == nullptr || !record->skinned) {
        return nullptr;
    }
    // Creates the entity's entry on first use. The view keeps it, and the next call for the same
    // name overwrites its content.
    SkinClips& clips = lobbySkinClips[entity.getName()];
    // Bounded by the clip arrays, so the record must have at least as many layers as they have
    // places.
    for (std::size_t layer = 0; layer < clips.paths.size(); ++layer) {
        clips.paths[layer] = record->layers[layer].file;
        clips.endFrames[layer] = record->layers[layer].endFrame;
    }
    return &clips;
}
