// What the settings models cost the main thread: the reminder model's refresh() over 10,000
// history events (the two-week list is filtered from all of them), and one settings update as
// four live models see it (the reminder, app and two cat models), against the same update with
// no model listening. Run with QT_QPA_PLATFORM=offscreen.
#include "Platform/UserDefaults.h"
#include "Reminders/HistoryStore.h"
#include "Reminders/ReminderBubble.h"
#include "Reminders/ReminderCat.h"
#include "Reminders/ReminderCoordinator.h"
#include "Reminders/UnavailableNotificationPresenter.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/CatSettingsViewModel.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include "BenchStores.h"

#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// The models over stand-ins, on a fixed clock at 10:00 on a Wednesday in Berlin.
struct SettingsBench {
    Calendar calendar = Calendar::named("Europe/Berlin");
    FixedClock clock{calendar.date(QDate(2024, 5, 15), 10, 0, 0)};
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store{defaults};
    bench::MemoryReminderEvents events;
    AbsentReminderCat reminderCat;
    NoReminderBubble reminderBubble;
    UnavailableNotificationPresenter notifications;
    std::unique_ptr<ReminderCoordinator> coordinator;

    SettingsBench() {
        bench::offscreenApplication("SettingsModelsBench");
        coordinator = std::make_unique<ReminderCoordinator>(store, events, reminderCat, reminderBubble, notifications,
                                                            ReminderCoordinator::Signals{}, calendar, clock);
    }
    // 10,000 answered reminders over the last 30 days, newest first.
    void fillHistory() {
        const Date now = clock.now();
        for (int i = 0; i < 10'000; ++i) {
            const Date at = now - i * (30 * 86400.0 / 10'000) - 30;
            events.newestFirst.push_back({QUuid::createUuid(), QUuid::createUuid(), ReminderKind(i % 3), at,
                                          i % 4 ? ReminderAction::completed : ReminderAction::skipped,
                                          ReminderEventSource::bubble});
        }
    }
    std::unique_ptr<ReminderSettingsViewModel> reminderModel() {
        return std::make_unique<ReminderSettingsViewModel>(
            store, *coordinator, notifications, ReminderSettingsViewModel::AuthorizationChanges::follow,
            [] { return AILineAvailability::unknown; });
    }
};

void BM_ReminderModelRefresh(benchmark::State& state) {
    SettingsBench bench;
    bench.fillHistory();
    const auto model = bench.reminderModel();
    for (auto _ : state) model->refresh();
    state.counters["events"] = double(bench.events.newestFirst.size());
    state.counters["twoWeeks"] = double(model->historyEvents().size());
}
BENCHMARK(BM_ReminderModelRefresh)->Unit(benchmark::kMillisecond);

// Each update flips the shadow and the volume, which the cat and app models mirror.
void flipSettings(UserDefaultsPreferencesRepository& store) {
    store.update([](AppPreferences& p) {
        p.catShadow = !p.catShadow;
        p.soundVolume = p.soundVolume == 0.5 ? 0.75 : 0.5;
    });
}

void BM_StoreUpdateSeenByFourModels(benchmark::State& state) {
    SettingsBench bench;
    bench.fillHistory();
    const auto reminders = bench.reminderModel();
    AppSettingsViewModel app(bench.store, {});
    CatSettingsViewModel panelCat(bench.store, nullptr);
    CatSettingsViewModel windowCat(bench.store, nullptr);
    for (auto _ : state) flipSettings(bench.store);
    benchmark::DoNotOptimize(windowCat.catShadow());
}
BENCHMARK(BM_StoreUpdateSeenByFourModels)->Unit(benchmark::kMicrosecond);

void BM_StoreUpdateSeenByNoModel(benchmark::State& state) {
    SettingsBench bench;
    for (auto _ : state) flipSettings(bench.store);
}
BENCHMARK(BM_StoreUpdateSeenByNoModel)->Unit(benchmark::kMicrosecond);

}  // namespace
