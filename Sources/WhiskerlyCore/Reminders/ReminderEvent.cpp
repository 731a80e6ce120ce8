/*
 * Converts reminder events and their enums to and from the text kept in the history. An event can
 * be written in two ways, as a QJsonObject or straight into a byte buffer, and both use the same
 * field names, which fromJson reads back. The enum names are part of the stored format: parsing
 * compares against toString, so renaming one makes older events fail to decode.
 */
#include "Reminders/ReminderEvent.h"

#include <QLocale>

namespace whiskerly {

QString toString(ReminderAction action) {
    switch (action) {
    case ReminderAction::presented: return QStringLiteral("presented");
    case ReminderAction::snoozed: return QStringLiteral("snoozed");
    case ReminderAction::completed: return QStringLiteral("completed");
    case ReminderAction::skipped: return QStringLiteral("skipped");
    case ReminderAction::missed: return QStringLiteral("missed");
    case ReminderAction::interrupted: return QStringLiteral("interrupted");
    }
    return {};
}

std::optional<ReminderAction> reminderActionFromString(const QString& text) {
    for (auto action : ReminderActions::allCases)
        if (toString(action) == text) return action;
    return std::nullopt;
}

// Tells which actions end an occurrence. The history store accepts one such event per occurrence,
// so a snooze must give false: the same occurrence can still be completed or skipped later.
bool isResolution(ReminderAction action) {
    switch (action) {
    case ReminderAction::presented:
    case ReminderAction::snoozed: return false;
    case ReminderAction::completed:
    case ReminderAction::skipped:
    case ReminderAction::missed:
    case ReminderAction::interrupted: return true;
    }
    return false;
}

QString toString(ReminderEventSource source) {
    switch (source) {
    case ReminderEventSource::bubble: return QStringLiteral("bubble");
    case ReminderEventSource::menu: return QStringLiteral("menu");
    case ReminderEventSource::system: return QStringLiteral("system");
    case ReminderEventSource::notification: return QStringLiteral("notification");
    }
    return {};
}

std::optional<ReminderEventSource> reminderEventSourceFromString(const QString& text) {
    for (auto source : ReminderEventSources::allCases)
        if (toString(source) == text) return source;
    return std::nullopt;
}

namespace {

// These keys serve toJson and fromJson, while appendJson spells the same names as literals; a
// change has to be made in both places.
const QString eventIDKey = QStringLiteral("eventID");
const QString occurrenceIDKey = QStringLiteral("occurrenceID");
const QString kindKey = QStringLiteral("kind");
const QString timestampKey = QStringLiteral("timestampUTC");
const QString actionKey = QStringLiteral("action");
const QString sourceKey = QStringLiteral("source");

// The same text the JSON writer gives a number: integral values without a fraction, others in
// the shortest form that reads back as the same double.
void appendNumber(QByteArray& out, double value) {
    // This is 2 to the power of 53. Below it a whole double converts to qint64 exactly; the limit
    // also keeps the cast in range.
    constexpr double maxSafeInteger = 9007199254740992.0;
    // 5.0 is written as 5, while 5.25 takes the other branch and stays 5.25.
    if (std::trunc(value) == value && std::fabs(value) < maxSafeInteger)
        out += QByteArray::number(qint64(value));
    else
        out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// Upper-case 8-4-4-4-12 form, written straight from the id's bytes.
void appendUuid(QByteArray& out, const char* key, const QUuid& id) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // The RFC 4122 bytes come in the same order as the digits of the text form, so no field needs
    // its bytes swapped.
    const QByteArray bytes = id.toRfc4122();
    // 16 bytes give 32 digits, and four dashes make 36. There is no terminating zero, so the
    // append below passes the length.
    char text[36];
    int at = 0;
    for (int i = 0; i < 16; ++i) {
        // The dashes fall before bytes 4, 6, 8 and 10, which yields the groups of 8, 4, 4, 4 and
        // 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) text[at++] = '-';
        // The high half comes first: byte 0xAF becomes "AF". Without the cast to uchar, a char
        // that is signed could give a negative index.
        text[at++] = digits[uchar(bytes[i]) >> 4];
        text[at++] = digits[uchar(bytes[i]) & 0xF];
    }
    out += '"';
    out += key;
    out += "\":\"";
    out.append(text, 36);
    out += '"';
}

void appendText(QByteArray& out, const char* key, const QString& value) {
    // Keys and values are UUIDs and fixed names: nothing needs escaping.
    out += '"';
    out += key;
    out += "\":\"";
    // The names are plain ASCII, so Latin-1 gives the same bytes as UTF-8; a name outside ASCII
    // would break the JSON.
    out += value.toLatin1();
    out += '"';
}

}  // namespace

QJsonObject ReminderEvent::toJson() const {
    QJsonObject object;
    object.insert(eventIDKey, Json::encode(eventID));
    object.insert(occurrenceIDKey, Json::encode(occurrenceID));
    // The qualified name is needed because the member toJson hides the free function of the same
    // name.
    object.insert(kindKey, whiskerly::toJson(kind));
    object.insert(timestampKey, Json::encode(timestampUTC));
    object.insert(actionKey, toString(action));
    object.insert(sourceKey, toString(source));
    return object;
}

// Writes the object without building a JSON document, which matters because each save encodes the
// whole history. The commas are placed by hand, so a new field needs its own.
void ReminderEvent::appendJson(QByteArray& out) const {
    out += '{';
    appendUuid(out, "eventID", eventID);
    out += ',';
    appendUuid(out, "occurrenceID", occurrenceID);
    out += ',';
    appendText(out, "kind", toString(kind));
    out += ",\"timestampUTC\":";
    appendNumber(out, timestampUTC.secondsSinceReferenceDate);
    out += ',';
    appendText(out, "action", toString(action));
    out += ',';
    appendText(out, "source", toString(source));
    out += '}';
}

// Every field is required, and the first one that is missing or invalid decides the error
// returned. Keys not asked for here are ignored. No partly filled event gets out, since the result
// is built only after all six reads succeed.
std::expected<ReminderEvent, JsonError> ReminderEvent::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    auto eventID = Json::required<QUuid>(object, eventIDKey);
    if (!eventID) return std::unexpected(eventID.error());
    auto occurrenceID = Json::required<QUuid>(object, occurrenceIDKey);
    if (!occurrenceID) return std::unexpected(occurrenceID.error());
    auto kind = Json::required<ReminderKind>(object, kindKey);
    if (!kind) return std::unexpected(kind.error());
    auto timestamp = Json::required<Date>(object, timestampKey);
    if (!timestamp) return std::unexpected(timestamp.error());
    auto action = Json::required<ReminderAction>(object, actionKey);
    if (!action) return std::unexpected(action.error());
    auto source = Json::required<ReminderEventSource>(object, sourceKey);
    if (!source) return std::unexpected(source.error());
    // The values are matched by position, so this order must follow the order in which the struct
    // declares its members.
    return ReminderEvent{*eventID, *occurrenceID, *kind, *timestamp, *action, *source};
}

}  // namespace whiskerly
