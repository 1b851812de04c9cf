/*
 * Runs the fog computation on a background thread and brings its images to the main thread. Each
 * frame, update copies the sight sources, and the map layers when they changed, into a snapshot
 * under fogLock. The thread takes that copy, computes and fades a pass, and publishes an image
 * that applyFogOfWarImage puts on the material. The pass and the working image belong to the main
 * thread until initFogOfWar starts the thread, and to the thread afterwards.
 */
#include "fog_of_war.h"

#include <chrono>
#include <sstream>

#include "bridge.h"
#include "entity_client.h"
#include "game.h"
#include "logger.h"

namespace {

using FogClock = std::chrono::steady_clock;

int wholeMsSince(FogClock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(FogClock::now() - start).count());
}

// Converts a new image, so the working image keeps the 2D layout that set2D writes to on the next
// pass.
engine::ImagePtr volumeCopy(const engine::ImagePtr& image) {
    engine::ImagePtr copy = engine::Image::create(image);
    copy->convertToType(engine::Image::IMAGE_3D);
    return copy;
}

void blurFog(engine::Image& image) {
    image.blur(1, 1.0f, 0);
}

}  // namespace

// Takes entities of every team, as the thread filters by team later. A tenth of the maximum must
// be above zero: with an int maximum, 9 gives 0 and no sight, 10 gives 1.
void FogSnapshot::addSightSource(const EntityClient& entity) {
    if (entity.isDead() || entity.getStatMax(0) / 10 <= 0) {
        return;
    }
    sightSources.push_back({entity.getPosition(), entity.getTeam()});
}

FogOfWar::FogOfWar(engine::ObjectVolumeBoxPtr volume, engine::MaterialPtr material, ResourceTables tables,
                   int width, int depth, int cellSize)
    : fogVolume(std::move(volume)),
      fogMaterial(std::move(material)),
      tables(std::move(tables)),
      width(width),
      depth(depth),
      cellSize(cellSize) {}

// A std::thread destroyed while joinable ends the program, and the thread uses the other members,
// so it has to be joined before they go.
FogOfWar::~FogOfWar() {
    stop();
}

void FogOfWar::stop() {
    {
        // Under the lock, so that a thread about to wait cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(fogLock);
        fogStop = true;
    }
    fogWake.notify_all();
    if (fogThread.joinable()) {
        fogThread.join();
    }
}

bool FogOfWar::isEnabled() const {
    return fogVolume && fogVolume->isEnabled();
}

void FogOfWar::initFogOfWar() {
    if (started || !fogVolume) {
        return;
    }
    // Not reset by stop, so a stopped facility cannot be started again.
    started = true;
    fogImage = engine::Image::create();
    // The layers are stacked in the 2D image: 128 wide and 128 * 32 = 4096 high.
    fogImage->create2D(FogPass::kFine, FogPass::kFine * FogPass::kCoarse, engine::Image::FORMAT_RGBA8);
    fogImageShared = volumeCopy(fogImage);
    if (fogMaterial) {
        fogMaterial->setTextureImage(0, fogImageShared);
    }
    fogVolume->setMaterial(fogMaterial, 0);
    setFogOfWarUpscaled(0);
    fogVolume->setEnabled(true);
    // Comes after the image setup, because from here on the thread writes fogImage without a lock.
    fogThread = std::thread(&FogOfWar::fogOfWarThread, this);
    std::ostringstream id;
    id << fogThread.get_id();
    logger log;
    log.log("THREAD FOW: " + id.str(), "initFogOfWar", __FILE__, __LINE__, logger::kDebug);
}

void FogOfWar::publishSnapshot(int ownTeam, bool matchRunning,
                               std::vector<FogSnapshot::SightSource> sightSources,
                               const std::vector<std::string>& layers) {
    const bool layersChanged = layers != publishedLayers;
    if (layersChanged) {
        publishedLayers = layers;
    }
    {
        std::lock_guard<std::mutex> lock(fogLock);
        snapshot.ownTeam = ownTeam;
        snapshot.matchRunning = matchRunning;
        snapshot.sightSources = std::move(sightSources);
        // Layers not yet taken by the thread stay pending until it does.
        if (layersChanged) {
            snapshot.layers = layers;
            snapshot.layersChanged = true;
        }
        hasSnapshot = true;
    }
    // Ends the wait for a match; a thread in its pacing wait checks only fogStop and sleeps on.
    fogWake.notify_all();
}

