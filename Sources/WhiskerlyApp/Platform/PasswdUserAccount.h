#pragma once

#include "Platform/UserAccount.h"

#include <QByteArray>

namespace whiskerly {

// The passwd database: the GECOS field up to its first comma, "&" standing for the login with
// a capital first letter. AccountsService's RealName is this same field, so it adds nothing.
class PasswdUserAccount final : public UserAccount {
public:
    std::optional<QString> fullName() const override;

    // The full name in a raw GECOS field for `login` (both in the local 8-bit encoding).
    static QString nameFromGecos(const QByteArray& gecos, const QByteArray& login);
};

}  // namespace whiskerly
