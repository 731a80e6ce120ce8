#pragma once

#include "App/AppDelegate.h"
#include "Platform/UserDefaults.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QDir>

namespace whiskerly::testing {

// Fresh settings with the welcome already finished, so that a launch on throw-away folders
// shows the cat alone; a test of the first run itself removes the record again.
inline void seedWelcomeCompleted(const QString& defaultsFolder) {
    QDir().mkpath(defaultsFolder);
    FileUserDefaults defaults(defaultsFolder, AppDelegate::standardDomain);
    if (defaults.contains(UserDefaultsPreferencesRepository::key)) return;
    UserDefaultsPreferencesRepository store(defaults);
    store.update([](AppPreferences& p) { p.welcomeCompleted = true; });
}

}  // namespace whiskerly::testing
