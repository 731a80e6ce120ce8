#pragma once

#include "App/UpdateConfiguration.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <expected>
#include <optional>
#include <vector>

namespace whiskerly {

// Why a downloaded feed was refused, in the order of the checks.
enum class UpdateFeedError { malformed, badSignature, unsupportedFormat, badVersion, unsafePage };

QString toString(UpdateFeedError error);

// The newest release as the signed update feed announces it: a signed envelope around
// {"format":1,"version":"1.4.2","page":"https://..."}.
struct UpdateFeed {
    static constexpr int supportedFormat = 1;

    QString version;
    // Where the user downloads it.
    QUrl page;

    // Verified before parsed: the envelope's signature by the 32-byte key, then the payload.
    // The page follows the configuration's address rule (https; local http only when allowed).
    [[nodiscard]] static std::expected<UpdateFeed, UpdateFeedError> verify(const QByteArray& envelope,
                                                                           const QByteArray& publicKey,
                                                                           const UpdateConfiguration& configuration);

    // True when `version` is a later version than `current`.
    bool isNewerThan(const QString& current) const;

    bool operator==(const UpdateFeed&) const = default;
};

// Dotted-number versions ("1", "1.4", "1.4.2"), compared part by part, missing parts as 0.
namespace UpdateVersions {

// The parts; none when a part is empty or not all digits.
std::optional<std::vector<quint64>> parse(const QString& version);
// Negative, zero or positive as `a` is before, the same as or after `b`; none when either
// does not parse.
std::optional<int> compare(const QString& a, const QString& b);

}  // namespace UpdateVersions

}  // namespace whiskerly
