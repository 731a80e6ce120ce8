/*
 * Builds the greeting and the cheering line from fixed English texts. `encouragement` ties the
 * pieces together: it settles on one of three families, takes that family's base pool, appends the
 * pool for the hour's `dayPart` when an hour is given, and lets the seed pick an index. The pools
 * are function-local statics that are only read once built, so no call affects another.
 */
#include "Today/TodayStatus.h"

namespace whiskerly::TodayStatus {

namespace {

// Decodes the literals as UTF-8, so a line may hold non-ASCII characters.
std::vector<QString> lines(std::initializer_list<const char*> texts) {
    std::vector<QString> result;
    result.reserve(texts.size());
    for (const char* text : texts) result.push_back(QString::fromUtf8(text));
    return result;
}

}  // namespace

DayPart dayPart(int hour) {
    if (hour >= 5 && hour <= 11) return DayPart::morning;
    if (hour >= 12 && hour <= 17) return DayPart::afternoon;
    if (hour >= 18 && hour <= 21) return DayPart::evening;
    return DayPart::night;
}

// Evening and night share one wording here, unlike in `dayPart`: hours 21 and 2 both give "Good
// evening". A missing or empty name drops the comma too, so hour 9 alone gives "Good morning!".
QString greeting(int hour, const std::optional<QString>& firstName) {
    QString text;
    if (hour >= 5 && hour <= 11)
        text = QStringLiteral("Good morning");
    else if (hour >= 12 && hour <= 17)
        text = QStringLiteral("Good afternoon");
    else
        text = QStringLiteral("Good evening");
    if (firstName && !firstName->isEmpty()) text += QStringLiteral(", ") + *firstName;
    return text + QLatin1Char('!');
}

// Doubling the count avoids an integer division that would round the half down: with 5 expected, 2
// done gives 4 >= 5, false, though 5 / 2 = 2 would have let it pass; 3 done gives 6 >= 5, true.
// The first test keeps 0 of 0 from counting as great.
bool isDoingGreat(qint64 doneSoFar, qint64 expectedSoFar) {
    return expectedSoFar >= 1 && 2 * doneSoFar >= expectedSoFar;
}

// Built on the first call, which C++ makes thread-safe, and kept until the program ends, so
// callers may hold on to the reference.
const std::vector<QString>& doingGreatLines() {
    static const auto pool = lines({
        "You're doing great. Your back says thanks.",
        "Look at you go! Your body says thank you.",
        "Purr-fect pace today. Keep it rolling!",
        "Standing, stretching, sipping: you're nailing it!",
        "Your buddy is proud of you today.",
        "Great rhythm! Keep those little breaks coming.",
    });
    return pool;
}

const std::vector<QString>& keepGoingLines() {
    static const auto pool = lines({
        "Every small break counts.",
        "A quick stretch is a great place to start.",
        "Small steps, happy body. Let's take one now.",
        "Your buddy saved you a spot for a break.",
        "A sip of water is a win, too.",
        "No rush. One little break at a time.",
    });
    return pool;
}

const std::vector<QString>& restLines() {
    static const auto pool = lines({
        "Rest up. Your buddy will be here tomorrow.",
        "Off the clock. Enjoy your evening!",
        "Time to relax. You've earned it.",
        "Cozy time. See you next workday.",
    });
    return pool;
}

const std::vector<QString>& doingGreatLines(DayPart part) {
    static const auto morning = lines({
        "What a bright start! Your morning self is on it.",
        "Morning breaks done right. Coffee would be proud.",
        "You woke up and chose healthy. Love that.",
        "Fresh morning, fresh stretches. You're glowing!",
        "Early wins stack up. Keep the morning going!",
    });
    static const auto afternoon = lines({
        "Halfway through and still going strong!",
        "No afternoon slump here. Nicely done!",
        "Your afternoon rhythm is purr-fect.",
        "Lunch, breaks and focus. You're balancing it all.",
        "Steady afternoon. Your buddy is impressed.",
    });
    static const auto late = lines({
        "Finishing strong! What a healthy day.",
        "Look at that day you had. Proud of you!",
        "Still taking breaks this late? You're a star.",
        "A strong finish. Wrap up when you're ready.",
        "You took good care of yourself today.",
    });
    // Evening and night both leave the switch and share `late`. With no default label, a compiler
    // can warn about a DayPart added later but not handled here.
    switch (part) {
    case DayPart::morning: return morning;
    case DayPart::afternoon: return afternoon;
    case DayPart::evening:
    case DayPart::night: break;
    }
    return late;
}

const std::vector<QString>& keepGoingLines(DayPart part) {
    static const auto morning = lines({
        "Good morning! A stretch is a nice way to wake up.",
        "Start the day with a sip of water.",
        "Morning shoulders are tight. Give them a roll.",
        "One small break now sets up the whole day.",
        "Your buddy is up and ready. Are you?",
    });
    static const auto afternoon = lines({
        "Afternoon dip? A quick stand helps a lot.",
        "Time for a sip. Afternoons get thirsty.",
        "Stretch out that lunch sit. You'll feel lighter.",
        "Still plenty of day left for little breaks.",
        "Eyes off the screen for a moment. Ahh.",
    });
    static const auto late = lines({
        "Long day? One gentle stretch goes a long way.",
        "Almost there. A sip of water before you wrap up.",
        "Stand up, roll your neck, then finish strong.",
        "Late work counts too. Take a tiny break.",
        "Your buddy is getting sleepy. Stretch with them?",
    });
    switch (part) {
    case DayPart::morning: return morning;
    case DayPart::afternoon: return afternoon;
    case DayPart::evening:
    case DayPart::night: break;
    }
    return late;
}

const std::vector<QString>& restLines(DayPart part) {
    static const auto morning = lines({
        "No work this morning. Slow coffee, soft blanket.",
        "A lazy morning is a good morning.",
        "Sleep in, stretch out. Your buddy approves.",
        "Morning off! Go do something that makes you smile.",
    });
    static const auto afternoon = lines({
        "A free afternoon. Nap like a cat.",
        "Off the clock. Sunshine and snacks, maybe?",
        "Go outside, wander a little. You've earned it.",
        "Afternoon off. Your buddy is sunbathing too.",
    });
    static const auto evening = lines({
        "Off the clock. Enjoy your evening!",
        "Dinner, a show, and a cozy blanket.",
        "Evening is for you. Leave work for tomorrow.",
        "Lights low, feet up. Purr.",
    });
    static const auto night = lines({
        "It's late. Your buddy is already curled up.",
        "Screens off soon? Good sleep makes good days.",
        "Sweet dreams when you're ready.",
        "Night night. Tomorrow will be a good one.",
    });
    // Evening has a pool of its own here, so among the four parts only night reaches the last
    // return.
    switch (part) {
    case DayPart::morning: return morning;
    case DayPart::afternoon: return afternoon;
    case DayPart::evening: return evening;
    case DayPart::night: break;
    }
    return night;
}

QString encouragement(bool doingGreat, bool working, std::optional<int> hour, qint64 seed, const QString& catName) {
    enum class Family { doingGreat, keepGoing, rest };
    // `working` is tested first, so off hours give a rest line even when `doingGreat` is true.
    const Family family = !working ? Family::rest : doingGreat ? Family::doingGreat : Family::keepGoing;

    // A copy, because the insert below must not grow the shared static pool.
    std::vector<QString> pool;
    switch (family) {
    case Family::doingGreat: pool = doingGreatLines(); break;
    case Family::keepGoing: pool = keepGoingLines(); break;
    case Family::rest: pool = restLines(); break;
    }
    if (hour) {
        const DayPart part = dayPart(*hour);
        const auto& extra = family == Family::doingGreat ? doingGreatLines(part)
                            : family == Family::keepGoing ? keepGoingLines(part)
                                                          : restLines(part);
        // Appending keeps the base lines at their indices, so seed 0 gives the same line with or
        // without an hour.
        pool.insert(pool.end(), extra.begin(), extra.end());
    }

    // Every base pool has lines, so n is never 0 and the remainder is defined.
    const auto n = qint64(pool.size());
    // C++ remainders take the sign of the dividend, so adding n brings a negative one into range.
    // With 6 base and 5 morning lines n is 11: seed -1 leaves -1, then 10, the last line; seed 13
    // leaves 2, then 13, then 2.
    const auto index = ((seed % n) + n) % n;
    QString line = pool[size_t(index)];
    // The match is case-sensitive, so new lines need the capital Y to get the name.
    if (!catName.isEmpty()) line.replace(QStringLiteral("Your buddy"), catName, Qt::CaseSensitive);
    return line;
}

}  // namespace whiskerly::TodayStatus
