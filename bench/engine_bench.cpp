// The lobby's star field: 24,576 clones of a small node reference made and drawn in one headless
// frame, beside a loop that builds the same number of plain structs with the same transforms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/node_dummy.h"
#include "engine/node_reference.h"
#include "engine/testing.h"

namespace {

constexpr int kStars = 24576;
constexpr int kStarsPerRing = 96;

engine::vec3 starPosition(int i) {
    return {static_cast<float>(i % kStarsPerRing), static_cast<float>(i / kStarsPerRing), 50.0f};
}

// The engine runs headless over the fixture data for the whole program.
class StarField {
  public:
    StarField() {
        engine::testing::startHeadless(std::string(BRACKWATER_FIXTURES_DIR) + "/data");
        prototype_ = engine::NodeReference::create("small_star.node");
        prototype_->setEnabled(false);
    }
    ~StarField() { engine::testing::stop(); }

    engine::NodePtr build() const {
        engine::NodePtr parent = engine::NodeDummy::create();
        for (int i = 0; i < kStars; ++i) {
            engine::NodePtr star = prototype_->clone();
            star->setEnabled(true);
            star->setWorldPosition(starPosition(i));
            star->setParent(parent);
        }
        return parent;
    }

  private:
    engine::NodeReferencePtr prototype_;
};

StarField& starField() {
    static StarField field;
    return field;
}

void BM_CloneStarFieldAndDrawAFrame(benchmark::State& state) {
    StarField& field = starField();
    for (auto _ : state) {
        engine::NodePtr parent = field.build();
        engine::testing::stepFrame();
        benchmark::DoNotOptimize(engine::testing::drawnSurfaces());
        state.PauseTiming();
        parent->deleteLater();
        engine::testing::stepFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStars);
}
BENCHMARK(BM_CloneStarFieldAndDrawAFrame)->Unit(benchmark::kMillisecond);

void BM_FrameOverStarField(benchmark::State& state) {
    StarField& field = starField();
    engine::NodePtr parent = field.build();
    for (auto _ : state) {
        // Moving the parent makes every star's world transform stale, as the lobby's turning does.
        parent->setRotation(engine::quat(engine::vec3(0, 0, 1), static_cast<float>(state.iterations())));
        engine::testing::stepFrame();
        benchmark::DoNotOptimize(engine::testing::drawnSurfaces());
    }
    parent->deleteLater();
    engine::testing::stepFrame();
    state.SetItemsProcessed(state.iterations() * kStars);
}
BENCHMARK(BM_FrameOverStarField)->Unit(benchmark::kMillisecond);

// The baseline: what the same stars cost as plain data.
struct PlainStar {
    engine::vec3 position;
    engine::quat rotation;
    engine::vec3 scale{1.0f};
    bool enabled = true;
    engine::mat4 world;
};

void BM_PlainStructs(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<PlainStar> stars;
        stars.reserve(kStars);
        for (int i = 0; i < kStars; ++i) {
            PlainStar& star = stars.emplace_back();
            star.position = starPosition(i);
            star.world = engine::mat4::compose(star.position, star.rotation, star.scale);
        }
        benchmark::DoNotOptimize(stars.data());
    }
    state.SetItemsProcessed(state.iterations() * kStars);
}
BENCHMARK(BM_PlainStructs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
