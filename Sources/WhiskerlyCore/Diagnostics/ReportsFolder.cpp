/*
 * Keeps report files in a folder under the user's cache location. prepare creates or checks the
 * folder and clears out old files, and writeNew then adds one file beside those already there.
 * writeNew neither creates nor checks the folder, so prepare has to succeed first. Both return a
 * ReportsFolderError on failure, which toString turns into a readable sentence.
 */
#include "Diagnostics/ReportsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace whiskerly::ReportsFolder {

QString toString(ReportsFolderError error) {
    switch (error) {
    case ReportsFolderError::notPrivate: return QStringLiteral("The reports folder is not a private folder of yours.");
    case ReportsFolderError::cannotCreate: return QStringLiteral("The reports folder could not be created.");
    case ReportsFolderError::cannotWrite: return QStringLiteral("The report could not be written.");
    }
    return {};
}

QString standardPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Whiskerly/Reports");
}

std::expected<void, ReportsFolderError> prepare(const QString& folder, Date now) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat info{};
    // lstat does not follow a symbolic link, so a link fails the S_ISDIR test below instead of
    // passing as its target.
    if (::lstat(path.constData(), &info) != 0) {
        if (errno != ENOENT) return std::unexpected(ReportsFolderError::cannotCreate);
        // mkpath makes only the parents. The folder itself comes from mkdir, so that it starts out
        // with mode 0700.
        if (!QDir().mkpath(QFileInfo(folder).absolutePath()) || ::mkdir(path.constData(), 0700) != 0)
            return std::unexpected(ReportsFolderError::cannotCreate);
        if (::lstat(path.constData(), &info) != 0) return std::unexpected(ReportsFolderError::cannotCreate);
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return std::unexpected(ReportsFolderError::notPrivate);
    // A folder of mode 0755 has group and other bits set and is narrowed to 0700; one already at
    // 0700 is left alone.
    if ((info.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return std::unexpected(ReportsFolderError::notPrivate);

    const QDir dir(folder);
    // Subfolders are not listed, and a file that cannot be removed does not make prepare fail.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const Date modified = Date::fromQDateTime(entry.lastModified());
        if (now - modified > keptFor) QFile::remove(entry.filePath());
    }
    return {};
}

std::expected<QString, ReportsFolderError> writeNew(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString stem = name.endsWith(QStringLiteral(".txt")) ? name.chopped(4) : name;
    // For "a.txt" the tries are "a.txt", "a 2.txt" and so on up to "a 999.txt"; if all are taken,
    // the result is cannotWrite.
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = n == 1 ? name : stem + QStringLiteral(" %1.txt").arg(n);
        const QString path = QDir(folder).filePath(candidate);
        // O_EXCL with O_NOFOLLOW: a name someone placed (a link included) is never written through.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::unexpected(ReportsFolderError::cannotWrite);
        }
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        bool ok = true;
        while (left > 0) {
            const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
            // A signal before any byte was written is no failure, so the same bytes are tried
            // again.
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                ok = false;
                break;
            }
            // write may take fewer bytes than asked, so the loop goes on from where it stopped.
            data += written;
            left -= written;
        }
        // fsync and close stand left of `&&` so that they run even after an earlier failure;
        // otherwise the descriptor would stay open.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        // The partly written file is removed, so a failed attempt does not leave a cut-off report
        // or use up the name.
        if (!ok) {
            ::unlink(QFile::encodeName(path).constData());
            return std::unexpected(ReportsFolderError::cannotWrite);
        }
        return path;
    }
    return std::unexpected(ReportsFolderError::cannotWrite);
}

}  // namespace whiskerly::ReportsFolder
