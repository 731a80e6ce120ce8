/*
 * Opens the two reading windows, building each from its source at the first request and showing
 * the same one again afterwards. Both requests take the same path: resolve colours from the
 * anchor, fill a document, wrap it in a window, then let present show it and log the time taken.
 */
#include "Settings/AboutWindows.h"

#include "Platform/Log.h"
#include "Settings/AboutTexts.h"
#include "Settings/ThemedTextWindow.h"
#include "Theme/Theme.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextDocument>

namespace whiskerly {

namespace {

// With no anchor to ask, the light colours are used.
AboutTextColors colorsFor(const QWidget* anchor) {
    const ThemeAppearanceMode mode = anchor ? Theme::appearance(anchor) : ThemeAppearanceMode::light;
    return {Theme::textPrimary.resolve(mode), Theme::textSecondary.resolve(mode), Theme::accentText.resolve(mode)};
}

// A file that can't be opened gives no value, while an empty file gives empty bytes; the release
// notes end in the fallback line either way.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

}  // namespace

AboutWindows::AboutWindows(Sources sources, QObject* parent) : QObject(parent), sources_(std::move(sources)) {}

// The windows are created without a parent, so they are deleted here. A pointer whose window is
// already gone is null, and deleting that does nothing.
AboutWindows::~AboutWindows() {
    delete whatsNew_;
    delete acknowledgments_;
}

void AboutWindows::showWhatsNew() {
    QElapsedTimer timer;
    timer.start();
    // The pointer turns null if the window is destroyed elsewhere, and the next request then
    // builds a new one.
    if (!whatsNew_) {
        auto* document = new QTextDocument;
        QWidget* anchor = sources_.anchor ? sources_.anchor() : nullptr;
        AboutTexts::buildReleaseNotes(*document, readFile(sources_.releaseNotes), colorsFor(anchor));
        whatsNew_ = new ThemedTextWindow(QStringLiteral("What's New in Mewtide"), QStringLiteral("popover-cat"), document);
    }
    present(whatsNew_, QStringLiteral("What's New"), timer.nsecsElapsed());
}

void AboutWindows::showAcknowledgments() {
    QElapsedTimer timer;
    timer.start();
    if (!acknowledgments_) {
        auto* document = new QTextDocument;
        QWidget* anchor = sources_.anchor ? sources_.anchor() : nullptr;
        AboutTexts::buildAcknowledgments(*document, AboutTexts::readLicenses(sources_.licenses), colorsFor(anchor));
        acknowledgments_ = new ThemedTextWindow(QStringLiteral("Acknowledgments"), QStringLiteral("encourage-cat"), document);
    }
    present(acknowledgments_, QStringLiteral("Acknowledgments"), timer.nsecsElapsed());
}

// startedNs is the time the caller has already spent, added to what showing takes: 30,000,000 ns
// before and 12,000,000 ns here log as 42.0 ms. The anchor is asked for again at each showing.
void AboutWindows::present(ThemedTextWindow* window, const QString& name, qint64 startedNs) {
    QElapsedTimer timer;
    timer.start();
    window->present(sources_.anchor ? sources_.anchor() : nullptr);
    const double ms = double(startedNs + timer.nsecsElapsed()) / 1e6;
    qCInfo(Log::performance).noquote() << QStringLiteral("Text window %1 shown in %2 ms").arg(name).arg(ms, 0, 'f', 1);
}

}  // namespace whiskerly
