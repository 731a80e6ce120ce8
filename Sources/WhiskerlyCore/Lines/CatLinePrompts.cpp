/*
 * Composes the English text given to a line writer, in two parts. instructions() describes the
 * cat's character and the style limits, and depends only on the names and the tone. prompt() joins
 * the task for one kind of line with sample lines that come from CatLinePools and are filled for
 * the same context. The thresholds for many pets and for a light day match those in
 * CatLinePools::lines, so the task and the samples ask for the same mood.
 */
#include "Lines/CatLinePrompts.h"

#include "Lines/CatLinePools.h"

#include <QStringList>
#include <algorithm>
#include <random>

namespace whiskerly {

namespace {

QString promptsCount(int count, const char* singular, const char* plural) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? singular : plural);
}

// Each phrase must read on from "Nudge the person to ", so it begins with a plain verb and has no
// full stop.
QString promptsAction(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("stand up for a moment");
    case ReminderKind::stretch: return QStringLiteral("do a little stretch");
    case ReminderKind::water: return QStringLiteral("take a sip of water");
    }
    // For a value that matches no case the result is empty, and the sentence in task() then simply
    // lacks an action.
    return {};
}

}  // namespace

QString CatLinePrompts::instructions(const QString& catName, LineTone tone, const QString& firstName) {
    // An empty name drops the whole "named" part, so the sentence still reads correctly.
    const QString persona = catName.isEmpty() ? QStringLiteral("a cozy cartoon cat")
                                              : QStringLiteral("a cozy cartoon cat named ") + catName;
    // Several rules here mirror checks in CatLineValidator::isAcceptable, such as those on dashes,
    // brackets, quotation marks and emojis, so change both together. The 70 characters asked for
    // leave some room below the validator's limit of 80.
    return QStringLiteral("You write one short line spoken by ") + persona +
           QStringLiteral(" who lives on the user's desktop and keeps them company. ") +
           QStringLiteral("Speak as the cat, in the first person, never about yourself by name. ") +
           QStringLiteral("Relaxed, a little sleepy, always there for them. Never bossy or guilt-tripping. ") +
           instruction(tone, firstName.trimmed()) + QStringLiteral(" ") +
           QStringLiteral(
               "Sound like a real friend talking, the way people text: casual everyday words, contractions, ") +
           QStringLiteral(
               "a short fragment is fine, a small hmm or oh now and then. Not like a poster, a greeting "
               "card or a quote: ") +
           QStringLiteral("no words like moments, cherish, journey, embrace, serene or wonderful. ") +
           QStringLiteral("Vary how lines start. ") +
           QStringLiteral(
               "One or two short sentences, under 70 characters, and shorter is better. Say one thing "
               "once: never repeat ") +
           QStringLiteral(
               "or restate a word or idea, never add filler like really nice, so nice or very much at the "
               "end. ") +
           QStringLiteral(
               "Plain spoken words only: no dashes, no asterisks, no brackets, no stage directions or "
               "captions. ") +
           QStringLiteral("No emojis, no quotation marks, no links. Never give health or medical advice or claims.");
}

QString CatLinePrompts::task(const CatLineKind& kind, const CatLineContext& context) {
    if (const auto reminder = kind.reminderKind()) {
        QString text = QStringLiteral("Nudge the person to ") + promptsAction(*reminder) + QStringLiteral(". It is ") +
                       toString(context.timeOfDay) + QStringLiteral(". ") + QStringLiteral("They have done this ") +
                       QString::number(context.countToday) + QStringLiteral(" times today.");
        if (context.lastWasSnoozedOrSkipped)
            text += QStringLiteral(" The last reminder was snoozed or skipped, so be extra gentle.");
        return text;
    }
    if (kind.isPet()) {
        QString text = QStringLiteral("The person just petted you. Say hi like a friend who's happy to see them");
        // Uses the constant that lines() uses, so from the third pet on both the request and its
        // examples are mock-annoyed.
        if (context.recentPets >= CatLinePools::manyPets)
            text += QStringLiteral("; they have petted you ") + QString::number(context.recentPets) +
                    QStringLiteral(" times in a few minutes, so be playfully mock-annoyed");
        return text + QStringLiteral(".");
    }
    // Without counts a default WrapUpCounts is used, so the code below needs no separate case for
    // that.
    const WrapUpCounts counts = context.wrapUp.value_or(WrapUpCounts{});
    QString text = counts.completed() < counts.missed
                       ? QStringLiteral(
                             "Gently encourage the person; today was light, so don't call it great, "
                             "amazing or well done. Say every break counts or tomorrow is a fresh start. "
                             "Today: ")
                       : QStringLiteral("Cheer the person on for today: ");
    // Focus is named only when there was some, and the number word further down must agree with
    // that. Counts of 1 focus session, 3 stand-ups, 2 stretches and 1 sip give four numbers;
    // without the focus session the text says three.
    if (counts.focus > 0) text += promptsCount(counts.focus, "focus session", "focus sessions") + QStringLiteral(", ");
    text += promptsCount(counts.stand, "stand-up", "stand-ups") + QStringLiteral(", ");
    text += promptsCount(counts.stretch, "stretch", "stretches") + QStringLiteral(", ");
    text += promptsCount(counts.water, "sip", "sips");
    text += QStringLiteral(" of water. Mention all ") +
            (counts.focus > 0 ? QStringLiteral("four") : QStringLiteral("three")) +
            QStringLiteral(" numbers exactly. ");
    text += QStringLiteral("Up to two short sentences, under 120 characters in total.");
    return text;
}

QString CatLinePrompts::examples(const CatLineKind& kind, const CatLineContext& context, int count) {
    auto pool = CatLinePools::lines(kind, context);
    // One generator per thread, seeded on that thread's first call, because a shared one would be
    // changed by several threads at once without a lock.
    static thread_local std::mt19937_64 shuffler{std::random_device{}()};
    std::shuffle(pool.begin(), pool.end(), shuffler);
    // Cutting after the shuffle gives a random choice that uses no pool entry twice. A negative
    // count becomes 0, and the minimum keeps resize from growing a short pool with empty strings.
    pool.resize(std::min(pool.size(), std::size_t(std::max(count, 0))));
    QStringList filled;
    // Filled with the same context, so the samples show real names and counts instead of marks.
    for (const auto& line : pool) filled << CatLinePools::fill(line, context);
    return QStringLiteral(" Lines like these, in your voice: ") + filled.join(QStringLiteral(" / ")) +
           QStringLiteral(". Write a new one that sounds like them; don't copy them.");
}

// The examples text begins with a space and each task ends in a full stop, so plain joining gives
// proper sentences.
QString CatLinePrompts::prompt(const CatLineKind& kind, const CatLineContext& context) {
    return task(kind, context) + examples(kind, context, 3);
}

}  // namespace whiskerly
