// One frame of local motion for a busy match: 10 characters, 200 projectiles
// and 4 tower cores, beside a walk over the same entities that does no work.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bridge.h"
#include "character_client.h"
#include "entity_factory.h"
#include "entity_store.h"

// The fixture map of the protocol tests, built in code.
#include "tests/protocol/entity_fixture_support.cpp"

namespace {

// The match: characters walking and falling, shots in flight, cores carried.
struct Match {
    Match() : map(EntityFixture::motionMap()), store(*map) {
        for (int i = 0; i < 10; ++i) {
            EntityClient* character = add(kCharacter, "hero" + std::to_string(i));
            const float x = static_cast<float>(i) - 5.0f;
            character->setData(std::to_string(x * 10.0f) + "_" + (i % 2 == 0 ? "0" : "5") + "_0_" +
                               std::to_string(i * 36) +
                               "_-1_0_0_0_true_r_x_knight_1_100/100/1/1/1/1/100/100/_");
            character->setRenderPosition(character->getPosition());
        }
        for (int i = 0; i < 200; ++i) {
            add(kProjectile, "shot" + std::to_string(i))
                ->setData("0_10_0_" + std::string(i % 3 == 0 ? "0.004" : "0") + "_0.1_false_" +
                          (i % 7 == 0 ? "true" : "false") + "_false_" + std::to_string(i % 360) +
                          "_15_1e9_bolt_1_0_false_1_");
        }
        for (int i = 0; i < 4; ++i) {
            EntityClient* core = add(kTowerCore, "core" + std::to_string(i));
            core->setData("0_0_0_hero" + std::to_string(i) + "_core_1_1/1/_");
        }
    }

    EntityClient* add(int kind, const std::string& name) {
        auto entity = EntityFactory::create(kind, name, 1, store);
        store.attach(*entity);
        return store.append(std::move(entity));
    }

    std::unique_ptr<bridge> map;
    EntityStore store;
};

void BM_MotionFrame(benchmark::State& state) {
    Match match;
    for (auto _ : state) {
        for (int i = 0; EntityClient* entity = match.store.getEntity(i); ++i) {
            entity->updateFrame(16);
        }
    }
    state.SetItemsProcessed(state.iterations() * 214);
}

void BM_EmptyWalkBaseline(benchmark::State& state) {
    Match match;
    for (auto _ : state) {
        for (int i = 0; EntityClient* entity = match.store.getEntity(i); ++i) {
            benchmark::DoNotOptimize(entity);
        }
    }
    state.SetItemsProcessed(state.iterations() * 214);
}

}  // namespace

BENCHMARK(BM_MotionFrame);
BENCHMARK(BM_EmptyWalkBaseline);
BENCHMARK_MAIN();
