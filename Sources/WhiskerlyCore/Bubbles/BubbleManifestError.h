#pragma once

#include <QString>
#include <QtGlobal>

namespace whiskerly {

// The first fault the bubble art validator met. Build with the named constructors; two errors
// are equal when case and payload are.
struct BubbleManifestError {
    enum class Kind {
        unsupportedSchema,
        missingTheme,
        emptyClip,
        badFPS,
        unsafeFrame,
        rectOutOfBounds,
        textOverlapsButton,
        missingFrame,
        wrongFrameSize,
        canvasTooLarge,
        tooManyFrames,
    };

    Kind kind = Kind::missingTheme;
    qint64 schemaVersion = 0;  // unsupportedSchema: the version found
    QString name;              // every other case: a theme, a clip, rect or canvas key, or a frame path

    static BubbleManifestError unsupportedSchema(qint64 found) { return {Kind::unsupportedSchema, found, {}}; }
    static BubbleManifestError missingTheme(const QString& theme) { return {Kind::missingTheme, 0, theme}; }
    static BubbleManifestError emptyClip(const QString& clipKey) { return {Kind::emptyClip, 0, clipKey}; }
    static BubbleManifestError badFPS(const QString& clipKey) { return {Kind::badFPS, 0, clipKey}; }
    static BubbleManifestError unsafeFrame(const QString& key) { return {Kind::unsafeFrame, 0, key}; }
    static BubbleManifestError rectOutOfBounds(const QString& rectKey) { return {Kind::rectOutOfBounds, 0, rectKey}; }
    static BubbleManifestError textOverlapsButton(const QString& theme) { return {Kind::textOverlapsButton, 0, theme}; }
    static BubbleManifestError missingFrame(const QString& path) { return {Kind::missingFrame, 0, path}; }
    static BubbleManifestError wrongFrameSize(const QString& path) { return {Kind::wrongFrameSize, 0, path}; }
    static BubbleManifestError canvasTooLarge(const QString& key) { return {Kind::canvasTooLarge, 0, key}; }
    static BubbleManifestError tooManyFrames(const QString& clipKey) { return {Kind::tooManyFrames, 0, clipKey}; }

    // The case name and its payload for the log, a text payload in double quotes:
    // missingFrame("dark/idle_000.png"), unsupportedSchema(2).
    QString describe() const;

    bool operator==(const BubbleManifestError&) const = default;
};

}  // namespace whiskerly
