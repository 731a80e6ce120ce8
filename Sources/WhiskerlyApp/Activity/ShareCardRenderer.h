#pragma once

#include "Activity/ShareCard.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <map>
#include <optional>

namespace whiskerly {

// The symbols the card shows, already drawn as pictures: symbols come from SVG files read
// on the main thread, so whoever builds the card draws them there first.
struct ShareCardSymbols {
    QImage focusStreak;       // flame.fill
    QImage everyBreakStreak;  // leaf.fill
    std::map<ReminderKind, QImage> habits;
};

// The weekly share picture: the content over the time-of-day scene, the cat on the right.
struct ShareCardView {
    ShareCard::Content content;
    QImage scene;  // null: the plain gradient
    QImage cat;    // null: no cat
    bool dark = false;
    ShareCardSymbols symbols;
};

// Where the card's pieces sit, in points of the 540-point card (origin top-left).
struct ShareCardLayout {
    QRectF title;
    QRectF datesRow;
    QRectF number;
    QRectF line;
    std::optional<QRectF> habits;
    QRectF focusSlot;
    QRectF mark;
};

// Draws the card into a 1080 x 1080 picture (540 points at scale 2) and writes it as PNG.
// Everything but `symbols` uses only QImage, QFont and QPainter, so it may run off the main
// thread.
namespace ShareCardRenderer {

inline constexpr double side = 540;
inline constexpr int scale = 2;

// Main thread only.
ShareCardSymbols symbols(bool dark);

ShareCardLayout layout(const ShareCardView& view);
QImage render(const ShareCardView& view);
// Feathers a cut-out's edges inward: the alpha blurred (sigma max(width / 400, 1), edges
// clamped), each premultiplied pixel times it. A null picture comes back unchanged.
QImage softEdged(const QImage& image);
std::optional<QByteArray> pngData(const QImage& image);
// Written atomically into `folder` as `name`; the file's path, or none when it failed.
std::optional<QString> writeFile(const QByteArray& png, const QString& folder, const QString& name);

}  // namespace ShareCardRenderer

}  // namespace whiskerly
