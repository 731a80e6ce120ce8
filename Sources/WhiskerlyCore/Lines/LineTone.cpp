/*
 * Turns a tone into its stored name, its display name, the sentence for the line writer and a
 * voiced preview. Parsing runs the stored names backwards, so `toString` is the one place that
 * defines them. The preview goes through `LineVoice`, which keeps it in step with the wording of
 * real lines. An empty string comes back only for a value outside the four tones.
 */
#include "Lines/LineTone.h"

#include "Lines/LineVoice.h"

namespace whiskerly {

QString toString(LineTone tone) {
    switch (tone) {
    case LineTone::calm: return QStringLiteral("calm");
    case LineTone::friendly: return QStringLiteral("friendly");
    case LineTone::buddy: return QStringLiteral("buddy");
    case LineTone::bestie: return QStringLiteral("bestie");
    }
    return {};
}

// The match is exact and case-sensitive: "buddy" gives a tone, while the display name "Buddy"
// gives nullopt.
std::optional<LineTone> lineToneFromString(const QString& text) {
    for (auto tone : LineTones::allCases)
        if (toString(tone) == text) return tone;
    return std::nullopt;
}

QString displayName(LineTone tone) {
    switch (tone) {
    case LineTone::calm: return QStringLiteral("Calm");
    case LineTone::friendly: return QStringLiteral("Friendly");
    case LineTone::buddy: return QStringLiteral("Buddy");
    case LineTone::bestie: return QStringLiteral("Bestie");
    }
    return {};
}

QString instruction(LineTone tone, const QString& firstName) {
    switch (tone) {
    case LineTone::calm:
        return QStringLiteral("Gentle and easygoing, like a sleepy friend chatting. Don't call the person anything.");
    case LineTone::friendly:
        // Without this branch an empty first name would leave a gap before the semicolon.
        if (firstName.isEmpty())
            return QStringLiteral("Warm and friendly. Now and then call the person friend; otherwise no nickname.");
        return QStringLiteral("Warm and friendly. Now and then call the person by their first name, ") + firstName +
               QStringLiteral("; otherwise no nickname.");
    case LineTone::buddy:
        return QStringLiteral("Easygoing and laid-back. Sometimes call the person bud or buddy, not every time.");
    case LineTone::bestie:
        return QStringLiteral(
            "Sweet and bubbly. Sometimes call the person bestie, sweetie or cutie, and use soft words like aww and yay.");
    }
    return {};
}

QString sample(LineTone tone, const QString& firstName) {
    LineVoice voice(tone, firstName);
    // The friendly tone would otherwise use the name in about one draw in three, and the preview
    // would change between calls.
    voice.alwaysName = true;
    return voice.apply(QStringLiteral("{hey}, what's up? I'm right here."));
}

}  // namespace whiskerly
