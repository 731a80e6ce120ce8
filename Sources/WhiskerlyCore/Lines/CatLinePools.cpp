/*
 * Holds the template lines for reminders, petting and the daily wrap-up, picks the pool that fits
 * a kind and context, and turns a template into text. The pools are function-local statics handed
 * out by reference, while lines() returns a copy that its caller may reorder. fill() carries the
 * text as a list of spans: the cat's name goes in first, then the counts, and each inserted piece
 * is marked verbatim so that later replacements skip it. The voice comes last and receives the
 * marks not handled here, such as {hey} and {, pal}.
 */
#include "Lines/CatLinePools.h"

namespace whiskerly {

namespace {

// Built once, on the first call; C++ makes the initialisation of a local static thread-safe, and
// the reference stays valid until the program ends. Since picks go by position, a line inserted in
// the middle shifts the index of the lines after it.
const std::vector<QString>& linePools_stand() {
    static const std::vector<QString> pool{
        QStringLiteral("Good time for a little stand-up{, pal}."),
        QStringLiteral("Let's get up for a sec. I'll stretch my legs too."),
        QStringLiteral("Quick stand with me?"),
        QStringLiteral("Your chair could use a break{, pal}."),
        QStringLiteral("Up for a moment? I'm cheering you on."),
        QStringLiteral("Stand for a bit, I'll be right here."),
        QStringLiteral("How about a short stand-up?"),
        QStringLiteral("Stand tall for a moment, like a curious cat."),
        QStringLiteral("I'm up on my paws. Join me?"),
        QStringLiteral("A tiny stand-up and I'll purr all day."),
        QStringLiteral("Up you go. Just a minute{, pal}."),
        QStringLiteral("Let's stand up for a minute together."),
    };
    return pool;
}

const std::vector<QString>& linePools_stretch() {
    static const std::vector<QString> pool{
        QStringLiteral("I just did a big stretch. Your turn{, pal}?"),
        QStringLiteral("Reach up high with me."),
        QStringLiteral("A little stretch would feel so good right now."),
        QStringLiteral("Long, lazy stretch? I'm in if you are."),
        QStringLiteral("Stretch like a cat, slow and happy."),
        QStringLiteral("Time to unfold a little{, pal}."),
        QStringLiteral("Shoulders up, shoulders down. Nice and easy."),
        QStringLiteral("I'm stretching my paws. Join in?"),
        QStringLiteral("Copy the cat? I'm mid-stretch."),
        QStringLiteral("Wiggle those arms with me."),
        QStringLiteral("Let's do a cozy stretch together."),
        QStringLiteral("A stretch right now would be purrfect."),
    };
    return pool;
}

// Like the stand and stretch pools, this one has no count marks, so a reminder template needs
// nothing from context.wrapUp.
const std::vector<QString>& linePools_water() {
    static const std::vector<QString> pool{
        QStringLiteral("I'm having a sip. You too{, pal}?"),
        QStringLiteral("Drink with me?"),
        QStringLiteral("A little water would hit the spot."),
        QStringLiteral("I slid a little water your way."),
        QStringLiteral("A glass of water sounds nice right now."),
        QStringLiteral("Sip, sip, hooray!"),
        QStringLiteral("Psst. Sip{, pal}."),
        QStringLiteral("Stay cozy and grab a sip."),
        QStringLiteral("How about a sip together?"),
        QStringLiteral("You look a little thirsty{, pal}."),
        QStringLiteral("A quick sip and I'm a happy cat."),
        QStringLiteral("I'm lapping up water. Your turn?"),
    };
    return pool;
}

// Shared by the tones, so the wording has to suit each of them; lines() adds the tone's own lines
// behind these.
const std::vector<QString>& linePools_petShared() {
    static const std::vector<QString> pool{
        QStringLiteral("{hey}, thanks for that one. I'll be here."),
        QStringLiteral("A good day, and a good way to stay healthy. I'll remind you."),
        QStringLiteral("{hey}, what's up? I'm right here."),
        QStringLiteral("Oh, that's a good one, thanks for that!"),
        QStringLiteral("{hey}, what are you busy with?"),
        QStringLiteral("Hmm, seems you're busy. I'm right here."),
        QStringLiteral("Oh, hey there. I'll remind you to be healthy with me from time to time."),
        QStringLiteral("I'll keep you company{, pal}. Let's do it!"),
        QStringLiteral("I'm right here, cozying."),
        QStringLiteral("Hey, what's up?"),
        QStringLiteral("Oh hi! I was just resting my eyes."),
        QStringLiteral("Mrrp. Still here, still cozy."),
        QStringLiteral("That's the spot, thank you{, pal}."),
        QStringLiteral("Heh, that tickles."),
        QStringLiteral("Oh, a visitor. Make yourself comfy."),
        QStringLiteral("Thanks, I needed that."),
        QStringLiteral("I'm keeping your desk warm."),
        QStringLiteral("Purr, okay, I'm awake now."),
        QStringLiteral("Don't forget to breathe a little{, pal}."),
    };
    return pool;
}

// Each template carries {stands}, {stretches} and {sips}. The noun arrives with the number, as in
// "4 sips", so a template must not add the noun itself.
const std::vector<QString>& linePools_wrapUp() {
    static const std::vector<QString> pool{
        QStringLiteral("I counted {stands}, {stretches} and {sips} today. Nice one{, pal}!"),
        QStringLiteral("{stands}, {stretches} and {sips} today. Proud of you."),
        QStringLiteral("{stands}, {stretches} and {sips}. Good day{, pal}!"),
        QStringLiteral("What a day: {stands}, {stretches} and {sips}. Rest well!"),
        QStringLiteral("I kept count: {stands}, {stretches} and {sips}. So proud!"),
        QStringLiteral("You did {stands}, {stretches} and {sips} today. Purr!"),
        QStringLiteral("Day done: {stands}, {stretches} and {sips}. Cozy night{, pal}."),
        QStringLiteral("{stands}, {stretches} and {sips}. I'll sleep well tonight."),
    };
    return pool;
}

// These templates have no {focus}, so they tell the three break counts alone, even on a day with a
// focus session.
const std::vector<QString>& linePools_wrapUpLight() {
    static const std::vector<QString> pool{
        QStringLiteral("Today was {stands}, {stretches} and {sips}. Every one counts{, pal}."),
        QStringLiteral("{stands}, {stretches} and {sips} today. Tomorrow's a fresh start."),
        QStringLiteral("A busy one, huh? {stands}, {stretches} and {sips}. I'll be here tomorrow."),
        QStringLiteral("{stands}, {stretches} and {sips}. We'll do a few more tomorrow{, pal}."),
    };
    return pool;
}

// lines() hands out this pool only when focus is at least 1, so a line chosen that way does not
// speak of "0 focus sessions".
const std::vector<QString>& linePools_wrapUpWithFocus() {
    static const std::vector<QString> pool{
        QStringLiteral("{focus}, {stands}, {stretches} and {sips} today. Proud of you{, pal}!"),
        QStringLiteral("{focus} plus {stands}, {stretches} and {sips}. What a balanced day!"),
        QStringLiteral("I counted {focus}, {stands}, {stretches} and {sips}. Rest well."),
    };
    return pool;
}

const QString linePoolsNameMark = QStringLiteral("{name}");

// Replaces `mark` in the searchable spans with `text`, left to right; inserted text is verbatim.
void linePoolsReplace(std::vector<LineVoice::Span>& spans, const QString& mark, const QString& text) {
    // Builds a new list instead of inserting into the one being walked. With "Hi {name}!" and
    // "Mo", at is 3: "Hi " stays searchable, "Mo" goes in as verbatim, from becomes 3 + 6 = 9, and
    // "!" follows after the loop. The mark must not be empty, because from would then stop
    // advancing and the loop would not end.
    std::vector<LineVoice::Span> out;
    for (auto& span : spans) {
        // Text inserted by an earlier pass is moved across unread, so a cat named "{sips}" keeps
        // that name when the counts are filled in.
        if (span.verbatim) {
            out.push_back(std::move(span));
            continue;
        }
        qsizetype from = 0;
        for (qsizetype at = span.text.indexOf(mark); at >= 0; at = span.text.indexOf(mark, from)) {
            // A mark at the very start, or right behind another mark, has no text before it, and
            // no empty span is added for it.
            if (at > from) out.push_back({span.text.mid(from, at - from), false});
            out.push_back({text, true});
            from = at + mark.size();
        }
        // Keeps what follows the last mark, or the whole text when the mark was not found.
        if (from < span.text.size()) out.push_back({span.text.mid(from), false});
    }
    spans = std::move(out);
}

// Only 1 takes the singular, so zero reads "0 sips".
QString linePoolsCount(int count, const char* singular, const char* plural) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? singular : plural);
}

}  // namespace

