#pragma once

#include "Bubbles/BubbleManifest.h"
#include "Bubbles/BubbleManifestValidator.h"

#include <QFile>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace whiskerly::testing {

// Numbers are padded to three digits, so prefix "show" and count 3 give show_000, show_001 and
// show_002.
inline BubbleClip bubbleClip(const QString& prefix, int count, double fps) {
    BubbleClip clip;
    for (int i = 0; i < count; ++i) clip.frames.push_back(QStringLiteral("%1_%2").arg(prefix).arg(i, 3, 10, QLatin1Char('0')));
    clip.fps = fps;
    return clip;
}

// One theme has 19 clip frames and 2 buttons, 21 pictures in all. The text ends at y = 60 + 160 =
// 220, 10 above the button. The tail ends at 314 + 128 = 442, below the 340 canvas but inside the
// 128 margin the validator allows.
inline BubbleTheme bubbleTheme() {
    BubbleTheme t;
    t.show = bubbleClip(QStringLiteral("show"), 3, 24);
    t.idle = bubbleClip(QStringLiteral("idle"), 1, 1);
    t.dismiss = bubbleClip(QStringLiteral("dismiss"), 6, 24);
    t.tailIn = bubbleClip(QStringLiteral("tailIn"), 4, 24);
    t.tailIdle = bubbleClip(QStringLiteral("tailIdle"), 1, 1);
    t.tailOut = bubbleClip(QStringLiteral("tailOut"), 4, 24);
    t.buttonNormal = QStringLiteral("button_normal");
    t.buttonPressed = QStringLiteral("button_pressed");
    t.textRect = {110, 60, 300, 160};
    t.buttonRect = {180, 230, 160, 50};
    t.tailRect = {300, 314, 128, 128};
    t.tailTip = {395, 430};
    t.tailInStart = 0.25;
    return t;
}

// 520 by 340 with a light and a dark theme, as the generated art has them.
inline BubbleManifest bubbleManifest() {
    BubbleManifest m;
    m.schemaVersion = 1;
    m.canvasWidth = 520;
    m.canvasHeight = 340;
    m.themes[QStringLiteral("light")] = bubbleTheme();
    m.themes[QStringLiteral("dark")] = bubbleTheme();
    return m;
}

// The frame-size function of a folder that holds every frame at its right size, recording
// each path asked for; `sizes` overrides single paths (nothing: missing).
struct RecordingFrameSizes {
    qint64 canvasWidth = 520;
    qint64 canvasHeight = 340;
    std::map<QString, std::optional<BubbleFrameSize>> sizes;
    std::vector<QString> asked;

    BubbleManifestValidator::FrameSize function() {
        // The lambda keeps a pointer to this object, so the recorder must outlive it and stay
        // where it is.
        return [this](const QString& path) -> std::optional<BubbleFrameSize> {
            asked.push_back(path);
            // An entry holding nothing is returned as it is and means a missing file; only a path
            // without an entry goes on to the name rules.
            if (const auto it = sizes.find(path); it != sizes.end()) return it->second;
            const QString name = path.section(QLatin1Char('/'), -1);
            if (name.startsWith(QStringLiteral("tail"))) return BubbleFrameSize{128, 128};
            if (name.startsWith(QStringLiteral("button"))) return BubbleFrameSize{160, 160};
            return BubbleFrameSize{canvasWidth, canvasHeight};
        };
    }
};

// The art generator's output in the build folder.
inline QString generatedBubbleFolder() { return QStringLiteral(WHISKERLY_GENERATED_RESOURCES "/Bubbles"); }

// A file that cannot be opened gives empty bytes, which both callers turn into a test failure.
inline QByteArray generatedBubbleManifestBytes() {
    QFile file(generatedBubbleFolder() + QStringLiteral("/bubble.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace whiskerly::testing
