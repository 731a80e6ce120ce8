// The Now ball's per-frame work and its tones' synthesis.
// Targets: a frame (step, impact, isSettled) < 2 us; the chime <= 1 ms; every tone reported.
#include "Platform/RandomSource.h"
#include "Settings/Pinball.h"
#include "Settings/PinballTones.h"
#include "Sounds/SoundBuffer.h"

#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

void pinballFrame(benchmark::State& state) {
    const Pinball::Bounds bounds{440, 560};
    Pinball::Ball ball{200, 300, 2100, -700};
    for (auto _ : state) {
        const Pinball::Ball before = ball;
        ball = Pinball::step(ball, 1.0 / 60, bounds, 6);
        benchmark::DoNotOptimize(Pinball::impact(before, ball));
        const bool settled = Pinball::isSettled(ball);
        benchmark::DoNotOptimize(settled);
        // Keep the ball flying so every frame does the same work.
        if (settled) ball = {200, 300, 2100, -700};
    }
}
BENCHMARK(pinballFrame);

void pinballLaunchTone(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PinballTones::launch(0.8, SoundBuffer::sampleRate));
}
BENCHMARK(pinballLaunchTone)->Unit(benchmark::kMicrosecond);

void pinballBumpTone(benchmark::State& state) {
    SeededRandomSource random(3);
    for (auto _ : state) benchmark::DoNotOptimize(PinballTones::bump(0.6, SoundBuffer::sampleRate, random));
}
BENCHMARK(pinballBumpTone)->Unit(benchmark::kMicrosecond);

void pinballHomeChime(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PinballTones::home(SoundBuffer::sampleRate));
}
BENCHMARK(pinballHomeChime)->Unit(benchmark::kMicrosecond);

}  // namespace
