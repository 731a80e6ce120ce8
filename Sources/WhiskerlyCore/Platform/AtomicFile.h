#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

namespace whiskerly {

enum class FileWriteError { cannotCreateFolder, cannotOpen, cannotWrite, cannotCommit };

namespace AtomicFile {

QString toString(FileWriteError error);

// Writes the whole file or leaves the old one in place (QSaveFile).
[[nodiscard]] std::expected<void, FileWriteError> write(const QString& path, const QByteArray& bytes);

// Large writes and downloads: the bytes go to ".partial-<uuid>" in the target folder and are
// renamed over the target, which replaces it atomically.
[[nodiscard]] std::expected<void, FileWriteError> writeLarge(const QString& path, const QByteArray& bytes);

// A fresh ".partial-<uuid>" path in `folder`.
QString partialPath(const QString& folder);
// Removes ".partial-*" leftovers of an earlier run; returns how many went.
int removeLeftoverPartials(const QString& folder);

// `path` itself when nothing is there, else `path` with "-2", "-3", ... appended.
QString uniqueSiblingPath(const QString& path);

}  // namespace AtomicFile
}  // namespace whiskerly