void FogOfWar::update(Game& game, int ownTeam, bool matchRunning, const bridge& map) {
    if (!isEnabled()) {
        return;
    }
    FogSnapshot sight;
    for (int i = 0; EntityClient* entity = game.getEntity(i); ++i) {
        // Released before publishSnapshot takes fogLock, so this function never holds both locks
        // together.
        std::lock_guard<std::mutex> lock(entity->getLock());
        sight.addSightSource(*entity);
    }
    publishSnapshot(ownTeam, matchRunning, std::move(sight.sightSources), map.getLayers());
    applyFogOfWarImage();
}

void FogOfWar::applyFogOfWarImage() {
    if (!isEnabled()) {
        return;
    }
    engine::ImagePtr image;
    {
        std::lock_guard<std::mutex> lock(fogLock);
        if (!imageNew) {
            return;
        }
        imageNew = false;
        // Taken under the lock, so that the material update can run outside it. Of several images
        // published between two frames, only the last is shown.
        image = fogImageShared;
    }
    // The material copies the whole image, so it is set only when a new one is there.
    fogMaterial->setTextureImage(0, image);
    fogVolume->setMaterial(fogMaterial, 0);
}

// The caller must hand over an image it will not write again, since the main thread uses it after
// releasing the lock. withGrids is false for the fade before the thread starts, which computes no
// grids.
void FogOfWar::publishImage(engine::ImagePtr image, bool withGrids) {
    std::lock_guard<std::mutex> lock(fogLock);
    fogImageShared = std::move(image);
    if (withGrids) {
        sharedCoarse = pass.coarseGrid();
        sharedDistance = pass.distanceGrid();
    }
    imageNew = true;
    ++imagesPublished;
}

void FogOfWar::setFogOfWarUpscaled(int ms) {
    // The grids and the working image belong to the thread once it runs.
    if (!isEnabled() || !fogImage || fogThread.joinable()) {
        return;
    }
    const FogClock::time_point start = FogClock::now();
    pass.fadeAll(ms, *fogImage);
    logger log;
    log.log("setFogOfWar took <" + std::to_string(wholeMsSince(start)) + "> ms", "setFogOfWarUpscaled",
            __FILE__, __LINE__, logger::kDebug);
    blurFog(*fogImage);
    publishImage(volumeCopy(fogImage), false);
}

void FogOfWar::setFogOfWar(int ms) {
    if (!isEnabled()) {
        return;
    }
    std::vector<int> coarse;
    std::vector<float> distances;
    {
        std::lock_guard<std::mutex> lock(fogLock);
        coarse = sharedCoarse;
        distances = sharedDistance;
    }
    constexpr int kCells = FogPass::kCoarse * FogPass::kCoarse * FogPass::kCoarse;
    // No grids have been published yet: fade towards 0, at distance 0.
    if (coarse.size() != static_cast<std::size_t>(kCells)) {
        coarse.assign(kCells, 0);
        distances.assign(kCells, 0.0f);
    }
    // Earlier values survive the resize, which is how the fade continues from call to call.
    fogCoarseCurrent.resize(kCells, 0);
    engine::ImagePtr image = engine::Image::create();
    image->create2D(FogPass::kCoarse, FogPass::kCoarse * FogPass::kCoarse, engine::Image::FORMAT_RGBA8);
    for (int z = 0; z < FogPass::kCoarse; ++z) {
        for (int layer = 0; layer < FogPass::kCoarse; ++layer) {
            for (int x = 0; x < FogPass::kCoarse; ++x) {
                const auto index = static_cast<std::size_t>(FogPass::coarseIndex(x, layer, z));
                const int step = FogPass::coarseFadeStep(ms, distances[index]);
                fogCoarseCurrent[index] = FogPass::approach(fogCoarseCurrent[index], coarse[index], step);
                // Layer 2, z 5 lands in image row 5 + 2 * 32 = 69.
                image->set2D(x, z + layer * FogPass::kCoarse,
                             {255, 255, 255, static_cast<std::uint8_t>(fogCoarseCurrent[index])});
            }
        }
    }
    if (fogDebugSprite) {
        fogDebugSprite->setImage(image, 0);
    }
    fogMaterial->setTextureImage(0, volumeCopy(image));
    fogVolume->setMaterial(fogMaterial, 0);
}

