#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>
#include <expected>
#include <map>
#include <utility>
#include <vector>

namespace whiskerly {

// A rectangle of the bubble art, in canvas pixels with the origin at the top left. Kept as
// the four raw numbers: a negative width or height is a fault to report, not to normalise.
struct BubbleRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const BubbleRect&) const = default;
};

// A point of the bubble art, in pixels.
struct BubblePoint {
    double x = 0;
    double y = 0;
    bool operator==(const BubblePoint&) const = default;
};

// Frame names (without ".png") in playing order, and their rate.
struct BubbleClip {
    std::vector<QString> frames;
    double fps = 0;

    // Seconds: frames ÷ fps, and 0 when fps is not above 0.
    double duration() const;
    bool operator==(const BubbleClip&) const = default;
};

// One theme of the bubble art: three body clips, three tail clips, the button pictures and
// where text, button and tail go on the canvas.
struct BubbleTheme {
    BubbleClip show;
    BubbleClip idle;
    BubbleClip dismiss;
    BubbleClip tailIn;
    BubbleClip tailIdle;
    BubbleClip tailOut;
    QString buttonNormal;
    QString buttonPressed;
    BubbleRect textRect;
    BubbleRect buttonRect;
    BubbleRect tailRect;
    BubblePoint tailTip;
    double tailInStart = 0;  // kept for the file; nothing reads it

    // The six clips with their labels, always show, idle, dismiss, tailIn, tailIdle, tailOut.
    std::vector<std::pair<QString, const BubbleClip*>> labelledClips() const;
    bool operator==(const BubbleTheme&) const = default;
};

// "bubble.json": the format version, the body canvas size and the themes by name.
struct BubbleManifest {
    qint64 schemaVersion = 1;
    qint64 canvasWidth = 0;
    qint64 canvasHeight = 0;
    std::map<QString, BubbleTheme> themes;

    // Largest "bubble.json" read: the file is a few kilobytes, and its parsed document takes
    // many times its text's size in memory.
    static constexpr qint64 maxFileBytes = 1 << 20;

    bool operator==(const BubbleManifest&) const = default;

    QJsonObject toJson() const;
    // Indented JSON text of toJson(), as the art generator writes it.
    QByteArray encoded() const;
    // Strict: every key is required; a missing key, a null or a wrong type fails, and so does
    // an "integer" that is not a whole number within 64 bits. Unknown keys are ignored. The
    // error describes the first fault. Does not validate.
    static std::expected<BubbleManifest, QString> fromJson(const QJsonObject& object);
    // fromJson over the bytes of the file; text that is not one JSON object fails too, and
    // bytes over maxFileBytes are refused unparsed.
    static std::expected<BubbleManifest, QString> decode(const QByteArray& bytes);
};

}  // namespace whiskerly
