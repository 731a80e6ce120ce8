/*
 * Adds, lists and removes cats that come from files the user supplies. An add alternates between
 * the "catlooks.custom" queue and the object's thread: add() reads and checks the file on the
 * queue, decided() asks the index and sends the pack back for unpacking, validation and staging,
 * and store() moves the files into place and records them. The index and the statuses are touched
 * on the object's thread, so they need no lock; the queue works on copies and the shared Staged. A
 * cat counts as added once custom.json names it.
 */
#include "CatLooks/CustomCats.h"

#include "CatLooks/CatLookInstallCheck.h"
#include "CatLooks/CatPackArchive.h"
#include "CatLooks/CustomCatFile.h"
#include "CatPacks/BoundedRead.h"
#include "CatPacks/CatPackValidator.h"
#include "CatPacks/PackFileName.h"
#include "Platform/AtomicFile.h"
#include "Platform/Clock.h"
#include "Platform/IsoDate.h"
#include "Platform/Log.h"
#include "Platform/SerialQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <unistd.h>

namespace whiskerly {

QString toString(CustomCatAddError error) {
    switch (error) {
    case CustomCatAddError::damaged: return QStringLiteral("damaged");
    case CustomCatAddError::wrongBuild: return QStringLiteral("wrongBuild");
    case CustomCatAddError::alreadyAdded: return QStringLiteral("alreadyAdded");
    case CustomCatAddError::olderVersion: return QStringLiteral("olderVersion");
    case CustomCatAddError::serverTrouble: return QStringLiteral("serverTrouble");
    }
    return QString();
}

// What an add carries between its steps.
struct CustomCats::Staged {
    QString path;
    CustomCatHeader header;
    QByteArray pack;  // dropped once written
    CatManifest manifest;
    // Written on the queue and read later on the object's thread. The steps of one add follow each
    // other and never overlap, so Staged needs no lock.
    QString packTemp;
    QString previewTemp;  // empty without a preview