std::vector<int> FogOfWar::publishedCoarse() {
    std::lock_guard<std::mutex> lock(fogLock);
    return sharedCoarse;
}

int FogOfWar::publishedImages() {
    std::lock_guard<std::mutex> lock(fogLock);
    return imagesPublished;
}

bool FogOfWar::waitForMatch(std::unique_lock<std::mutex>& lock) {
    fogWake.wait(lock, [this] { return fogStop || (hasSnapshot && snapshot.matchRunning); });
    return !fogStop;
}

void FogOfWar::takeSnapshot() {
    std::vector<std::string> layers;
    bool layersChanged = false;
    {
        std::unique_lock<std::mutex> lock(fogLock);
        threadSnapshot.ownTeam = snapshot.ownTeam;
        threadSnapshot.matchRunning = snapshot.matchRunning;
        threadSnapshot.sightSources = snapshot.sightSources;
        layersChanged = snapshot.layersChanged;
        if (layersChanged) {
            // Moving the text out and clearing the flag hands each pending layer change to the
            // thread once.
            layers = std::move(snapshot.layers);
            snapshot.layers.clear();
            snapshot.layersChanged = false;
        }
    }
    // The first pass builds a map even without layers, as computeCoarse needs one.
    if (!layersChanged && threadMap) {
        return;
    }
    // A new map each time, because empty records are skipped below and a cell that became empty
    // would otherwise keep its old voxel. Built outside the lock, so that publishing does not wait
    // for it.
    threadMap = std::make_unique<bridge>(width, depth, cellSize, tables);
    const std::size_t cellsPerLayer = static_cast<std::size_t>(width) * static_cast<std::size_t>(depth);
    for (std::size_t layer = 0; layer < layers.size() && layer < bridge::kMaxLayers; ++layer) {
        const std::string& text = layers[layer];
        for (std::size_t cell = 0; cell < cellsPerLayer; ++cell) {
            const std::size_t start = cell * bridge::kCharsPerVoxel;
            if (start + bridge::kCharsPerVoxel > text.size()) {
                break;
            }
            const std::optional<VoxelRecord> record =
                bridge::decodeVoxel(std::string_view(text).substr(start, bridge::kCharsPerVoxel));
            if (record && !record->isEmpty()) {
                const int index = static_cast<int>(cell);
                // Cells run along x first: with a width of 10, cell 23 is x 3, z 2.
                threadMap->createVoxel({index % width, static_cast<int>(layer), index / width}, *record,
                                       true);
            }
        }
    }
}

void FogOfWar::fogOfWarThread() {
    FogClock::time_point previous = FogClock::now();
    std::vector<Vec3f> sight;
    while (!fogStop) {
        {
            // Must end with this block, as takeSnapshot locks the same non-recursive mutex.
            std::unique_lock<std::mutex> lock(fogLock);
            if (!waitForMatch(lock)) {
                return;
            }
        }
        takeSnapshot();
        const FogClock::time_point passStart = FogClock::now();
        // Spans the pacing sleep and the wait for a match, so a long pause gives a large step,
        // which approach stops at the target.
        const int ms = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(passStart - previous).count());
        previous = passStart;
        sight.clear();
        for (const FogSnapshot::SightSource& source : threadSnapshot.sightSources) {
            if (source.team == threadSnapshot.ownTeam) {
                sight.push_back(source.position);
            }
        }
        pass.computeCoarse(*threadMap, sight);
        pass.upscaleFogOfWar(ms, *fogImage);
        blurFog(*fogImage);
        publishImage(volumeCopy(fogImage), true);
        const int wait = FogPass::pacingWaitMs(wholeMsSince(passStart));
        std::unique_lock<std::mutex> lock(fogLock);
        // Only stopping cuts the sleep short; a new snapshot waits for the next pass.
        fogWake.wait_for(lock, std::chrono::milliseconds(wait), [this] { return fogStop.load(); });
    }
}
