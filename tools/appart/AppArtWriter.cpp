/*
 * Turns the table of stills, the scenes and the icon's SVG into files below the root folder. write
 * makes the folders, collects the jobs on the calling thread, runs them on a thread pool of its
 * own and hands back small copies. A missing clip or a folder that cannot be made ends the run
 * before anything is drawn and leaves the caller's list as it was. A picture that fails to draw or
 * save only turns the result false, and the other jobs go on.
 */
#include "AppArtWriter.h"

#include "ArtPalette.h"
#include "CatClips.h"
#include "CatLook.h"
#include "PngWriter.h"
#include "ScenePainter.h"
#include "StillPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QThreadPool>
#include <atomic>
#include <cstdio>

namespace whiskerly {

namespace {

bool saveJpeg(const QImage& image, const QString& path) {
    QImageWriter writer(path, "jpg");
    writer.setQuality(AppArtTable::jpegQuality);
    if (writer.write(image)) return true;
    std::fprintf(stderr, "appart: cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

CatLook orangeTabby() {
    for (const CatLook& look : CatLook::builtIn())
        if (look.id == QLatin1String("orange-tabby")) return look;
    // Stands in when no look has that id; constFirst needs the list to hold at least one look.
    return CatLook::builtIn().constFirst();
}

// The poses of a clip in its play order, `count` of them spread evenly over it (all when 0).
QVector<CatPose> clipPoses(const QString& name, int count) {
    // The first clip of that name decides. An empty result means that there is no such clip or
    // that its play list matches none of its frames.
    for (const CatClip& clip : CatClips::all()) {
        if (clip.name != name) continue;
        QVector<CatPose> played;
        // The play list names frames and may name one more than once; its pose is then added
        // again, so the result follows the playing order and not the order of storage.
        for (const QString& frame : clip.play)
            for (const CatClipFrame& f : clip.frames)
                if (f.name == frame) played.append(f.pose);
        if (count <= 0 || played.isEmpty()) return played;
        QVector<CatPose> spread;
        // Starts at pose 0 and stays below the size, since i < count: 8 poses and a count of 3
        // give 0, 2 and 5. A count above the size repeats poses: 4 poses and a count of 6 give 0,
        // 0, 1, 2, 2, 3.
        for (int i = 0; i < count; ++i) spread.append(played[int(qint64(i) * played.size() / count)]);
        return spread;
    }
    return {};
}

// The icon drawn from the SVG at `side` pixels square.
QImage iconImage(QSvgRenderer& svg, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it has to be cleared before the SVG is drawn over it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&p, QRectF(0, 0, side, side));
    return image;
}

}  // namespace

bool AppArtWriter::write(QVector<Written>& written) const {
    constexpr int thumbnail = 200;
    const QDir root(root_);
    for (const QString& folder : {QStringLiteral("AppArt/Animations"), QStringLiteral("AppArt/AppIcon")}) {
        // mkpath makes missing parents too and succeeds when the folder exists. That is how AppArt
        // itself comes to be there for the stills and scenes.
        if (!root.mkpath(folder)) {
            std::fprintf(stderr, "appart: cannot create %s\n", qPrintable(root.filePath(folder)));
            return false;
        }
    }

    // Jobs fill their own slots, so the list keeps one order whatever order they finish in.
    struct Job {
        QString path;
        // Runs later on a pool thread, so it must hold what it needs by value and not refer to the
        // loops' variables.
        std::function<QImage()> draw;
        bool jpeg = false;
    };
    QVector<Job> jobs;
    const CatLook look = orangeTabby();
    for (const AppArt& art : AppArtTable::stills()) {
        // Tested before the clip is looked up, so a missing clip of a still that was not asked for
        // does not stop the run.
        if (!wants(art.name)) continue;
        const QVector<CatPose> all = clipPoses(art.clip, 0);
        if (all.isEmpty()) {
            std::fprintf(stderr, "appart: no clip %s for %s\n", qPrintable(art.clip), qPrintable(art.name));
            return false;
        }
        const QVector<CatPose> frames = art.frames > 0 ? clipPoses(art.clip, art.frames) : QVector<CatPose>();
        // With frames the still is the first of them, the clip's first pose, and clipFrame has no
        // effect. Without frames, a clipFrame past the end is held to the last pose.
        const CatPose still = frames.isEmpty() ? all[std::min<qsizetype>(art.clipFrame, all.size() - 1)] : frames.first();
        // The painter gets the whole sequence so that one cat box fits every frame. The jobs of
        // this still share it, and the last one to go frees it; they may run at once because paint
        // is const and writes no member.
        auto painter = std::make_shared<StillPainter>(art, look, frames.isEmpty() ? QVector<CatPose>{still} : frames);
        for (const bool dark : {false, true}) {
            jobs.append({QStringLiteral("AppArt/") + AppArtTable::stillFile(art, dark),
                         [painter, still, dark] { return painter->paint(still, dark ? ArtPalette::darkPalette() : ArtPalette::light()); }});
        }
        // Frames have no variants; frame 00 is the light still.
        for (int i = 0; i < frames.size(); ++i) {
            const CatPose pose = frames[i];
            jobs.append({QStringLiteral("AppArt/Animations/") + AppArtTable::frameFile(art, i),
                         [painter, pose] { return painter->paint(pose, ArtPalette::light()); }});
        }
    }
    for (const HomeScene scene : HomeScenes::allCases) {
        if (wants(QStringLiteral("home-scene")))
            jobs.append({QStringLiteral("AppArt/") + HomeScenes::artName(scene) + QStringLiteral("@2x.jpg"),
                         [scene] { return ScenePainter::paint(scene, AppArtTable::homeScene, ScenePainter::Layout::home); }, true});
        if (wants(QStringLiteral("share-scene")))
            jobs.append({QStringLiteral("AppArt/share-scene-") + toString(scene) + QStringLiteral("@2x.jpg"),
                         [scene] { return ScenePainter::paint(scene, AppArtTable::shareScene, ScenePainter::Layout::share); }, true});
    }
    if (wants(QStringLiteral("desktop-stage"))) {
        jobs.append({QStringLiteral("AppArt/desktop-stage-day.jpg"),
                     [] { return ScenePainter::paint(HomeScene::noon, AppArtTable::desktopStage, ScenePainter::Layout::home); }, true});
        jobs.append({QStringLiteral("AppArt/desktop-stage-night.jpg"),
                     [] { return ScenePainter::paint(HomeScene::lateNight, AppArtTable::desktopStage, ScenePainter::Layout::home); }, true});
    }
    if (wants(QStringLiteral("icons"))) {
        const QString svg = iconSvg_;
        // The renderer is made inside the job, so no two threads use the same one. An SVG that
        // cannot be read gives a null image, which is reported as a picture that cannot be drawn.
        const auto icon = [svg](int side) {
            return [svg, side] {
                QSvgRenderer renderer(svg);
                return renderer.isValid() ? iconImage(renderer, side) : QImage();
            };
        };
        for (const int side : AppArtTable::iconSizes) {
            // One arg call fills both markers: 48 gives icons/hicolor/48x48/apps.
            const QString folder = QStringLiteral("icons/hicolor/%1x%1/apps").arg(side);
            if (!root.mkpath(folder)) {
                std::fprintf(stderr, "appart: cannot create %s\n", qPrintable(root.filePath(folder)));
                return false;
            }
            jobs.append({folder + QStringLiteral("/mewtide.png"), icon(side)});
        }
        jobs.append({QStringLiteral("AppArt/AppIcon/AppIcon-512.png"), icon(512)});
    }

    // Sized before the start because the jobs write into it by index. Neither list may be resized
    // or copied until they are done, as that could move the elements or make a job detach them.
    QVector<Written> results(jobs.size());
    // Atomic because several jobs may clear it at once; none sets it back to true.
    std::atomic<bool> ok = true;
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, jobs_));
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        pool.start([&, i] {
            const Job& job = jobs[i];
            const QImage image = job.draw();
            const QString path = root.filePath(job.path);
            // Returns before the slot is filled, so the list keeps its length and the other
            // pictures their places.
            if (image.isNull()) {
                std::fprintf(stderr, "appart: cannot draw %s\n", qPrintable(job.path));
                ok = false;
                return;
            }
            // A failed save clears the result but still leaves the small copy in the list, since
            // the drawing itself worked.
            if (!(job.jpeg ? saveJpeg(image, path) : PngWriter::save(image, path))) ok = false;
            // The contact sheet needs only a small copy.
            results[i] = {job.path, image.scaled(thumbnail, thumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation)};
        });
    }
    // The jobs refer to this method's local variables, so it must not read the results or return
    // before they have finished.
    pool.waitForDone();
    written = results;
    return ok;
}

}  // namespace whiskerly