// Each case has its own static pool, so a tone's lines are built when that tone is first asked
// for.
const std::vector<QString>& CatLinePools::petOwn(LineTone tone) {
    switch (tone) {
    case LineTone::calm: {
        static const std::vector<QString> pool{QStringLiteral("Mm, hello."),
                                               QStringLiteral("Just resting here with you."),
                                               QStringLiteral("All quiet. I'm here.")};
        return pool;
    }
    case LineTone::friendly: {
        static const std::vector<QString> pool{QStringLiteral("Good to see you{, pal}."),
                                               QStringLiteral("Working hard or hardly working?"),
                                               QStringLiteral("I'm glad you stopped by.")};
        return pool;
    }
    case LineTone::buddy: {
        static const std::vector<QString> pool{QStringLiteral("Let's do it, bud!"),
                                               QStringLiteral("Working hard or hardly working, buddy?"),
                                               QStringLiteral("We got this, bud.")};
        return pool;
    }
    case LineTone::bestie: {
        static const std::vector<QString> pool{QStringLiteral("Aww, hi bestie!"),
                                               QStringLiteral("Yay, you came to say hi!"),
                                               QStringLiteral("You're the best, sweetie!")};
        return pool;
    }
    }
    // Reached when tone matches no case above. The second call lands in the calm case and returns
    // there, so the recursion is one level deep and calm is the fallback.
    return CatLinePools::petOwn(LineTone::calm);
}

