#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/image.h"
#include "engine/material.h"
#include "engine/object_volume_box.h"
#include "engine/widget_sprite.h"
#include "fog_pass.h"
#include "resource_tables.h"
#include "vec3f.h"

class EntityClient;
class Game;
class bridge;

// What the fog thread may know of the match: the main thread copies it in under the fog lock,
// so the thread never reads an entity or the live map.
struct FogSnapshot {
    struct SightSource {
        Vec3f position;
        int team = 0;
    };
    int ownTeam = 0;
    bool matchRunning = false;
    std::vector<SightSource> sightSources;
    // Only in the first snapshot and whenever the map's layers have changed since.
    bool layersChanged = false;
    std::vector<std::string> layers;

    // Records the entity when it is alive and has a sight stat; call with the entity's lock held.
    void addSightSource(const EntityClient& entity);
};

// The fog of war: a volume box over the map that shows a 128 x 128 x 32 fog image which a
// background thread recomputes from the own side's sight. Dormant until initFogOfWar; the
// destructor stops and joins the thread.
class FogOfWar {
  public:
    // The volume and its material are the view's; the tables and sizes build the thread's own map.
    FogOfWar(engine::ObjectVolumeBoxPtr volume, engine::MaterialPtr material, ResourceTables tables,
             int width, int depth, int cellSize);
    ~FogOfWar();
    FogOfWar(const FogOfWar&) = delete;
    FogOfWar& operator=(const FogOfWar&) = delete;

    // Main thread. Starts the facility once; a second call does nothing.
    void initFogOfWar();
    bool isEnabled() const;
    bool isThreadRunning() const { return fogThread.joinable(); }

    // Main thread, every frame: while enabled, the snapshot of the match (each entity read under
    // its own lock), then the newest image.
    void update(Game& game, int ownTeam, bool matchRunning, const bridge& map);
    // Main thread, every running frame while enabled. The layers are copied only when they differ
    // from those of the last snapshot.
    void publishSnapshot(int ownTeam, bool matchRunning, std::vector<FogSnapshot::SightSource> sightSources,
                         const std::vector<std::string>& layers);
    // Main thread, every frame: the newest finished image onto the material.
    void applyFogOfWarImage();
    // Main thread, before the thread starts: one fade pass over every fine cell, published as the
    // next image.
    void setFogOfWarUpscaled(int ms);
    // Main thread: a single-step fade of the coarse grid the thread last published, into a
    // separate 32 x 1024 image shown on the material (and on the debug sprite when set).
    void setFogOfWar(int ms);
    void setDebugSprite(engine::WidgetSpritePtr sprite) { fogDebugSprite = std::move(sprite); }

    // Stops the thread and waits for it.
    void stop();

    // The published coarse grid, for tests and the single-step pass.
    std::vector<int> publishedCoarse();
    // How many images the thread has published.
    int publishedImages();

  private:
    void fogOfWarThread();
    // Waits until a match runs; false once stopping.
    bool waitForMatch(std::unique_lock<std::mutex>& lock);
    void takeSnapshot();
    void publishImage(engine::ImagePtr image, bool withGrids);

    engine::ObjectVolumeBoxPtr fogVolume;
    engine::MaterialPtr fogMaterial;
    ResourceTables tables;
    int width;
    int depth;
    int cellSize;
    engine::WidgetSpritePtr fogDebugSprite;
    std::vector<std::string> publishedLayers;
    bool started = false;

    // The thread's own state.
    FogPass pass;
    engine::ImagePtr fogImage;
    FogSnapshot threadSnapshot;
    std::unique_ptr<bridge> threadMap;

    // Guarded by fogLock.
    std::mutex fogLock;
    std::condition_variable fogWake;
    FogSnapshot snapshot;
    bool hasSnapshot = false;
    engine::ImagePtr fogImageShared;
    std::vector<int> sharedCoarse;
    std::vector<float> sharedDistance;
    bool imageNew = false;
    int imagesPublished = 0;

    // Main thread only: the single-step pass's faded values.
    std::vector<int> fogCoarseCurrent;

    std::atomic<bool> fogStop{false};
    std::thread fogThread;
};
