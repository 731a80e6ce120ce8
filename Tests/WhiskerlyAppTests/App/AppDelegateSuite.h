#pragma once

#include "App/AppDelegate.h"
#include "App/WelcomeSeed.h"
#include "Platform/PrivateBus.h"
#include "Platform/UserDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace whiskerly::testing {

// The composition root on a private bus (standing in for both buses) and throw-away folders.
template <typename Suite>
class AppDelegateSuite : public PrivateBusSuite<Suite> {
protected:
    void SetUp() override {
        ASSERT_TRUE(this->bus->isRunning());
        connection = this->bus->connect();
        seedWelcomeCompleted(environment().defaultsFolder);
    }
    // Empty settings, as on a real first run: the welcome opens at the end of launch.
    void forgetSettings() const { standard().remove(UserDefaultsPreferencesRepository::key); }
    void TearDown() override { PrivateBus::close(connection); }

    AppDelegate::Environment environment() const {
        return {connection, connection, folder.filePath(QStringLiteral("config")), folder.filePath(QStringLiteral("data")), {}, {}};
    }
    FileUserDefaults standard() const {
        return FileUserDefaults(environment().defaultsFolder, AppDelegate::standardDomain);
    }

    QDBusConnection connection{QStringLiteral("unset")};
    QTemporaryDir folder;
};

}  // namespace whiskerly::testing
