// The cost of what the game does per event on a 1920 x 1080 headless screen: the tick, the star frame, the paint
// and compose after each, the star field's pixel path, and start-up.
//
//   korvane_bench_game [--benchmark_repetitions=N --benchmark_report_aggregates_only=true ...]

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "forms/screen/headless_screen.h"
#include "game/sky.h"

namespace {

struct Playfield {
    Playfield(int width_px, int height_px) : screen(width_px, height_px) {
        sky.play_sound = [](const char*, std::uint32_t) { return runtime::Long{0}; };
        sky.pause = [](runtime::Long) {};
        sky.random().fix_seed(2024);
        sky.attach(screen, typeface);
        sky.Form_Load();
        sky.paint();
        // The ship stands far off to the side, so that the game runs on for as long as a benchmark needs: no
        // alien reaches its corner and no mothership passes over it.
        sky.player.Left = -1.0e6f;
        sky.paint();
    }
    screen::HeadlessScreen screen;
    runtime::NoTypeface typeface;
    game::Sky sky;
};

// Times one call with the clock, so that the paint after it can run untimed at a cost of two clock reads rather
// than the library's pause and resume, which take about as long as a star frame itself.
template <typename F>
void time_one(benchmark::State& state, F&& call) {
    const auto begin = std::chrono::steady_clock::now();
    call();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
}

// The handler alone; the paint that always follows it runs untimed, so the playfield stays as it is in play.
void BM_Timer1Event(benchmark::State& state) {
    Playfield field(1920, 1080);
    for (auto _ : state) {
        time_one(state, [&] { field.sky.Timer1_Timer(); });
        field.sky.paint();
    }
}
BENCHMARK(BM_Timer1Event)->UseManualTime();

// A move of the pointer and its paint: the ship's two places, the path a move's latency takes.
void BM_MoveAndPaint(benchmark::State& state) {
    Playfield field(1920, 1080);
    int step = 0;
    for (auto _ : state) {
        const float x = static_cast<float>((step++ * 23) % 1800 + 60) * 15.0f;
        field.sky.Form_MouseMove(0, 0, x, 540.0f * 15.0f);
        field.sky.paint();
    }
}
BENCHMARK(BM_MoveAndPaint);

// The pointer jumping from a quarter to three quarters across and back, as the latency benchmark moves it, and its
// paint: with the caches warm (0), and cold (1) as after the pause between a player's moves, through a sweep of
// 32 MiB before each, untimed.
void BM_JumpAndPaint(benchmark::State& state) {
    Playfield field(1920, 1080);
    int step = 0;
    std::vector<char> sweep(32 << 20);
    for (auto _ : state) {
        if (state.range(0))
            for (std::size_t i = 0; i < sweep.size(); i += 64) ++sweep[i];
        const float x = (step++ % 2 ? 480.0f : 1440.0f) * 15.0f;
        time_one(state, [&] {
            field.sky.Form_MouseMove(0, 0, x, 540.0f * 15.0f);
            field.sky.paint();
        });
    }
}
BENCHMARK(BM_JumpAndPaint)->Arg(0)->Arg(1)->UseManualTime();

void BM_Timer1EventAndPaint(benchmark::State& state) {
    Playfield field(1920, 1080);
    for (auto _ : state) {
        field.sky.Timer1_Timer();
        field.sky.paint();
    }
}
BENCHMARK(BM_Timer1EventAndPaint);

// The frame alone, its paint untimed.
void BM_StarFrame(benchmark::State& state) {
    Playfield field(1920, 1080);
    for (auto _ : state) {
        time_one(state, [&] { field.sky.Timer3_Timer(); });
        field.sky.paint();
    }
}
BENCHMARK(BM_StarFrame)->UseManualTime();

// The paint and compose after each handler alone, the handler untimed.
void BM_PaintAfterTimer1Event(benchmark::State& state) {
    Playfield field(1920, 1080);
    for (auto _ : state) {
        field.sky.Timer1_Timer();
        time_one(state, [&] { field.sky.paint(); });
    }
}
BENCHMARK(BM_PaintAfterTimer1Event)->UseManualTime();

void BM_PaintAfterStarFrame(benchmark::State& state) {
    Playfield field(1920, 1080);
    for (auto _ : state) {
        field.sky.Timer3_Timer();
        time_one(state, [&] { field.sky.paint(); });
    }
}
BENCHMARK(BM_PaintAfterStarFrame)->UseManualTime();

void BM_StarFrameAndPaint(benchmark::State& state) {
    Playfield field(1920, 1080);
    for (auto _ : state) {
        field.sky.Timer3_Timer();
        field.sky.paint();
    }
}
BENCHMARK(BM_StarFrameAndPaint);

// A second of play: 18 ticks and 18 star frames, each followed by its paint, as the loop runs them.
void BM_SecondOfPlay(benchmark::State& state) {
    Playfield field(1920, 1080);
    for (auto _ : state) {
        for (int i = 0; i < 18; ++i) {
            field.sky.Timer1_Timer();
            field.sky.paint();
            field.sky.Timer3_Timer();
            field.sky.paint();
        }
    }
}
BENCHMARK(BM_SecondOfPlay)->Unit(benchmark::kMicrosecond);

// The star field's pixel path alone: a read and a write at each of the 100 stars. The paint after it runs
// untimed: without it every write would add a rectangle that is never presented.
void BM_PointAndPSet(benchmark::State& state) {
    Playfield field(1920, 1080);
    for (auto _ : state) {
        time_one(state, [&] {
            for (int i = 1; i <= 100; ++i) {
                const runtime::Single x = field.sky.starx(i), y = field.sky.stary(i);
                benchmark::DoNotOptimize(field.sky.Point(x, y));
                field.sky.PSet(x, y, runtime::RGB(255, 250, 250));
            }
        });
        field.sky.paint();
    }
}
BENCHMARK(BM_PointAndPSet)->UseManualTime();

void BM_StartUp(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        auto field = std::make_unique<Playfield>(width, height);
        benchmark::DoNotOptimize(field->screen.pixel(0, 0));
    }
}
BENCHMARK(BM_StartUp)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace
