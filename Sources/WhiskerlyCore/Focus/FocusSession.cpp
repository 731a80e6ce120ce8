/*
 * Converts a session to and from a JSON object through one shared set of keys. Reading is strict:
 * the fields are taken in order and the first one that fails ends the read with its own error, so
 * a partly filled session is not returned.
 */
#include "Focus/FocusSession.h"

namespace whiskerly {

namespace {
// These strings are the stored format: after a change to one of them, records written earlier
// would fail in fromJson.
const QString kId = QStringLiteral("id");
const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");
const QString kPlannedMinutes = QStringLiteral("plannedMinutes");
const QString kFocusedSeconds = QStringLiteral("focusedSeconds");
const QString kCompleted = QStringLiteral("completed");
}  // namespace

QJsonObject FocusSession::toJson() const {
    QJsonObject object;
    object.insert(kId, Json::encode(id));
    object.insert(kStart, Json::encode(start));
    object.insert(kEnd, Json::encode(end));
    object.insert(kPlannedMinutes, plannedMinutes);
    object.insert(kFocusedSeconds, focusedSeconds);
    object.insert(kCompleted, completed);
    return object;
}

std::expected<FocusSession, JsonError> FocusSession::fromJson(const QJsonObject& object) {
    auto id = Json::required<QUuid>(object, kId);
    if (!id) return std::unexpected(id.error());
    auto start = Json::required<Date>(object, kStart);
    if (!start) return std::unexpected(start.error());
    auto end = Json::required<Date>(object, kEnd);
    if (!end) return std::unexpected(end.error());
    auto planned = Json::required<int>(object, kPlannedMinutes);
    if (!planned) return std::unexpected(planned.error());
    auto focused = Json::required<double>(object, kFocusedSeconds);
    if (!focused) return std::unexpected(focused.error());
    auto completed = Json::required<bool>(object, kCompleted);
    if (!completed) return std::unexpected(completed.error());
    // The initialiser is positional, so its order must match the field declarations. Each result
    // was checked above, which makes the dereferences valid.
    return FocusSession{*id, *start, *end, *planned, *focused, *completed};
}

}  // namespace whiskerly
