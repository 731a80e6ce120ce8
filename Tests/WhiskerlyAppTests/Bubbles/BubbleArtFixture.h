/*
 * Builds art folders on disk for the bubble tests. A manifest is made in memory first, and the
 * writer then derives each picture's folder, name and size from it, so the files and bubble.json
 * agree until a test spoils one. The pictures are flat fills in their theme's colour, which lets a
 * test tell from a single pixel which theme was decoded.
 */
#pragma once

#include "Bubbles/BubbleManifest.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

namespace whiskerly::testing {

// A small art folder: a 200 by 150 canvas, two-frame clips, a light theme drawn white and a
// dark theme drawn near black, so a decoded theme shows which it is.
struct BubbleArtFolder {
    static constexpr int canvasWidth = 200;
    static constexpr int canvasHeight = 150;

    // Frame names are the prefix and an index from zero: "show" with a count of 2 gives show_0 and
    // show_1, saved later as show_0.png and show_1.png.
    static BubbleClip clip(const QString& prefix, int count) {
        BubbleClip c;
        for (int i = 0; i < count; ++i) c.frames.push_back(QStringLiteral("%1_%2").arg(prefix).arg(i));
        c.fps = 24;
        return c;
    }

    static BubbleManifest manifest() {
        BubbleTheme t;
        t.show = clip(QStringLiteral("show"), 2);
        t.idle = clip(QStringLiteral("idle"), 1);
        t.dismiss = clip(QStringLiteral("dismiss"), 2);
        t.tailIn = clip(QStringLiteral("tailIn"), 2);
        t.tailIdle = clip(QStringLiteral("tailIdle"), 1);
        t.tailOut = clip(QStringLiteral("tailOut"), 2);
        t.buttonNormal = QStringLiteral("button_normal");
        t.buttonPressed = QStringLiteral("button_pressed");
        t.textRect = {20, 20, 160, 80};
        t.buttonRect = {20, 110, 60, 30};
        // The tail hangs below the canvas: it starts at y 120 and is 128 high, so it ends at 248
        // while the canvas ends at 150. Its size matches the 128 by 128 tail frames written below.
        t.tailRect = {60, 120, 128, 128};
        t.tailTip = {90, 240};
        BubbleManifest m;
        m.canvasWidth = canvasWidth;
        m.canvasHeight = canvasHeight;
        m.themes[QStringLiteral("light")] = t;
        // Both themes share one spec, so their frame names are equal and only the folder and the
        // fill colour differ.
        m.themes[QStringLiteral("dark")] = t;
        return m;
    }

    static QColor colour(const QString& theme) { return theme == QLatin1String("dark") ? QColor(30, 30, 40) : Qt::white; }

    // Writes bubble.json and every frame into `folder` (made when missing).
    static void write(const QString& folder, const BubbleManifest& m = manifest()) {
        QDir().mkpath(folder);
        QFile json(QDir(folder).filePath(QStringLiteral("bubble.json")));
        json.open(QIODevice::WriteOnly);
        json.write(m.encoded());
        for (const auto& [name, theme] : m.themes) {
            const QString themeFolder = QDir(folder).filePath(name);
            QDir().mkpath(themeFolder);
            const auto picture = [&](const QString& frame, QSize size) {
                QImage image(size, QImage::Format_ARGB32);
                image.fill(colour(name));
                image.save(QDir(themeFolder).filePath(frame + QStringLiteral(".png")));
            };
            for (const auto& [label, c] : theme.labelledClips())
                for (const QString& frame : c->frames)
                    picture(frame, label.startsWith(QLatin1String("tail")) ? QSize(128, 128)
                                                                           : QSize(canvasWidth, canvasHeight));
            picture(theme.buttonNormal, QSize(160, 160));
            picture(theme.buttonPressed, QSize(160, 160));
        }
    }
};

}  // namespace whiskerly::testing
