/*
 * Turns a validation fault into one line of text for the log, taking the payload from the field
 * that the fault's case uses.
 */
#include "Bubbles/BubbleManifestError.h"

namespace whiskerly {

namespace {

QString bubbleErrorCaseName(BubbleManifestError::Kind kind) {
    using Kind = BubbleManifestError::Kind;
    // No default label, so a compiler that warns about unhandled enumerators can point here when a
    // Kind is added.
    switch (kind) {
    case Kind::unsupportedSchema: return QStringLiteral("unsupportedSchema");
    case Kind::missingTheme: return QStringLiteral("missingTheme");
    case Kind::emptyClip: return QStringLiteral("emptyClip");
    case Kind::badFPS: return QStringLiteral("badFPS");
    case Kind::unsafeFrame: return QStringLiteral("unsafeFrame");
    case Kind::rectOutOfBounds: return QStringLiteral("rectOutOfBounds");
    case Kind::textOverlapsButton: return QStringLiteral("textOverlapsButton");
    case Kind::missingFrame: return QStringLiteral("missingFrame");
    case Kind::wrongFrameSize: return QStringLiteral("wrongFrameSize");
    case Kind::canvasTooLarge: return QStringLiteral("canvasTooLarge");
    case Kind::tooManyFrames: return QStringLiteral("tooManyFrames");
    }
    // Only a value outside the enumerators gets here; its case name is then empty.
    return {};
}

}  // namespace

QString BubbleManifestError::describe() const {
    // This case goes first because its payload is the number, and its name is empty.
    if (kind == Kind::unsupportedSchema) return QStringLiteral("unsupportedSchema(%1)").arg(schemaVersion);
    // Both values go in through one arg() call, so a "%1" inside a name is printed as it stands.
    return QStringLiteral("%1(\"%2\")").arg(bubbleErrorCaseName(kind), name);
}

}  // namespace whiskerly
