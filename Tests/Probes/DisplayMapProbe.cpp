// The Desktop page's map of the screens on a real X server, over settings in memory. It prints
// "map <shown devices> <chosen id> <main id>" once shown and again after each screen change
// the map has rebuilt for.
#include "Platform/QtScreenGeometry.h"
#include "Platform/UserDefaults.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/DisplayMap.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    whiskerly::InMemoryUserDefaults defaults;
    whiskerly::UserDefaultsPreferencesRepository store(defaults);
    whiskerly::AppSettingsViewModel model(store, {});
    whiskerly::QtScreenGeometry screens;
    whiskerly::DisplayMap map(model, 170, 34, &screens);
    map.resize(600, map.height());
    const auto say = [&] {
        int shown = 0;
        QString chosen = QStringLiteral("none");
        for (const whiskerly::DeviceView* device : map.devices()) {
            if (device->isHidden()) continue;
            ++shown;
            if (device->isChosen()) chosen = device->screen().id;
        }
        const auto& all = screens.screens();
        const QString main = all.empty() ? QStringLiteral("none") : all.front().id;
        std::fputs(qPrintable(QStringLiteral("map %1 %2 %3\n").arg(shown).arg(chosen, main)), stdout);
        std::fflush(stdout);
    };
    // Connected after the map, so the map has rebuilt when this runs.
    QObject::connect(&screens, &whiskerly::ScreenGeometry::changed, &map, say);
    map.show();
    QTimer::singleShot(0, &map, say);
    return app.exec();
}
