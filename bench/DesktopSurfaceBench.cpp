// One behaviour tick's surface work as the panel does it: the surfaces of two screens from
// both providers (floors beside a showing Dock on the primary, a plain floor on the second),
// the nearest placement for the cat and the Dock ride rule.
#include "Desktop/AccessibilityDockSurfaceProvider.h"
#include "Desktop/BottomFloorSurfaceProvider.h"
#include "Desktop/CompositeSurfaceProvider.h"
#include "Desktop/DockRide.h"
#include "Desktop/SurfacePlacement.h"

#include <benchmark/benchmark.h>
#include <map>

using namespace whiskerly;

namespace {

struct Desk {
    std::map<QString, ScreenRect> frames{{"screen-1", {0, 0, 1920, 1080}}, {"screen-2", {1920, 0, 4480, 1440}}};
    std::map<QString, ScreenRect> visible{{"screen-1", {0, 0, 1920, 1050}}, {"screen-2", {1920, 0, 4480, 1440}}};
    std::map<QString, DockGeometry> docks{{"screen-1", {400, 1010, 1120, 70}}};
    CompositeSurfaceProvider provider{{}};

    Desk() {
        const ScreenRectLookup frame = [this](const QString& id) -> std::optional<ScreenRect> {
            const auto it = frames.find(id);
            return it == frames.end() ? std::nullopt : std::optional(it->second);
        };
        const ScreenRectLookup visibleFrame = [this](const QString& id) -> std::optional<ScreenRect> {
            const auto it = visible.find(id);
            return it == visible.end() ? std::nullopt : std::optional(it->second);
        };
        const DockGeometryLookup dock = [this](const QString& id) -> std::optional<DockGeometry> {
            const auto it = docks.find(id);
            return it == docks.end() ? std::nullopt : std::optional(it->second);
        };
        provider.providers = {std::make_shared<BottomFloorSurfaceProvider>(0, 8, 8, frame, visibleFrame, dock),
                              std::make_shared<AccessibilityDockSurfaceProvider>(8, dock, frame)};
    }
};

void BM_TickSurfaceWork(benchmark::State& state) {
    const Desk desk;
    const QString screens[] = {QStringLiteral("screen-1"), QStringLiteral("screen-2")};
    const double cat = 140;
    double x = 300;
    for (auto _ : state) {
        for (const auto& screen : screens) {
            const auto surfaces = desk.provider.currentSurfaces(screen);
            const auto placement = nearestPlacement(surfaces, x, 0, cat);
            const auto ride = DockRide::target(false, x, 0, cat, surfaces, true, false);
            benchmark::DoNotOptimize(placement);
            benchmark::DoNotOptimize(ride);
        }
        x = x > 4000 ? 300 : x + 37;  // the cat wanders over both screens
    }
}
BENCHMARK(BM_TickSurfaceWork);

}  // namespace
