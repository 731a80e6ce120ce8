/*
 * Finds the current user's full name in the passwd database. fullName() fetches the entry for the
 * process's real user ID, and nameFromGecos() turns its raw field into a readable name.
 */
#include "Platform/PasswdUserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace whiskerly {

QString PasswdUserAccount::nameFromGecos(const QByteArray& gecos, const QByteArray& login) {
    QString name = QString::fromLocal8Bit(gecos);
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma >= 0) name.truncate(comma);
    if (name.contains(QLatin1Char('&'))) {
        QString capitalised = QString::fromLocal8Bit(login);
        if (!capitalised.isEmpty()) capitalised[0] = capitalised[0].toUpper();
        // With login "whiskers", the field "& Tabby,Room 5" is first cut to "& Tabby" and then
        // becomes "Whiskers Tabby".
        name.replace(QLatin1Char('&'), capitalised);
    }
    return name;
}

std::optional<QString> PasswdUserAccount::fullName() const {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(std::size_t(size > 0 ? size : 4096));
    passwd entry{};
    passwd* found = nullptr;
    for (;;) {
        const int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the entry did not fit. The buffer doubles, from 4096 to 8192 and so on,
        // until it has reached 1 MiB; then the lookup gives up.
        if (error == ERANGE && buffer.size() < (std::size_t(1) << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found) return std::nullopt;
        break;
    }
    // The entry's strings point into buffer, so they are copied here before it goes away.
    const QByteArray gecos = found->pw_gecos ? QByteArray(found->pw_gecos) : QByteArray();
    const QByteArray login = found->pw_name ? QByteArray(found->pw_name) : QByteArray();
    return nameFromGecos(gecos, login);
}

}  // namespace whiskerly
