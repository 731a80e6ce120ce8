// The art that tools/appart draws into the build's Resources: every file of the art table in
// its size, frame sequences without gaps, dark and light variants that differ, and the same
// bytes when drawn again.
#include "Dashboard/HomeScene.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Root of every path checked here. The macro has to expand to a string literal, or QStringLiteral
// does not compile.
const QString generated = QStringLiteral(WHISKERLY_GENERATED_RESOURCES);

QString artPath(const QString& relative) { return QDir(generated).filePath(relative); }

// Asks the reader for the size rather than loading the whole picture. A missing or unreadable file
// gives an invalid size, which equals no size in the tables, so its check fails.
QSize pixelSize(const QString& path) {
    QImageReader reader(path);
    return reader.canRead() ? reader.size() : QSize();
}

// An unreadable file gives no bytes. Two missing variants therefore compare equal and fail the
// check that they differ.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One name of the art table: the size holds for the still in both variants and for each frame
// alike, and 0 frames means that the name has no sequence.
struct StillRow {
    const char* name;
    QSize pixels;
    int frames;
};

const StillRow stillRows[] = {
    {"home-hero", {1800, 1200}, 0},      {"popover-cat", {240, 180}, 0},      {"empty-state", {240, 180}, 0},
    {"suggestion-cat", {260, 260}, 0},   {"encourage-cat", {340, 268}, 0},    {"reminder-stand", {320, 280}, 0},
    {"reminder-stretch", {320, 280}, 0}, {"reminder-water", {320, 280}, 0},   {"focus-sleep", {440, 374}, 16},
    {"focus-awake", {480, 344}, 19},     {"activity-cat", {240, 168}, 12},    {"settings-cat", {400, 340}, 12},
    {"schedule-cat", {400, 380}, 12},    {"about-cat", {400, 360}, 12},
};

TEST(AppArtFiles, EveryStillHasBothVariantsInItsSizeAndTheyDiffer) {
    for (const StillRow& row : stillRows) {
        SCOPED_TRACE(row.name);
        const QString light = artPath(QStringLiteral("AppArt/%1_light@2x.png").arg(QLatin1String(row.name)));
        const QString dark = artPath(QStringLiteral("AppArt/%1_dark@2x.png").arg(QLatin1String(row.name)));
        EXPECT_EQ(pixelSize(light), row.pixels);
        EXPECT_EQ(pixelSize(dark), row.pixels);
        EXPECT_NE(fileBytes(light), fileBytes(dark)) << "dark props and a rim set the dark variant apart";
    }
}

TEST(AppArtFiles, FrameSequencesRunWithoutGapsFromTheStill) {
    for (const StillRow& row : stillRows) {
        SCOPED_TRACE(row.name);
        const auto frame = [&](int i) {
            return artPath(QStringLiteral("AppArt/Animations/%1_%2@2x.png").arg(QLatin1String(row.name)).arg(i, 2, 10, QLatin1Char('0')));
        };
        for (int i = 0; i < row.frames; ++i) EXPECT_EQ(pixelSize(frame(i)), row.pixels) << "frame " << i;
        // Looks one past the end: frame 16 for a sequence of 16, and frame 00 for a name without
        // frames, which must not have even that one.
        EXPECT_FALSE(QFile::exists(frame(row.frames))) << "the sequence ends where the table says";
        if (row.frames > 0) {
            EXPECT_EQ(fileBytes(frame(0)), fileBytes(artPath(QStringLiteral("AppArt/%1_light@2x.png").arg(QLatin1String(row.name)))))
                << "frame 00 is the still";
        }
    }
}

TEST(AppArtFiles, ScenesStagesAndIconsComeInTheirSizes) {
    struct Row {
        QString path;
        QSize pixels;
    };
    std::vector<Row> rows;
    for (const HomeScene scene : HomeScenes::allCases) {
        // Each scene needs two pictures, a wide one for home and a square one for sharing, so a
        // scene added to allCases needs both files.
        rows.push_back({QStringLiteral("AppArt/") + HomeScenes::artName(scene) + QStringLiteral("@2x.jpg"), {1672, 941}});
        rows.push_back({QStringLiteral("AppArt/share-scene-") + toString(scene) + QStringLiteral("@2x.jpg"), {1080, 1080}});
    }
    rows.push_back({QStringLiteral("AppArt/desktop-stage-day.jpg"), {1280, 800}});
    rows.push_back({QStringLiteral("AppArt/desktop-stage-night.jpg"), {1280, 800}});
    // Both %1 take the same side, so 48 gives icons/hicolor/48x48/apps/mewtide.png.
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        rows.push_back({QStringLiteral("icons/hicolor/%1x%1/apps/mewtide.png").arg(side), {side, side}});
    rows.push_back({QStringLiteral("AppArt/AppIcon/AppIcon-512.png"), {512, 512}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(pixelSize(artPath(row.path)), row.pixels);
    }
    // Right sizes alone would also pass if one picture were saved under every scene name, so two
    // scenes are compared by content.
    EXPECT_NE(fileBytes(artPath(QStringLiteral("AppArt/home-scene-noon@2x.jpg"))),
              fileBytes(artPath(QStringLiteral("AppArt/home-scene-midnight@2x.jpg"))));
}

TEST(AppArtFiles, DrawingAgainGivesTheSameBytes) {
    const QString appart = QDir(generated).filePath(QStringLiteral("../tools/appart/appart"));
    if (!QFile::exists(appart)) GTEST_SKIP() << "appart is not built";
    QTemporaryDir out;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps the drawing process independent of a display. The rest of the environment is passed
    // on, and it has to be set before the start.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(appart, {QStringLiteral("--out"), out.path(), QStringLiteral("--icon"), QStringLiteral(WHISKERLY_TEST_ICON),
                           QStringLiteral("--only"), QStringLiteral("focus-sleep"), QStringLiteral("--only"),
                           QStringLiteral("share-scene"), QStringLiteral("--only"), QStringLiteral("icons")});
    // False when the process could not start or took longer than a minute; the exit code is
    // meaningful only after this.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    int compared = 0;
    for (const QString& folder : {QStringLiteral("AppArt"), QStringLiteral("AppArt/Animations"), QStringLiteral("AppArt/AppIcon"),
                                  QStringLiteral("icons/hicolor/48x48/apps")}) {
        // The listing does not descend into subfolders, which is why each folder is named above.
        // It walks the new output, so a file absent from the build's Resources compares with no
        // bytes and fails.
        for (const QString& file : QDir(QDir(out.path()).filePath(folder)).entryList(QDir::Files)) {
            SCOPED_TRACE((folder + u'/' + file).toStdString());
            EXPECT_EQ(fileBytes(QDir(out.path()).filePath(folder + u'/' + file)), fileBytes(artPath(folder + u'/' + file)));
            ++compared;
        }
    }
    // 30 files: two stills and 16 frames of focus-sleep, ten share scenes, one app icon and one
    // 48-pixel icon. Without this count a misspelt folder would compare nothing and pass.
    EXPECT_EQ(compared, 2 + 16 + 10 + 1 + 1);
}

}  // namespace
