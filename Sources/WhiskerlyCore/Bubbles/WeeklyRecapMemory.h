#pragma once

#include "Platform/Date.h"
#include "Platform/UserDefaults.h"

#include <QString>
#include <optional>

namespace whiskerly {

// What the wrap-up keeps about the weekly recap and the share offer, in the standard defaults
// domain. Dates are stored as seconds since 2001 (a double); a value of another type reads as
// absent. Main thread only, like the defaults it sits on.
class WeeklyRecapMemory {
public:
    static inline const QString recapLastShownKey = QStringLiteral("weeklyRecap.lastShown");
    static inline const QString recapLastLineKey = QStringLiteral("weeklyRecap.lastLine");
    static inline const QString shareLastOfferedKey = QStringLiteral("shareNudge.lastOffered");

    explicit WeeklyRecapMemory(UserDefaults& defaults) : defaults_(defaults) {}

    // A recap was delivered, or this week had nothing to recap.
    std::optional<Date> recapLastShown() const { return date(recapLastShownKey); }
    void setRecapLastShown(Date at) { setDate(recapLastShownKey, at); }

    std::optional<QString> recapLastLine() const { return defaults_.string(recapLastLineKey); }
    void setRecapLastLine(const QString& line) { defaults_.set(recapLastLineKey, line); }

    // The share offer went into a wrap-up bubble.
    std::optional<Date> shareLastOffered() const { return date(shareLastOfferedKey); }
    void setShareLastOffered(Date at) { setDate(shareLastOfferedKey, at); }

private:
    std::optional<Date> date(const QString& key) const { return defaults_.date(key); }
    void setDate(const QString& key, Date at) { defaults_.setDate(key, at); }

    UserDefaults& defaults_;
};

}  // namespace whiskerly
