#pragma once

#include "Theme/ArtLibrary.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace whiskerly::testing {

// Two art folders of a throw-away resource tree, searched in order ("Resources/AppArt" first,
// then "AppArt"), that tests fill with small pictures; the library's own folders come back after.
class ArtFolders : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ArtLibrary::searchFolders();
        first = QDir(dir_.path()).filePath(QStringLiteral("Resources/AppArt"));
        second = QDir(dir_.path()).filePath(QStringLiteral("AppArt"));
        QDir().mkpath(first + QStringLiteral("/Animations"));
        QDir().mkpath(second + QStringLiteral("/Animations"));
        ArtLibrary::setSearchFolders({first, second});
    }
    void TearDown() override { ArtLibrary::setSearchFolders(saved_); }

    // A picture of one colour, `pixels` big, saved under `file` below `folder`.
    static QString writeArt(const QString& folder, const QString& file, QSize pixels, QColor color = Qt::red) {
        QImage image(pixels, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = QDir(folder).filePath(file);
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        return path;
    }
    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString first;
    QString second;

private:
    QTemporaryDir dir_;
    QStringList saved_;
};

}  // namespace whiskerly::testing