// Unlike petOwn, these lines are used alone: lines() does not mix them with the shared pool, so
// the mock annoyance is not diluted by ordinary greetings.
const std::vector<QString>& CatLinePools::petMany(LineTone tone) {
    switch (tone) {
    case LineTone::calm: {
        static const std::vector<QString> pool{QStringLiteral("Mm, I'm awake now."),
                                               QStringLiteral("Alright, alright.")};
        return pool;
    }
    case LineTone::friendly: {
        static const std::vector<QString> pool{QStringLiteral("Okay okay, I'm awake!"),
                                               QStringLiteral("You really like this, huh?")};
        return pool;
    }
    case LineTone::buddy: {
        static const std::vector<QString> pool{QStringLiteral("Okay okay, I'm awake, bud!"),
                                               QStringLiteral("Alright buddy, one more and I'm charging you.")};
        return pool;
    }
    case LineTone::bestie: {
        static const std::vector<QString> pool{QStringLiteral("Hehe, okay bestie, I'm awake!"),
                                               QStringLiteral("Eep, you're spoiling me, cutie!")};
        return pool;
    }
    }
    // The same one-step fallback to calm as in petOwn.
    return CatLinePools::petMany(LineTone::calm);
}

const std::vector<QString>& CatLinePools::petShared() { return linePools_petShared(); }
const std::vector<QString>& CatLinePools::wrapUpLight() { return linePools_wrapUpLight(); }
const std::vector<QString>& CatLinePools::wrapUpWithFocus() { return linePools_wrapUpWithFocus(); }

// Returning by value matters: CatLinePrompts::examples shuffles and shortens the result, which
// would disturb the stored order if it were a reference to the static pool.
std::vector<QString> CatLinePools::lines(const CatLineKind& kind, const CatLineContext& context) {
    if (const auto reminder = kind.reminderKind()) {
        switch (*reminder) {
        case ReminderKind::stand: return linePools_stand();
        case ReminderKind::stretch: return linePools_stretch();
        case ReminderKind::water: return linePools_water();
        }
        // A reminder value that matches no case gives an empty pool, so a caller that picks by
        // position must check for that first.
        return {};
    }
    if (kind.isPet()) {
        if (context.recentPets >= manyPets) return petMany(context.tone);
        // This copy is needed, since appending through the reference would grow the shared static
        // on each call. With the shared lines first, they keep positions 0 to 18 in each tone and
        // the tone's three own lines take 19 to 21.
        auto pool = petShared();
        const auto& own = petOwn(context.tone);
        pool.insert(pool.end(), own.begin(), own.end());
        return pool;
    }
    // Strictly fewer, so 3 completed and 3 missed is not a light day. The test comes before the
    // focus one: 2 completed, 4 missed and 1 focus session still gives the light pool.
    if (context.wrapUp && context.wrapUp->completed() < context.wrapUp->missed) return wrapUpLight();
    if (context.wrapUp && context.wrapUp->focus >= 1) return wrapUpWithFocus();
    return linePools_wrapUp();
}

QString CatLinePools::fill(const QString& line, const CatLineContext& context) {
    return fill(line, context, LineVoice::systemRandom());
}

QString CatLinePools::fill(const QString& line, const CatLineContext& context, const LineVoice::Random& random) {
    // The whole template starts as one searchable span, and each replacement below splits it
    // further.
    std::vector<LineVoice::Span> spans{{line, false}};
    if (!context.catName.isEmpty()) {
        linePoolsReplace(spans, linePoolsNameMark, context.catName);
    } else {
        // The start is handled before the general replacement, which would put a lower-case "your
        // cat" there. "{name} naps near {name}." first becomes a verbatim "Your cat" plus the
        // searchable rest, and the next step turns the second mark into "your cat".
        if (line.startsWith(linePoolsNameMark))
            spans = {{QStringLiteral("Your cat"), true}, {line.mid(linePoolsNameMark.size()), false}};
        linePoolsReplace(spans, linePoolsNameMark, QStringLiteral("your cat"));
    }
    // The four marks are tried on any line, whichever pool it came from; one that does not occur
    // leaves the text unchanged.
    if (const auto& counts = context.wrapUp) {
        linePoolsReplace(spans, QStringLiteral("{stands}"), linePoolsCount(counts->stand, "stand-up", "stand-ups"));
        linePoolsReplace(spans, QStringLiteral("{stretches}"), linePoolsCount(counts->stretch, "stretch", "stretches"));
        linePoolsReplace(spans, QStringLiteral("{sips}"), linePoolsCount(counts->water, "sip", "sips"));
        linePoolsReplace(spans, QStringLiteral("{focus}"),
                         linePoolsCount(counts->focus, "focus session", "focus sessions"));
    }
    // The voice runs last so that it meets the name and counts already marked verbatim. The spans
    // are moved into it and must not be used afterwards.
    return context.voice().apply(std::move(spans), random);
}

}  // namespace whiskerly
