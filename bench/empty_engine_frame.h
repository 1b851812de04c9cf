#pragma once

#include <benchmark/benchmark.h>

#include "engine/testing.h"

// The baseline the program's frames are read against: a headless engine frame with nothing in
// the world, measured in the same run.
inline void emptyEngineFrame(benchmark::State& state) {
    engine::testing::startHeadless(BRACKWATER_DATA_DIR);
    for (auto _ : state) {
        engine::testing::stepFrame(1.0 / 60.0);
    }
    engine::testing::stop();
}