    // May run at any stage: an empty path is skipped, and removing a file that was already moved
    // or never created does nothing.
    void removeTemporaries() const {
        if (!packTemp.isEmpty()) QFile::remove(packTemp);
        if (!previewTemp.isEmpty()) QFile::remove(previewTemp);
    }
};

namespace {

// A file meant for another format version or channel is told apart from a broken one. The four
// other causes become one answer for the user; the exact one goes to the log in add().
CustomCatAddError addError(CustomCatFileError error) {
    switch (error) {
    case CustomCatFileError::unsupportedVersion:
    case CustomCatFileError::wrongChannel: return CustomCatAddError::wrongBuild;
    case CustomCatFileError::notACustomCat:
    case CustomCatFileError::malformed:
    case CustomCatFileError::badSignature:
    case CustomCatFileError::damagedPack: return CustomCatAddError::damaged;
    }
    return CustomCatAddError::damaged;
}

// The whole of `bytes`, synced, or nothing left behind.
bool writeSynced(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The chain stops at the first step that fails. flush() must come before fsync(): it hands
    // Qt's buffer to the system, and fsync() can push to disk only what the system has.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(bytes) == bytes.size() &&
                         file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!written) QFile::remove(path);
    return written;
}

// rename() replaces an existing target in one step, whereas QFile::rename() refuses when the
// target exists.
bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

CustomCats::CustomCats(Parts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      root_(parts_.root),
      queue_(std::make_unique<SerialQueue>(QStringLiteral("catlooks.custom"))) {
    QDir().mkpath(root_);
    QFile file(PackFileName::joined(root_, QStringLiteral("custom.json")));
    if (file.open(QIODevice::ReadOnly)) {
        int dropped = 0;
        // A negative `dropped` means the whole file did not decode; a positive one counts the
        // records left out while the others stay usable.
        index_ = CustomCatsIndex::decode(file.readAll(), &dropped);
        if (dropped < 0)
            qCWarning(Log::catlooks) << "custom.json does not decode; no custom cats";
        else if (dropped > 0)
            qCWarning(Log::catlooks) << "custom.json:" << dropped << "untrusted records left out";
    }
    // Runs before this object has queued any add, so no staging file of its own can be hit.
    AtomicFile::removeLeftoverPartials(root_);
    refreshStatuses(false);
}

// The queue goes while the other members still stand, whatever their order in the class.
CustomCats::~CustomCats() { queue_.reset(); }

// Look "tabby" in version 3 gives tabby-v3.pcat. The version in the name lets store() put a new
// pack beside the old one and delete the old one last.
QString CustomCats::packName(const CustomCatHeader& header) {
    return QStringLiteral("%1-v%2.pcat").arg(header.lookID).arg(header.version);
}

QString CustomCats::previewName(const CustomCatHeader& header) {
    return QStringLiteral("%1-v%2-preview.png").arg(header.lookID).arg(header.version);
}

// Lists the recorded cats whose pack file is still on disk; a record whose file has vanished is
// passed over without being removed from the index.
std::vector<CatPack> CustomCats::packs() {
    std::vector<CatPack> result;
    if (!supportsCustomCats()) return result;
    for (const CustomCatRecord& record : index_.cats) {
        if (!statuses_.contains(record.lookID())) continue;
        const QString path = PackFileName::joined(root_, record.pcatFile);
        if (!QFileInfo::exists(path)) continue;
        // The first call for a file creates its source and later calls hand out the same one,
        // which is how releaseAll() can reach it. store() and remove() erase the entry when the
        // file behind it changes or goes.
        auto& source = sources_[record.pcatFile];
        if (!source) source = std::make_shared<FilePackSource>(record.lookID(), path);
        result.push_back(CatPack{record.manifest, source, QStringLiteral("custom:") + record.pcatFile,
                                 PackFileName::joined(root_, record.previewFile), true});
    }
    return result;
}

void CustomCats::releaseAll(const std::optional<QString>& except) {
    // `except` is compared with the source's own name, not with the pack file name that keys the
    // map. Released sources stay in the map for the next packs() call.
    for (auto& [file, source] : sources_)
        if (!except || source->name() != *except) source->release();
}

// Rebuilds the statuses from the index. changed() is emitted on any call, onChange only when the
// set differs or the caller forces it. Force is needed when a cat goes from version 2 to 3: its id
// and status stay equal, so the comparison alone would miss the new pack.
void CustomCats::refreshStatuses(bool forced) {
    std::map<QString, CustomCatStatus> statuses;
    for (const CustomCatRecord& record : index_.cats) statuses.emplace(record.lookID(), CustomCatStatus::ready);
    const bool setChanged = statuses != statuses_;
    statuses_ = std::move(statuses);
    emit changed();
    if ((forced || setChanged) && onChange) onChange();
}

bool CustomCats::writeIndex() const {
    const auto written = AtomicFile::write(PackFileName::joined(root_, QStringLiteral("custom.json")), index_.encoded());
    if (!written)
        qCWarning(Log::catlooks).noquote() << "custom.json not written:" << AtomicFile::toString(written.error());
    return written.has_value();
}

// First step of an add: refuses early where custom cats are not supported, else reads the file on
// the queue. `done` is called through a queued call even for the early refusal, so it does not run
// before add() returns.
void CustomCats::add(const QString& path, Progress progress, Done done) {
    if (!supportsCustomCats()) {
        QMetaObject::invokeMethod(this, [done] { if (done) done(std::unexpected(CustomCatAddError::wrongBuild)); },
                                  Qt::QueuedConnection);
        return;
    }
    QPointer<CustomCats> self(this);
    // Both optionals are read after the supportsCustomCats() test and copied, so the queue needs
    // no member of this object.
    const QByteArray key = *parts_.publicKey;
    const CatCatalog::Channel channel = *parts_.channel;
    queue_->async([self, path, key, channel, progress, done] {
        // Brings the result back to the object's thread: an error goes straight to `done`, a
        // staged file on to decided().
        auto finish = [&](std::expected<std::shared_ptr<Staged>, CustomCatAddError> result) {
            QMetaObject::invokeMethod(self, [self, result = std::move(result), progress, done] {
                if (!self) return;
                if (!result) {
                    if (done) done(std::unexpected(result.error()));
                    return;
                }
                self->decided(*result, progress, done);
            }, Qt::QueuedConnection);
        };
        // The size decides before a byte is read; a file that grew since is as damaged.
        const QFileInfo info(path);
        // A missing file counts as -1 and so fails the same test as an empty one.
        const qint64 size = info.exists() ? info.size() : -1;
        if (size < 1 || size > CustomCatFile::maxFileBytes) {
            qCWarning(Log::catlooks).noquote() << "Custom cat file refused: size" << size;
            return finish(std::unexpected(CustomCatAddError::damaged));
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(Log::catlooks).noquote() << "Custom cat file refused: cannot open";
            return finish(std::unexpected(CustomCatAddError::damaged));
        }
        const QByteArray bytes = readAtMost(file, CustomCatFile::maxFileBytes);
        if (bytes.size() > CustomCatFile::maxFileBytes || file.error() != QFileDevice::NoError) {
            qCWarning(Log::catlooks).noquote() << "Custom cat file refused: unreadable or over the limit";
            return finish(std::unexpected(CustomCatAddError::damaged));
        }
        // Refusals such as badSignature and wrongChannel come from this call, ahead of any
        // unpacking or decoding.
        auto contents = CustomCatFile::read(bytes, key, channel);
        if (!contents) {
            qCWarning(Log::catlooks).noquote() << "Custom cat file refused:" << toString(contents.error());
            return finish(std::unexpected(addError(contents.error())));
        }
        auto staged = std::make_shared<Staged>();
        staged->path = path;
        staged->header = contents->header;
        staged->pack = std::move(contents->pack);
        finish(staged);
    });
}

// Second step, on the object's thread because it reads the index. It turns away known or older
// versions before the costly unpack and decode. Progress moves in fixed steps: 0.3 once the file
// is read, 0.65 when the index lets it through, 0.9 when the files are staged.
void CustomCats::decided(const std::shared_ptr<Staged>& staged, const Progress& progress, const Done& done) {
    if (progress) progress(0.3);
    const CustomCatAddDecision decision = index_.decide(staged->header);
    if (decision.kind == CustomCatAddDecision::Kind::olderThanInstalled) {
        if (done) done(std::unexpected(CustomCatAddError::olderVersion));
        return;
    }
    if (decision.kind == CustomCatAddDecision::Kind::alreadyAdded) {
        if (done) done(std::unexpected(CustomCatAddError::alreadyAdded));
        return;
    }
    if (progress) progress(0.65);

    QPointer<CustomCats> self(this);
    const CatFrameReader* reader = parts_.reader;
    const QString root = root_;
    queue_->async([self, staged, reader, root, progress, done] {
        auto finish = [&](std::optional<CustomCatAddError> error) {
            // Nothing lands when the store went away before the answer could.
            if (!self) {
                staged->removeTemporaries();
                return;
            }
            QMetaObject::invokeMethod(self, [self, staged, error, progress, done] {
                if (!self) {
                    staged->removeTemporaries();
                    return;
                }
                // No temporaries are left to remove here: the refusals come before any is created,
                // and the failed write has already cleaned up.
                if (error) {
                    if (done) done(std::unexpected(*error));
                    return;
                }
                self->store(staged, progress, done);
            }, Qt::QueuedConnection);
        };
        const CustomCatHeader& header = staged->header;
        const auto source = CatPackArchive::unpack(staged->pack);
        if (!source) {
            qCWarning(Log::catlooks).noquote()
                << QStringLiteral("Custom cat %1 refused: the pack does not open").arg(header.lookID);
            return finish(CustomCatAddError::damaged);
        }
        // The pack is validated under the id from the header. The frames are decoded on the queue,
        // so a large pack does not hold up the object's thread.
        auto manifest =
            CatPackValidator::validate(*source, header.lookID, CatPackValidator::FrameCheck::fullDecode, *reader);
        if (!manifest) {
            qCWarning(Log::catlooks).noquote()
                << QStringLiteral("Custom cat %1 refused: %2").arg(header.lookID, toString(manifest.error()));
            return finish(CustomCatAddError::damaged);
        }
        staged->manifest = std::move(*manifest);
        // A pack without a preview is still added; previewTemp then stays empty and store() has no
        // preview to move.
        const std::optional<QByteArray> preview = CatLookInstallCheck::previewBytes(staged->manifest, *source);

        // Staged in the target folder itself, so the rename in store() stays on one file system.
        staged->packTemp = AtomicFile::partialPath(root);
        bool written = writeSynced(staged->packTemp, staged->pack);
        if (written && preview) {
            staged->previewTemp = AtomicFile::partialPath(root);
            written = writeSynced(staged->previewTemp, *preview);
        }
        // The bytes are on disk or the add has failed; either way they need not stay in memory
        // until store() ends.
        staged->pack = QByteArray();
        if (!written) {
            qCWarning(Log::catlooks).noquote()
                << QStringLiteral("Custom cat %1 not staged: %2").arg(header.lookID, QString::fromLocal8Bit(std::strerror(errno)));
            staged->removeTemporaries();
            return finish(CustomCatAddError::serverTrouble);
        }
        finish(std::nullopt);
    });
}

// Last step, on the object's thread. The order matters: pack, preview, index, and then the removal
// of the old version. If the program stops midway, custom.json names no pack that is not yet in
// place; at worst a file without a record remains.
void CustomCats::store(const std::shared_ptr<Staged>& staged, const Progress& progress, const Done& done) {
    if (progress) progress(0.9);
    const CustomCatHeader& header = staged->header;
    // Another add or a removal may have run since the first decision: this one counts.
    const CustomCatAddDecision decision = index_.decide(header);
    if (decision.kind == CustomCatAddDecision::Kind::olderThanInstalled ||
        decision.kind == CustomCatAddDecision::Kind::alreadyAdded) {
        staged->removeTemporaries();
        if (done)
            done(std::unexpected(decision.kind == CustomCatAddDecision::Kind::alreadyAdded
                                     ? CustomCatAddError::alreadyAdded
                                     : CustomCatAddError::olderVersion));
        return;
    }

    const QString pack = packName(header);
    const QString preview = previewName(header);
    const QString packPath = PackFileName::joined(root_, pack);
    const QString previewPath = PackFileName::joined(root_, preview);
    // A copy of the index from before the change, so that rollBack() can undo record() in memory.
    const CustomCatsIndex kept = index_;

    // Undoes the add after a failed move or index write: the old index returns, both target names
    // and the temporaries are removed, and the caller gets serverTrouble. The statuses are
    // refreshed without force, so onChange stays silent when nothing changed.
    auto rollBack = [&](const QString& reason) {
        qCWarning(Log::catlooks).noquote() << QStringLiteral("Adding %1 failed: %2").arg(header.lookID, reason);
        index_ = kept;
        // No record of this version exists (that was refused above): what lies under its
        // names is this add's own.
        QFile::remove(packPath);
        QFile::remove(previewPath);
        staged->removeTemporaries();
        refreshStatuses(false);
        if (done) done(std::unexpected(CustomCatAddError::serverTrouble));
    };

    if (!renameOver(staged->packTemp, packPath))
        return rollBack(QStringLiteral("the pack could not be moved into place: ") + QString::fromLocal8Bit(std::strerror(errno)));
    if (!staged->previewTemp.isEmpty() && !renameOver(staged->previewTemp, previewPath))
        return rollBack(QStringLiteral("the preview could not be moved into place: ") + QString::fromLocal8Bit(std::strerror(errno)));
    index_.record(CustomCatRecord{header, pack, preview, staged->manifest, IsoDate::floored(parts_.clock->now())});
    // The turning point: before this succeeds the old version's files must stay, since custom.json
    // on disk may still name them.
    if (!writeIndex()) return rollBack(QStringLiteral("custom.json could not be written"));

    // Going from version 2 to 3, tabby-v2.pcat goes now that the index names tabby-v3.pcat. With
    // equal versions both names are the same path, and removing the old one would delete the pack
    // just moved in.
    if (decision.kind == CustomCatAddDecision::Kind::replace && decision.old &&
        decision.old->header.version != header.version) {
        QFile::remove(PackFileName::joined(root_, decision.old->pcatFile));
        QFile::remove(PackFileName::joined(root_, decision.old->previewFile));
        sources_.erase(decision.old->pcatFile);
    }
    // A cat added again under the same name must be opened afresh.
    sources_.erase(pack);
    qCInfo(Log::catlooks).noquote() << QStringLiteral("Added custom cat %1 v%2").arg(header.lookID).arg(header.version);
    refreshStatuses(true);
    if (done) done(header.lookID);
}

// The index is written before the files are deleted, so a stop in between leaves stray files and
// not a record without its pack. An unknown id deletes nothing, yet onChange is still called.
void CustomCats::remove(const QString& lookID) {
    const auto removed = index_.remove(lookID);
    (void)writeIndex();
    if (removed) {
        QFile::remove(PackFileName::joined(root_, removed->pcatFile));
        QFile::remove(PackFileName::joined(root_, removed->previewFile));
        sources_.erase(removed->pcatFile);
    }
    refreshStatuses(true);
}

}  // namespace whiskerly
