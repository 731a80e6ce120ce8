#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

namespace whiskerly {

// The file-system calls of the history store. The base class is the real file system; tests
// derive from it to make single calls fail. Errors are descriptions for the log.
class HistoryFileManager {
public:
    virtual ~HistoryFileManager() = default;

    virtual bool fileExists(const QString& path) const;
    virtual std::expected<QByteArray, QString> read(const QString& path) const;
    // Renames within one folder; never replaces an existing file.
    virtual std::expected<void, QString> moveWithoutReplacing(const QString& from, const QString& to) const;
    // Creates missing folders, then replaces the file in one step.
    virtual std::expected<void, QString> writeAtomically(const QString& path, const QByteArray& bytes) const;
};

}  // namespace whiskerly
