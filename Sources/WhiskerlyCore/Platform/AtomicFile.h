#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

namespace whiskerly {

// `noSpace`: a write or sync refused for lack of room (a full disk or an exhausted quota).
enum class FileWriteError { cannotCreateFolder, cannotOpen, cannotWrite, cannotSync, cannotCommit, noSpace };

namespace AtomicFile {

QString toString(FileWriteError error);

// Writes the whole file or leaves the old one in place, byte for byte (QSaveFile). Every write
// is checked and the data is synced before the new file is renamed over the old one, so a full
// disk or a kill never leaves a short file under `path`.
[[nodiscard]] std::expected<void, FileWriteError> write(const QString& path, const QByteArray& bytes);

// Large writes and downloads: the bytes go to ".partial-<uuid>" in the target folder and are
// renamed over the target, which replaces it atomically.
[[nodiscard]] std::expected<void, FileWriteError> writeLarge(const QString& path, const QByteArray& bytes);

// A fresh ".partial-<uuid>" path in `folder`.
QString partialPath(const QString& folder);
// Removes ".partial-*" leftovers of an earlier run; returns how many went.
int removeLeftoverPartials(const QString& folder);
// Whether `fileName` is one of the temporary names write() or writeLarge() use: ".partial-*", or
// a JSON file's name followed by "." and six letters or digits (QSaveFile's names).
bool isLeftoverName(const QString& fileName);
// Removes every entry of `folder` that isLeftoverName() (not its subfolders' contents); only safe
// while no write is under way, that is at launch with the instance lock held. Returns how many went.
int removeLeftovers(const QString& folder);

// `path` itself when nothing is there, else `path` with "-2", "-3", ... appended.
QString uniqueSiblingPath(const QString& path);

}  // namespace AtomicFile
}  // namespace whiskerly
