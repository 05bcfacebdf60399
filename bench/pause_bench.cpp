// The end-of-game pause counts its passes in a busy loop. Its time must grow in proportion to the count in an
// optimized build: a loop the compiler folded away would show the same few nanoseconds at every count.

#include <benchmark/benchmark.h>

#include "game/sky.h"

namespace {

void count_passes(benchmark::State& state) {
    const auto passes = static_cast<runtime::Long>(state.range(0));
    for (auto _ : state) game::Sky::count_passes(passes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 1e5, 1e6 and the pause's own 1.8e7 passes.
BENCHMARK(count_passes)->Arg(100000)->Arg(1000000)->Arg(18000000)->Unit(benchmark::kMillisecond);

}  // namespace
