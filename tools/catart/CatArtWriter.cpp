/*
 * Turns looks and clips into a resource folder of PNG frames and manifests. The looks are handled
 * one after another; within a look the frames are drawn in parallel, stale pictures are removed,
 * the manifest is written, and the folder is then read back and compared with the manifest in
 * memory. A failed look does not stop the next one, but it makes the final result false.
 */
#include "CatArtWriter.h"

#include "CatPacks/FolderPackSource.h"
#include "CatPacks/CatPackValidator.h"
#include "CatPainter.h"
#include "ImageFrameReader.h"
#include "PngWriter.h"
#include "PuffArt.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <cstdio>

namespace whiskerly {

// Builds the manifest from the look and clips alone, without touching the disk, so the same value
// can be written and later compared. Stride and body length come in drawing units and are scaled
// to canvas pixels here.
CatManifest CatArtWriter::manifest(const CatLook& look, const QVector<CatClip>& clips) {
    CatManifest m;
    m.schemaVersion = 1;
    m.id = look.id;
    m.displayName = look.displayName;
    m.assetVersion = 1;
    m.canvasPixels = {CatPainter::canvas, CatPainter::canvas};
    m.footAnchorNormalized = {CatPainter::footAnchorX, CatPainter::footAnchorY};
    m.anchorOrigin = QStringLiteral("bottomLeft");
    m.supportsMirroring = true;
    for (const CatClip& clip : clips) {
        CatManifest::Clip c;
        // These are the names in playing order, repeats included, not the list of drawings. A
        // picture held for four steps appears four times.
        c.frames.assign(clip.play.cbegin(), clip.play.cend());
        c.fps = clip.fps;
        c.loop = clip.loop;
        // Breathing is left to the renderer, which adds it to the frames.
        c.drawnBreathing = false;
        m.clips[clip.name] = c;
    }
    m.fallbackClip = QStringLiteral("idle");
    m.walkStridePixels = CatClips::walkStride * CatPainter::pixelsPerUnit;
    m.walkBodyPixels = CatClips::bodyLength() * CatPainter::pixelsPerUnit;
    return m;
}

bool CatArtWriter::write(const QVector<CatLook>& looks, const QVector<CatClip>& clips) const {
    bool ok = true;
    // The call stands left of && so that it still runs after an earlier failure; swapped round,
    // the first bad look would skip the rest.
    for (const CatLook& look : looks) ok = writeLookFolder(look, clips) && ok;

    const QString effects = QDir(root_).filePath(QStringLiteral("Effects"));
    if (!QDir().mkpath(effects)) {
        std::fprintf(stderr, "catart: cannot create %s\n", qPrintable(effects));
        return false;
    }
    for (int i = 0; i < PuffArt::frameCount; ++i)
        ok = PngWriter::save(PuffArt::frame(i), QDir(effects).filePath(QStringLiteral("puff_%1.png").arg(i, 3, 10, QLatin1Char('0')))) && ok;
    return ok;
}

bool CatArtWriter::writeLookFolder(const CatLook& look, const QVector<CatClip>& clips) const {
    const QString folder = QDir(root_).filePath(QStringLiteral("Cats/") + look.id);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "catart: cannot create %s\n", qPrintable(folder));
        return false;
    }
    QSet<QString> written;
    // Shared by the workers, which only ever set it to false, so the order in which they finish
    // does not matter.
    std::atomic<bool> ok = true;
    QThreadPool pool;
    // A job count of zero or less still gives one thread.
    pool.setMaxThreadCount(std::max(1, jobs_));
    for (const CatClip& clip : clips) {
        for (const CatClipFrame& frame : clip.frames) {
            const QString file = frame.name + QStringLiteral(".png");
            written.insert(file);
            const QString path = QDir(folder).filePath(file);
            const CatPose pose = frame.pose;
            // Pose and path are copied into the task because they end with the loop step. The look
            // and the flag are held by reference, which is valid because the pool is drained
            // before this method goes on.
            pool.start([&look, pose, path, &ok] {
                if (!PngWriter::save(CatPainter::render(look, pose), path)) ok = false;
            });
        }
    }
    pool.waitForDone();
    // Frames left over from an earlier drawing would be files the look does not name.
    const QDir dir(folder);
    for (const QString& old : dir.entryList({QStringLiteral("*.png")}, QDir::Files))
        if (!written.contains(old)) QFile::remove(dir.filePath(old));

    const CatManifest m = manifest(look, clips);
    QFile json(dir.filePath(QStringLiteral("cat.json")));
    if (!json.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "catart: cannot write %s\n", qPrintable(json.fileName()));
        return false;
    }
    json.write(QJsonDocument(m.toJson()).toJson(QJsonDocument::Indented));
    json.close();
    // A frame that failed on a worker ends the look here, before validation, though its manifest
    // has already been written.
    if (!ok || json.error() != QFileDevice::NoError) return false;

    // The look must load as the application loads it: read back and check every file.
    const auto checked = CatPackValidator::validate(FolderPackSource(folder), look.id, CatPackValidator::FrameCheck::headersOnly,
                                                    ImageFrameReader());
    if (!checked) {
        std::fprintf(stderr, "catart: look %s is not valid: %s\n", qPrintable(look.id), qPrintable(toString(checked.error())));
        return false;
    }
    // Valid is not enough: a field lost or rounded on its way through the JSON also fails the
    // look.
    if (*checked != m) {
        std::fprintf(stderr, "catart: look %s reads back differently\n", qPrintable(look.id));
        return false;
    }
    return true;
}

}  // namespace whiskerly
