/*
 * Rewrites a line as a list of spans, one pass per placeholder, and then joins them. Each pass
 * splits the searchable spans around its mark and inserts the tone's words as verbatim spans, so a
 * first name that itself holds "{hey}" or "{, pal}" stays as typed. The greeting and tail helpers
 * take their random draws through the function passed in, so a fixed sequence of draws gives a
 * fixed line.
 */
#include "Lines/LineVoice.h"

#include "Platform/RandomSource.h"

#include <algorithm>
#include <array>

namespace whiskerly {

namespace {

const QString lineVoiceHeyMark = QStringLiteral("{hey}");
const QString lineVoicePalMark = QStringLiteral("{, pal}");

QString lineVoiceNameOrFriend(const LineVoice& voice) {
    return voice.firstName.isEmpty() ? QStringLiteral("friend") : voice.firstName;
}

// r × n truncated, held inside 0 ..< n.
int lineVoicePick(double r, int n) { return std::clamp(int(r * n), 0, n - 1); }

QString lineVoiceGreeting(const LineVoice& voice, const LineVoice::Random& random) {
    switch (voice.tone) {
    case LineTone::calm: return QStringLiteral("Hi there");
    case LineTone::friendly:
        if (voice.alwaysName) return QStringLiteral("Hey ") + lineVoiceNameOrFriend(voice);
        // A draw of 0.2 uses the name or "friend", while 0.5 gives the plain greeting.
        return random() < 1.0 / 3.0 ? QStringLiteral("Hey ") + lineVoiceNameOrFriend(voice)
                                    : QStringLiteral("Hey there");
    case LineTone::buddy:
        return lineVoicePick(random(), 2) == 0 ? QStringLiteral("Hey bud") : QStringLiteral("Hey buddy");
    case LineTone::bestie:
        return lineVoicePick(random(), 2) == 0 ? QStringLiteral("Hey bestie") : QStringLiteral("Hi cutie");
    }
    return {};
}

QString lineVoiceTail(const LineVoice& voice, const LineVoice::Random& random) {
    switch (voice.tone) {
    case LineTone::calm: return {};
    case LineTone::friendly:
        if (voice.alwaysName) return QStringLiteral(", ") + lineVoiceNameOrFriend(voice);
        return random() < 1.0 / 3.0 ? QStringLiteral(", ") + lineVoiceNameOrFriend(voice) : QString();
    case LineTone::buddy: return lineVoicePick(random(), 2) == 0 ? QStringLiteral(", bud") : QStringLiteral(", buddy");
    case LineTone::bestie: {
        static const std::array<const char*, 3> tails{", bestie", ", sweetie", ", cutie"};
        // A draw of 0.7 gives 0.7 × 3 = 2.1, cut to index 2, ", cutie".
        return QString::fromLatin1(tails[std::size_t(lineVoicePick(random(), 3))]);
    }
    }
    return {};
}

// Replaces every `mark` in the searchable spans, left to right; what is inserted becomes a
// verbatim span, so neither this pass nor a later one looks inside it.
void lineVoicePass(std::vector<LineVoice::Span>& spans, const QString& mark,
                   const std::function<QString()>& replacement) {
    std::vector<LineVoice::Span> out;
    out.reserve(spans.size());
    for (auto& span : spans) {
        if (span.verbatim) {
            out.push_back(std::move(span));
            continue;
        }
        qsizetype from = 0;
        for (qsizetype at = span.text.indexOf(mark); at >= 0; at = span.text.indexOf(mark, from)) {
            // Text before the mark stays searchable, since it may still hold the other
            // placeholder. A mark at the very start, or right after another one, adds no empty
            // span.
            if (at > from) out.push_back({span.text.mid(from, at - from), false});
            out.push_back({replacement(), true});
            // The search goes on behind the mark in the original text, so the inserted words can't
            // shift the positions.
            from = at + mark.size();
        }
        if (from < span.text.size()) out.push_back({span.text.mid(from), false});
    }
    spans = std::move(out);
}

}  // namespace

LineVoice::Random LineVoice::systemRandom() {
    return [] {
        SystemRandomSource source;
        return source.nextDouble();
    };
}

QString LineVoice::apply(const QString& line, const Random& random) const {
    // Saves building spans for a line that holds neither mark.
    if (!line.contains(lineVoiceHeyMark) && !line.contains(lineVoicePalMark)) return line;
    return apply(std::vector<Span>{{line, false}}, random);
}

QString LineVoice::apply(std::vector<Span> spans, const Random& random) const {
    // This order also fixes which draw goes where: with the buddy tone, "{, pal} {hey}" spends the
    // first draw on the greeting although the tail stands before it.
    lineVoicePass(spans, lineVoiceHeyMark, [&] { return lineVoiceGreeting(*this, random); });
    lineVoicePass(spans, lineVoicePalMark, [&] { return lineVoiceTail(*this, random); });
    QString result;
    for (const auto& span : spans) result += span.text;
    return result;
}

}  // namespace whiskerly
