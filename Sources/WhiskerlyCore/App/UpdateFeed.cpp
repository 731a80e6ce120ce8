/*
 * Opens the signed envelope, then checks the payload's shape, format, version and page in that
 * order, returning the first failure. The version helpers serve twice: `verify` uses `parse` as a
 * gate, and `isNewerThan` uses `compare` to order the announced version against another.
 */
#include "App/UpdateFeed.h"

#include "Platform/SignedEnvelope.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace whiskerly {

QString toString(UpdateFeedError error) {
    switch (error) {
    case UpdateFeedError::malformed: return QStringLiteral("malformed");
    case UpdateFeedError::badSignature: return QStringLiteral("badSignature");
    case UpdateFeedError::unsupportedFormat: return QStringLiteral("unsupportedFormat");
    case UpdateFeedError::badVersion: return QStringLiteral("badVersion");
    case UpdateFeedError::unsafePage: return QStringLiteral("unsafePage");
    }
    return QStringLiteral("malformed");
}

namespace UpdateVersions {

std::optional<std::vector<quint64>> parse(const QString& version) {
    if (version.isEmpty()) return std::nullopt;
    std::vector<quint64> parts;
    for (const QString& part : version.split(QLatin1Char('.'))) {
        // `split` keeps empty parts, so "1..2" and "1." are refused here. The limit of nine digits
        // caps a part at 999999999, which the conversion below cannot overflow.
        if (part.isEmpty() || part.size() > 9) return std::nullopt;
        // Compares with ASCII digits, so signs, spaces and the digits of other scripts are
        // refused.
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        parts.push_back(part.toULongLong());
    }
    return parts;
}

std::optional<int> compare(const QString& a, const QString& b) {
    const auto left = parse(a);
    const auto right = parse(b);
    if (!left || !right) return std::nullopt;
    const size_t count = std::max(left->size(), right->size());
    for (size_t i = 0; i < count; ++i) {
        // Padding with 0 makes "1.4" equal to "1.4.0". Parts compare as numbers, so "1.10" comes
        // after "1.9".
        const quint64 l = i < left->size() ? (*left)[i] : 0;
        const quint64 r = i < right->size() ? (*right)[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

}  // namespace UpdateVersions

std::expected<UpdateFeed, UpdateFeedError> UpdateFeed::verify(const QByteArray& envelope, const QByteArray& publicKey,
                                                              const UpdateConfiguration& configuration) {
    // A bad signature keeps its own error; whatever else stops the envelope from opening is
    // reported as malformed.
    const auto payload = SignedEnvelope::open(envelope, publicKey);
    if (!payload)
        return std::unexpected(payload.error() == EnvelopeError::badSignature ? UpdateFeedError::badSignature
                                                                               : UpdateFeedError::malformed);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(UpdateFeedError::malformed);
    const QJsonObject object = document.object();
    const QJsonValue format = object.value(QStringLiteral("format"));
    const QJsonValue version = object.value(QStringLiteral("version"));
    const QJsonValue page = object.value(QStringLiteral("page"));
    if (!format.isDouble() || !version.isString() || !page.isString()) return std::unexpected(UpdateFeedError::malformed);
    // Compared as doubles so that 1.5 is refused, not truncated to 1.
    if (format.toDouble() != double(supportedFormat)) return std::unexpected(UpdateFeedError::unsupportedFormat);
    if (!UpdateVersions::parse(version.toString())) return std::unexpected(UpdateFeedError::badVersion);
    const QUrl pageURL(page.toString(), QUrl::StrictMode);
    if (!configuration.acceptsAddress(pageURL)) return std::unexpected(UpdateFeedError::unsafePage);
    return UpdateFeed{version.toString(), pageURL};
}

bool UpdateFeed::isNewerThan(const QString& current) const {
    const auto order = UpdateVersions::compare(version, current);
    // No order means false, so a `current` that does not parse never makes an update look newer.
    return order && *order > 0;
}

}  // namespace whiskerly
