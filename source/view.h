/*
 * Ties match logic, interface, map editor, lobby and entity drawing together through one owning
 * object. The class implements five interfaces, so a part can call back into the view without
 * knowing the whole class. Such a call is either answered from a field kept here, such as userName
 * or editorMode, or forwarded to the part that holds the data: chat goes to game, skill ranges
 * come from ui, entity markers from entityScene. An instance is obtained through create, then
 * driven by update, updateInterface and handleInput. Field order is part of the design, because it
 * fixes the order of construction and destruction.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge.h"
#include "build_marker.h"
#include "card_vocabulary.h"
#include "character_animator.h"
#include "engine/controls.h"
#include "engine/gui.h"
#include "engine/input_game_pad.h"
#include "engine/material.h"
#include "engine/node.h"
#include "engine/node_dummy.h"
#include "engine/node_reference.h"
#include "engine/object_volume_box.h"
#include "engine/player.h"
#include "engine/player_spectator.h"
#include "engine/sound_source.h"
#include "engine/widget_sprite.h"
#include "entity_scene.h"
#include "entity_scene_view.h"
#include "fog_of_war.h"
#include "fps_ring.h"
#include "game.h"
#include "game_view.h"
#include "imgui_interface.h"
#include "input_command.h"
#include "interface_view.h"
#include "lobby_scene.h"
#include "logger.h"
#include "main_thread_mailbox.h"
#include "map_editor.h"
#include "nexus_destruction.h"
#include "objective_indicator.h"
#include "reconnect_rule.h"
#include "scene_assets.h"
#include "scene_sounds.h"
#include "settings.h"
#include "star_backdrop.h"
#include "view_camera.h"
#include "voxel_scene.h"

// The game's scene and the objects of play: it owns the voxel map, the match state, the
// interface and the scene classes, and runs them in a fixed order every frame. Every call
// reaches it on the main thread: the receive thread and the web threads post to its mailbox,
// which each frame drains first.
class View : public GameView,
             public InterfaceView,
             public EntitySceneView,
             public EditorVoxelScene,
             public SkinCharacterScene {
  public:
    static constexpr int kGridSize = 32;
    // Aliases of the interface's own ids, so screenId can be compared here and set there without
    // two sets of numbers drifting apart.
    static constexpr int kLobbyScreen = ImguiInterface::kLobbyScreen;
    static constexpr int kMatchScreen = ImguiInterface::kMatchScreen;

    // The match result shown and the sound played for a winning team.
    struct Result {
        int result;
        // Not owned. It must point to text that outlives the Result, such as a string literal.
        const char* sound;
    };

    // Null, with the reason in `error`, when the resource tables cannot be loaded or the GUI
    // back end does not start.
    static std::unique_ptr<View> create(engine::PlayerSpectatorPtr spectator, bool editorMode,
                                        const Settings& settings, std::string& error);
    // Stops every thread that reaches the view before anything it uses goes.
    ~View() override;
    // Declaring the copy operations deleted also suppresses the implicit moves, so a view keeps
    // one address for its whole life and its parts may hold pointers to it.
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The frame.
    void update(int ms);
    void updateInterface(int ms);

    // The match lifecycle (posted by the web flow).
    MainThreadMailbox& getMailbox() { return mailbox; }
    void setConnectionKey(const std::string& key);
    // Separate from setUnloadRequested, which tears nothing down itself and merely raises a flag
    // for other code to read.
    void forceUnload();
    // The web service confirmed that the player has left the game.
    void setUnloadRequested() { unloadRequested = true; }
    void clearMatch();
    // Static: the outcome follows from the two team numbers alone, so it can be checked without
    // building a view.
    static Result resultFor(int winnerTeam, int ownTeam);

    // Input.
    void handleInput();
    void sendNeutralInput() override;
    std::string aimFromMouse();
    void attachGamePad();
    void handleQuickChat();
    void setEditorMode(bool on);

    // Lobby and fog of war. The frame never starts the fog; tests do.
    void openBooster(const std::string& cards) { lobby->openBooster(cards); }
    void initFogOfWar() { fog->initFogOfWar(); }

    // Camera.
    void updateCamera(float ms);
    void resetCameraToPlayer();
    engine::vec3 worldToScreen(const engine::vec3& point) override;
    engine::vec3 toWorldAxes(const engine::vec3& point) const { return camera.toWorldAxes(point); }

    // Services for the interface.
    void sendChatMessage(const std::string& base64Text, bool allChat) override { game->sendChat(base64Text, allChat); }
    // All arguments are plain ints, so the compiler cannot catch a swapped pair. The order after
    // the slot is colour, amount, range, type, which differs from setCurrentCard: colour 2, amount
    // 1, range 3, type 0 is passed here as (slot, 2, 1, 3, 0) but there as (1, 2, 0, 3).
    void clientEquipSkill(int slotIndex, int colorIndex, int amountIndex, int rangeIndex, int typeIndex) override;
    // Depends on the screen shown and nothing else; loadingDone, matchOver and enterMatch are not
    // consulted.
    bool isInGame() const { return screenId == kMatchScreen; }
    void updateFps(int ms);

    // GameView.
    void setSkillCooldowns(std::vector<int> cooldowns) override;
    // Keyed rather than positional like the cooldowns, so a key may be absent and readers must
    // allow for that.
    void setSkillCharges(std::map<int, int> charges) override;
    void receiveChatMessage(int id, int senderTeam, std::string senderName, std::string base64Text, int channel,
                            int key) override;
    void setTeamScores(std::string first, std::string second) override;
    void setScoreboard(std::vector<ScoreboardRow> rows) override;
    void serverEquipSkill(int slot, int colorIndex, int amountIndex, int rangeIndex, int typeIndex) override;
    void setGameTime(int milliseconds) override;
    void setLoadingDone() override;
    void endMatch(int winnerTeam, std::string entityName) override;
    // The record and cell arrive by reference, so anything needed after the call returns has to be
    // copied.
    void queueVoxel(const VoxelRecord& record, const Vec3i& cell) override;
    void removeVoxel(const Vec3i& cell) override;
    void setOwnTeamTargets(bool ownTeam) override { indicator->setOwnTeamTargets(ownTeam); }
    // Hands out the view's own vector for editing, not a copy. Growing it can move its elements,
    // so do not keep a reference to one marker across an insertion.
    std::vector<BuildMarker>& getTowerMarkers() override { return towerMarkers; }
    std::vector<BuildMarker>& getCoreMarkers() override { return coreMarkers; }
    std::string getChatAcknowledgement() override;
    // The match logic reads skill values back from the interface, which makes ui the holder of the
    // range and cooldown figures. Calls need ui to be alive.
    int getSkillRange(int slot) override { return ui->getSkillRange(slot); }
    int getSkillCooldown(int index) override { return ui->getSkillCooldown(index); }

    // InterfaceView.
    void setScreenId(int id) override { screenId = id; }
    std::string getUserName() override { return userName; }
    // Taken by value and moved into place, so a caller passing a temporary pays for no extra copy.
    // The new name also changes the answers of localUserName and isEditorUser from the next call
    // on.
    void setUserName(std::string name) override { userName = std::move(name); }
    bool isCardRevealOpen() override;
    bool isCardHandShown() override;
    void toggleCardHand() override;
    void hideCurrentCard() override;
    bool isCurrentCardShown() override;
    // Amount comes before colour and type before range here, unlike in the equip calls.
    void setCurrentCard(int amountIndex, int colorIndex, int typeIndex, int rangeIndex) override;
    void setSkin(std::string name) override;
    bool isSceneBuilt() override { return sceneBuilt; }
    bool isGamePadBackPressed() override;
    // Smaller values mean further out. With a minimum of 0.5, a zoom of 0.5 or 0.4 gives true and
    // 0.6 gives false, so a value slightly under the limit still counts.
    bool isZoomedOutFully() override { return camera.getZoom() <= camera.getZoomMin(); }
    // Refers to the list inside entityScene, so it reflects later changes and must not be kept
    // beyond that object's life.
    const std::vector<EntityMarker>& getEntityMarkers() override { return entityScene->getEntityMarkers(); }
    const EntityMarker& getLocalEntityMarker() override { return entityScene->getLocalEntityMarker(); }
    // Worked out afresh on each call from the configured editor user and the current name, so no
    // stored permission has to be refreshed when the name changes.
    bool isEditorUser() override { return MapEditor::mayEdit(settings.editorUser, userName); }

    // EntitySceneView.
    std::string localUserName() override { return userName; }
    // Reads the same flag as isEditorMode; two interfaces ask the same question under different
    // names, so both answers must stay tied to one field.
    bool isEditorOn() override { return editorMode; }

    // EditorVoxelScene.
    engine::NodePtr getVoxelNode(const VoxelRecord& record, bool preview) override {
        return voxelScene->getVoxelNode(record, preview);
    }
    engine::NodePtr getVoxelNodeAt(const Vec3i& cell) override { return voxelScene->findNode(cell); }

    // SkinCharacterScene: the lobby's skin ring shows characters as the match does.
    engine::NodePtr createEntityNode(EntityClient& entity) override { return entityScene->createEntityNode(entity); }
    // Returns a pointer, so the caller has to allow for null before using the clips.
    SkinClips* skinClips(EntityClient& entity) override;
    void animateCharacter(int ms, EntityClient& entity, const engine::NodePtr& node) override {
        animator->animateCharacter(ms, entity, node);
    }

    // State the frame runs on, for the interface and tests.
    int getScreenId() const { return screenId; }
    bool isEnterMatch() const { return enterMatch; }
    bool isLoadingDone() const { return loadingDone; }
    bool isMatchOver() const { return matchOver; }
    bool isUnloadRequested() const { return unloadRequested; }
    bool isEditorMode() const override { return editorMode; }
    bool isMirrorBrush() const override { return mirrorBrush; }
    bool isRapidDelete() const override { return rapidDelete; }
    bool isHideCanvas() const override { return hideCanvas; }
    const std::string& getPendingSound() const { return pendingSound; }
    const std::string& getEndEntityName() const { return endEntityName; }
    int getReconnectBackoff() const { return reconnect.getBackoff(); }
    int getFps() const { return fps; }
    int getLastDirection() const { return lastDirection; }
    const engine::vec2& getCursorPosition() const { return cursorPosition; }
    const engine::WidgetSpritePtr& getCursorSprite() const { return cursorSprite; }
    const engine::PlayerPtr& getLobbyCamera() const { return lobbyCamera; }
    const engine::PlayerSpectatorPtr& getSpectator() const { return spectator; }
    const engine::SoundSourcePtr& getBackgroundMusic() const { return bgm; }
    const engine::NodeReferencePtr& getAimIndicator() const { return aimIndicator; }
    const engine::NodeDummyPtr& getStarsParent() const { return stars->getParent(); }
    const ViewCamera& getCamera() const { return camera; }
    // This and the getters below dereference owning pointers. The references stay valid only while
    // the view keeps the same object, and ownership never passes to the caller.
    Game& getGame() { return *game; }
    bridge& getMap() { return *map; }
    ImguiInterface& getInterface() { return *ui; }
    VoxelScene& getVoxelScene() { return *voxelScene; }
    EntityScene& getEntityScene() { return *entityScene; }
    ObjectiveIndicator& getObjectiveIndicator() { return *indicator; }
    NexusDestruction& getNexusDestruction() { return *nexusDestruction; }
    MapEditor& getMapEditor() { return *mapEditor; }
    LobbyScene& getLobbyScene() { return *lobby; }
    FogOfWar& getFogOfWar() { return *fog; }

  private:
    // Private so that creation goes through create, which can report failure by returning null
    // with a reason. The map is handed over ready made, and the view owns it from here on.
    View(engine::PlayerSpectatorPtr spectator, bool editorMode, const Settings& settings,
         std::unique_ptr<bridge> map);

    void deleteTestingNode();
    void findLobbyCamera();
    void initCursor();
    void readWindow();

    // Frame steps.
    void drainVoxelQueue();
    void endOfMatchStep();
    void unloadMatch();
    void runningMatchStep(int ms);
    void reconnectStep(int ms);
    void startBackgroundMusic();
    void stopBackgroundMusic();

    // Input steps.
    void editorToggle();
    void debugBodySliders();
    void editorKeys();
    void stepBrushShape(int delta);
    void stepBrushPalette(int delta);
    void stepBrushRotation(int delta);
    void toggleDeleteBrush();
    void showAimIndicator(int angle);
    void parkAimIndicator();
    bool guiHasMouse() const;
    // The world object and point under the cursor; empty when nothing is hit.
    engine::ObjectPtr mouseRay(engine::vec3& point) const;
    void mouseRayStep();
    void applyCanvasMaterial();

    // Order matters for the destructor: what threads reach goes last.
    Settings settings;
    logger log;
    // Fields are destroyed in reverse order, so the mailbox outlives everything declared below it.
    // Moving it down would let it vanish while those objects are still being torn down.
    MainThreadMailbox mailbox;
    std::unique_ptr<bridge> map;
    SceneAssets assets;
    ViewCamera camera;
    SceneSounds sounds;

    engine::GuiPtr gui;
    engine::MaterialPtr canvasMaterial;
    engine::MaterialPtr invisibleMaterial;
    engine::MaterialPtr fogMaterial;
    engine::MaterialPtr deleteMaterial;
    engine::PlayerSpectatorPtr spectator;
    engine::PlayerPtr lobbyCamera;
    engine::ControlsPtr controls;
    engine::InputGamePadPtr gamePad;
    engine::WidgetSpritePtr cursorSprite;
    engine::ObjectVolumeBoxPtr fogVolume;
    engine::NodeReferencePtr turretIndicator;
    engine::NodeReferencePtr turretArrowIndicator;
    engine::NodeReferencePtr aimIndicator;
    engine::NodeDummyPtr carouselParent;
    engine::SoundSourcePtr bgm;
    engine::vec3 parkingPoint;
    std::unique_ptr<StarBackdrop> stars;

    // Written by the interface through setScreenId and read by isInGame.
    int screenId = 0;
    // Starting value, so getFps has a plausible figure to give before anything has been measured.
    int fps = 60;
    int ping = 25;
    FpsRing fpsRing;
    bool editorMode = false;
    bool mirrorBrush = false;
    bool rapidDelete = false;
    // The one mode flag here that starts switched on.
    bool hideCanvas = true;
    bool matchOver = false;
    bool unloadRequested = false;
    // Kept apart from sceneBuilt: the two are reported by different getters and may differ at a
    // given moment.
    bool loadingDone = false;
    bool sceneBuilt = false;
    bool enterMatch = false;
    std::string userName;
    std::string connectionKey;
    std::string pendingSound;
    std::string endEntityName;
    std::vector<BuildMarker> towerMarkers;
    std::vector<BuildMarker> coreMarkers;
    // Holds the backoff itself; the view merely passes it on through getReconnectBackoff.
    ReconnectRule reconnect;
    int lastDirection = -1;
    engine::vec2 cursorPosition;
    engine::ivec2 windowPosition;
    engine::ivec2 windowSize;
    int windowWidth = 0;
    int windowHeight = 0;
    // Debug body sliders: levels 0 to 4.
    int muscleLevel = 1;
    int fatLevel = 1;

    // The parts from here on are declared after the assets, camera and sounds, so by default they
    // are destroyed before them.
    std::unique_ptr<Game> game;
    std::unique_ptr<CharacterAnimator> animator;
    std::unique_ptr<VoxelScene> voxelScene;
    std::unique_ptr<EntityScene> entityScene;
    std::unique_ptr<ObjectiveIndicator> indicator;
    std::unique_ptr<NexusDestruction> nexusDestruction;
    std::unique_ptr<MapEditor> mapEditor;
    std::unique_ptr<ImguiInterface> ui;
    CardVocabulary words;
    // A std::map keeps its elements in place when others are added, so a pointer to one entry
    // survives later insertions; a vector would not give that.
    std::map<std::string, SkinClips> lobbySkinClips;
    // Declared after animator and entityScene, which serve its character calls through the view,
    // so it is destroyed while both still exist.
    std::unique_ptr<LobbyScene> lobby;
    // Last, so that its thread is stopped and joined first.
    std::unique_ptr<FogOfWar> fog;
};
