#pragma once

#include <QString>
#include <optional>

namespace whiskerly {

// The account the application runs as.
class UserAccount {
public:
    virtual ~UserAccount() = default;
    // The account's full name as the system holds it; nothing when the system has no entry or
    // no name for it.
    virtual std::optional<QString> fullName() const = 0;
};

}  // namespace whiskerly
