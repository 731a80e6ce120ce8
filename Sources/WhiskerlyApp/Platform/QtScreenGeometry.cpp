/*
 * Supplies Qt's screen list as raw readings and turns Qt's screen signals into change notes. The
 * constructor watches the screens already there and each one added later. Their signals end in
 * noteReadingsChanged(), which drops the kept conversion, so the next query asks readings() for a
 * fresh list.
 */
#include "Platform/QtScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace whiskerly {

QtScreenGeometry::QtScreenGeometry(QObject* parent) : ScreenGeometry(parent) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without a QGuiApplication nothing is connected, and readings() gives an empty list by the
    // same test.
    if (!app) return;
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        noteReadingsChanged();
    });
    // Qt destroys a removed screen, which ends its connections from watch(), so none are cut here.
    connect(app, &QGuiApplication::screenRemoved, this, [this] { noteReadingsChanged(); });
    connect(app, &QGuiApplication::primaryScreenChanged, this, [this] { noteReadingsChanged(); });
}

void QtScreenGeometry::watch(QScreen* screen) {
    // A new pixel ratio arrives with new logical geometry or a new logical resolution.
    connect(screen, &QScreen::geometryChanged, this, [this] { noteReadingsChanged(); });
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { noteReadingsChanged(); });
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { noteReadingsChanged(); });
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, [this] { noteReadingsChanged(); });
}

std::vector<ScreenReading> QtScreenGeometry::readings() const {
    std::vector<ScreenReading> all;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return all;
    auto read = [&all](const QScreen* s) {
        all.push_back({s->name(), s->geometry(), s->availableGeometry(), s->devicePixelRatio(), s->manufacturer(),
                       s->model()});
    };
    QScreen* primary = QGuiApplication::primaryScreen();
    // The primary goes first because the conversion flips every screen about the first usable
    // reading.
    if (primary) read(primary);
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) read(screen);
    return all;
}

}  // namespace whiskerly
