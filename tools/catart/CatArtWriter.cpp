#include "CatArtWriter.h"

#include "CatPainter.h"
#include "PuffArt.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <cstdio>

namespace whiskerly {

namespace {

bool savePng(const QImage& image, const QString& path) {
    QImageWriter writer(path, "png");
    // Light compression: the frames are mostly empty, and a fast build matters more.
    writer.setQuality(85);
    if (writer.write(image)) return true;
    std::fprintf(stderr, "catart: cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

}  // namespace

QJsonObject CatArtWriter::manifest(const CatLook& look, const QVector<CatClip>& clips) {
    QJsonObject clipsJson;
    for (const CatClip& clip : clips) {
        QJsonObject c;
        c[QStringLiteral("frames")] = QJsonArray::fromStringList(clip.play);
        c[QStringLiteral("fps")] = clip.fps;
        c[QStringLiteral("loop")] = clip.loop;
        // Breathing is left to the renderer, which adds it to the frames.
        c[QStringLiteral("drawnBreathing")] = false;
        clipsJson[clip.name] = c;
    }
    QJsonObject m;
    m[QStringLiteral("schemaVersion")] = 1;
    m[QStringLiteral("id")] = look.id;
    m[QStringLiteral("displayName")] = look.displayName;
    m[QStringLiteral("assetVersion")] = 1;
    m[QStringLiteral("canvasPixels")] = QJsonObject{{QStringLiteral("width"), CatPainter::canvas},
                                                     {QStringLiteral("height"), CatPainter::canvas}};
    m[QStringLiteral("footAnchorNormalized")] = QJsonObject{{QStringLiteral("x"), CatPainter::footAnchorX},
                                                             {QStringLiteral("y"), CatPainter::footAnchorY}};
    m[QStringLiteral("anchorOrigin")] = QStringLiteral("bottomLeft");
    m[QStringLiteral("supportsMirroring")] = true;
    m[QStringLiteral("clips")] = clipsJson;
    m[QStringLiteral("fallbackClip")] = QStringLiteral("idle");
    m[QStringLiteral("walkStridePixels")] = CatClips::walkStride * CatPainter::pixelsPerUnit;
    m[QStringLiteral("walkBodyPixels")] = CatClips::bodyLength() * CatPainter::pixelsPerUnit;
    return m;
}

bool CatArtWriter::write(const QVector<CatLook>& looks, const QVector<CatClip>& clips) const {
    bool ok = true;
    for (const CatLook& look : looks) ok = writeLookFolder(look, clips) && ok;

    const QString effects = QDir(root_).filePath(QStringLiteral("Effects"));
    if (!QDir().mkpath(effects)) {
        std::fprintf(stderr, "catart: cannot create %s\n", qPrintable(effects));
        return false;
    }
    for (int i = 0; i < PuffArt::frameCount; ++i)
        ok = savePng(PuffArt::frame(i), QDir(effects).filePath(QStringLiteral("puff_%1.png").arg(i, 3, 10, QLatin1Char('0')))) && ok;
    return ok;
}

bool CatArtWriter::writeLookFolder(const CatLook& look, const QVector<CatClip>& clips) const {
    const QString folder = QDir(root_).filePath(QStringLiteral("Cats/") + look.id);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "catart: cannot create %s\n", qPrintable(folder));
        return false;
    }
    QSet<QString> written;
    std::atomic<bool> ok = true;
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, jobs_));
    for (const CatClip& clip : clips) {
        for (const CatClipFrame& frame : clip.frames) {
            const QString file = frame.name + QStringLiteral(".png");
            written.insert(file);
            const QString path = QDir(folder).filePath(file);
            const CatPose pose = frame.pose;
            pool.start([&look, pose, path, &ok] {
                if (!savePng(CatPainter::render(look, pose), path)) ok = false;
            });
        }
    }
    pool.waitForDone();
    // Frames left over from an earlier drawing would be files the look does not name.
    const QDir dir(folder);
    for (const QString& old : dir.entryList({QStringLiteral("*.png")}, QDir::Files))
        if (!written.contains(old)) QFile::remove(dir.filePath(old));

    QFile json(dir.filePath(QStringLiteral("cat.json")));
    if (!json.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "catart: cannot write %s\n", qPrintable(json.fileName()));
        return false;
    }
    json.write(QJsonDocument(manifest(look, clips)).toJson(QJsonDocument::Indented));
    return ok && json.error() == QFileDevice::NoError;
}

}  // namespace whiskerly
