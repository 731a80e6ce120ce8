#pragma once

#include "CatPacks/CatPackCatalog.h"
#include "Platform/ResourceBundle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <functional>

namespace whiskerly::bench {

// The looks and the main queue need an application object; one serves every benchmark.
inline QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "cat-bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("Whiskerly.*.info=false"));
        return true;
    }();
    (void)quiet;
    return app;
}

// The built-in look folders, as the application finds them (the build folder's first).
inline QStringList builtInRoots() {
    application();
    const auto bundle = ResourceBundle::locate();
    return bundle ? CatPackCatalog::bundledRoots(*bundle) : QStringList();
}

inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

}  // namespace whiskerly::bench
