/*
 * Covers the window that offers a finished picture for saving, copying and posting, and the
 * ShareWeek object that opens it. The fixture puts a real picture on disk and replaces the
 * clipboard, browser, file manager and folder picker with functions that record their calls.
 * Saving writes to disk and puts the picture on the clipboard as two separate results, and the
 * texts have to promise only what really happened. The later tests check that ShareWeek keeps one
 * window at a time and which picture it gets.
 */
#include "Activity/ShareWeek.h"
#include "Activity/SocialShareWindow.h"

#include "AppTestSupport.h"
#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace whiskerly::testing {
namespace {

const QString pictureName = QStringLiteral("mewtide-week-update-2026-12-15-0245.png");

// An unreadable file gives a marker text, so it can't be mistaken for an empty one in a
// comparison.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The ASSERT leaves only this helper, not the test that called it, and it needs the void return
// type.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A picture in a private folder, a Downloads folder, and services that record what they did.
struct ShareFixture {
    QTemporaryDir root;
    // The members are set in the order they are declared: root has to come first, and picture is
    // built from pictures.
    QString pictures = root.filePath(QStringLiteral("pictures"));
    QString downloads = root.filePath(QStringLiteral("Downloads"));
    QString picture = QDir(pictures).filePath(pictureName);
    InMemoryUserDefaults defaults;
    int copies = 0;
    // Stays invalid until a picture is copied, which the tests use to tell that nothing reached
    // the clipboard.
    QSize copiedSize;
    std::vector<QUrl> opened;
    std::vector<QString> revealed;
    std::vector<QString> openedFolders;
    // The folder the picker answers with; empty means that the user cancelled.
    std::optional<QString> pick;

    // The folders come first because saving an image doesn't create them. The 40 by 40 size
    // matters: a later test tells this file from a 30 by 30 drawn picture by it.
    ShareFixture() {
        QDir().mkpath(pictures);
        QDir().mkpath(downloads);
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::red);
        image.save(picture, "png");
    }

    SocialShareWindow::Services services() {
        SocialShareWindow::Services s;
        s.defaults = &defaults;
        s.copyImage = [this](const QImage& image) {
            // Reports failure for an empty image, so copies counts only real pictures.
            if (image.isNull()) return false;
            ++copies;
            copiedSize = image.size();
            return true;
        };
        s.openUrl = [this](const QUrl& url) { opened.push_back(url); };
        s.reveal = [this](const QString& file) { revealed.push_back(file); };
        s.openFolder = [this](const QString& folder) { openedFolders.push_back(folder); };
        s.pickFolder = [this](const QString&, QWidget*) { return pick; };
        s.downloads = [this] { return downloads; };
        return s;
    }
};

TEST(SocialShareWindowTests, SaveCopyReplacesAtomicallyAndLeavesTheSameFileAlone) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.png"));
    const QString destination = dir.filePath(QStringLiteral("saved.png"));
    const QString link = dir.filePath(QStringLiteral("link.png"));

    struct Case {
        const char* rule;
        std::function<void()> before;
        QString from;
        QString to;
        bool result;
        QString check;
        QByteArray expected;
    } cases[] = {
        {"a new file", [&] { writeFile(source, "picture"); }, source, destination, true, destination, "picture"},
        {"replaces an old file", [&] { writeFile(destination, "old"); }, source, destination, true, destination, "picture"},
        {"the same file by path: success, intact", [] {}, source, source, true, source, "picture"},
        {"the same file through a link: success, intact", [&] { QFile::link(source, link); }, source, link, true, source,
         "picture"},
        {"source gone: false, the old file intact",
         [&] {
             writeFile(destination, "old");
             QFile::remove(link);
         },
         dir.filePath(QStringLiteral("gone.png")), destination, false, destination, "old"},
        {"folder gone: false", [] {}, source, dir.filePath(QStringLiteral("gone/saved.png")), false, source, "picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Runs just before its case and not when the table is built, which keeps the steps in
        // order.
        c.before();
        EXPECT_EQ(SocialShareWindow::saveCopy(c.from, c.to), c.result);
        // Where source and destination are the same file, the source itself is read back, since
        // careless copying would empty it.
        EXPECT_EQ(readAll(c.check), c.expected);
    }
    // Nothing half-written is left beside the destination.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    // The link was removed by the fifth case, so these two names are all that may remain.
    EXPECT_EQ(left, (QStringList{QStringLiteral("saved.png"), QStringLiteral("source.png")}));
}

TEST(SocialShareWindowTests, TheSaveFolderIsTheRememberedDirectoryElseDownloads) {
    QTemporaryDir dir;
    const QString downloads = dir.filePath(QStringLiteral("Downloads"));
    const QString chosen = dir.filePath(QStringLiteral("Chosen"));
    const QString file = dir.filePath(QStringLiteral("file"));
    QDir().mkpath(downloads);
    QDir().mkpath(chosen);
    writeFile(file, "x");
    struct Case {
        const char* rule;
        QVariant stored;
        QString downloads;
        std::optional<QString> folder;
    } cases[] = {
        {"a remembered directory", chosen, downloads, chosen},
        {"nothing remembered: Downloads", QVariant(), downloads, downloads},
        {"not a string: Downloads", QVariant(42), downloads, downloads},
        {"a file: Downloads", file, downloads, downloads},
        {"deleted: Downloads", dir.filePath(QStringLiteral("deleted")), downloads, downloads},
        {"no Downloads either: none", QVariant(), dir.filePath(QStringLiteral("none")), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        InMemoryUserDefaults defaults;
        // An invalid value is not stored at all, so that case tests a missing key and not a key
        // with an empty value.
        if (c.stored.isValid()) defaults.set(SocialShareWindow::saveFolderKey, c.stored);
        // What is remembered has to be text and name a directory that exists at this moment.
        // Otherwise Downloads is used, and if that is missing too, there is no folder.
        EXPECT_EQ(SocialShareWindow::saveFolder(&defaults, c.downloads), c.folder);
    }
    EXPECT_EQ(SocialShareWindow::folderName(chosen), QStringLiteral("Chosen"));
    // With no folder the name still reads "Downloads", so the texts have something to show.
    EXPECT_EQ(SocialShareWindow::folderName(std::nullopt), QStringLiteral("Downloads"));
}

TEST(SocialShareWindowTests, TheHintFollowsTheChosenSiteAndTheSave) {
    // The hint shows just the folder's own name after a slash, although the fixture's Downloads
    // folder lies deep inside a temporary directory.
    const QString from = QStringLiteral("“") + pictureName + QStringLiteral("” from /Downloads");
    struct Case {
        const char* rule;
        std::optional<SocialSite> site;
        bool save;
        QString hint;
    } cases[] = {
        {"no site yet", std::nullopt, false,
         QStringLiteral("Once the site opens, click its add-a-picture button and choose ") + from + QStringLiteral(".")},
        {"X", SocialSite::x, false,
         QStringLiteral("In X, click the picture icon and choose ") + from +
             QStringLiteral(". Your words are filled in; change them if you like.")},
        {"X after a save: the paste offer", SocialSite::x, true,
         QStringLiteral("In X, click the picture icon and choose ") + from +
             QStringLiteral(" (or press Ctrl+V). Your words are filled in; change them if you like.")},
        {"Facebook", SocialSite::facebook, false,
         QStringLiteral("In Facebook, click Photo/video and choose ") + from + QStringLiteral(". Add a few words of your own.")},
        {"LinkedIn", SocialSite::linkedin, false,
         QStringLiteral("In LinkedIn, click Media and choose ") + from + QStringLiteral(". Add a few words of your own.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ShareFixture f;
        SocialShareWindow window(f.picture, QStringLiteral("a+b"), {}, f.services());
        // The save comes before the site is opened, because the offer to paste with Ctrl+V depends
        // on a picture having been copied.
        if (c.save) window.saveImage();
        if (c.site) window.openSite(*c.site);
        EXPECT_EQ(window.hint(), c.hint);
        if (c.site) {
            ASSERT_EQ(f.opened.size(), 1u);
            // The plus sign in the text shows that the address reaches the browser exactly as
            // composeURL built it, without being decoded or encoded again.
            EXPECT_EQ(f.opened.front().toString(QUrl::FullyEncoded), SocialSites::composeURL(*c.site, QStringLiteral("a+b")));
        }
    }
}

TEST(SocialShareWindowTests, SaveImageCopiesIntoTheFolderAndPutsThePictureOnTheClipboard) {
    ShareFixture f;
    SocialShareWindow window(f.picture, QString(), {}, f.services());
    ASSERT_TRUE(window.hasCard());
    EXPECT_EQ(window.folder(), f.downloads);
    window.showInFolder();  // nothing saved yet: the folder opens
    EXPECT_EQ(f.openedFolders, std::vector<QString>{f.downloads});
    window.saveImage();
    EXPECT_EQ(window.saveState(), SocialShareWindow::SaveState::saved);
    EXPECT_EQ(f.copies, 1);
    // The saved file has the same bytes as the picture, so it is copied and not encoded again.
    EXPECT_EQ(readAll(QDir(f.downloads).filePath(pictureName)), readAll(f.picture));
    window.showInFolder();
    // After a save, the same call points at the saved file instead of opening the folder.
    EXPECT_EQ(f.revealed, std::vector<QString>{QDir(f.downloads).filePath(pictureName)});
    window.saveImage();  // once per window
    EXPECT_EQ(f.copies, 1);
}

TEST(SocialShareWindowTests, WithThePictureGoneSaveFailsWithoutAClipboardPromise) {
    ShareFixture f;
    // Removed before the window is built, so the window has no picture to show, save or copy.
    QFile::remove(f.picture);
    SocialShareWindow window(f.picture, QString(), {}, f.services());
    EXPECT_FALSE(window.hasCard());
    window.saveImage();
    EXPECT_EQ(window.saveState(), SocialShareWindow::SaveState::failed);
    EXPECT_EQ(f.copies, 0);
    window.openSite(SocialSite::x);
    // Without a copy on the clipboard, neither the hint nor the labels may offer pasting. With
    // site X chosen, the hint would mention it after a successful copy.
    EXPECT_FALSE(window.hint().contains(QStringLiteral("Ctrl+V")));
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    for (QLabel* label : labels) EXPECT_FALSE(label->text().contains(QStringLiteral("It's copied"))) << label->text().toStdString();
}

TEST(SocialShareWindowTests, AFailedSaveWithThePictureOnTheClipboardSaysSo) {
    ShareFixture f;
    // Takes away both places a save could go: Downloads is deleted and the remembered folder
    // doesn't exist.
    QDir(f.downloads).removeRecursively();
    f.defaults.set(SocialShareWindow::saveFolderKey, f.root.filePath(QStringLiteral("deleted")));
    SocialShareWindow window(f.picture, QString(), {}, f.services());
    EXPECT_EQ(window.folder(), std::nullopt);
    window.saveImage();
    EXPECT_EQ(window.saveState(), SocialShareWindow::SaveState::failed);
    // The copy doesn't depend on the file being written, so the failed save still puts the picture
    // on the clipboard and the window can offer that way out.
    EXPECT_EQ(f.copies, 1);
    bool promised = false;
    for (QLabel* label : window.findChildren<QLabel*>())
        promised = promised || label->text().contains(QStringLiteral("It's copied, so you can paste it with Ctrl+V."));
    EXPECT_TRUE(promised);
}

TEST(SocialShareWindowTests, ChangeRemembersThePickedFolderAndCancelKeepsIt) {
    ShareFixture f;
    SocialShareWindow window(f.picture, QString(), {}, f.services());
    // pick is still empty here, so the folder stays and nothing is stored.
    window.changeFolder();  // cancelled
    EXPECT_EQ(window.folder(), f.downloads);
    EXPECT_FALSE(f.defaults.object(SocialShareWindow::saveFolderKey).isValid());
    f.pick = f.pictures;
    window.changeFolder();
    EXPECT_EQ(window.folder(), f.pictures);
    EXPECT_EQ(f.defaults.object(SocialShareWindow::saveFolderKey).toString(), f.pictures);
    // The hint is built from the new folder, not from the one the window opened with.
    EXPECT_TRUE(window.hint().contains(QStringLiteral("from /pictures")));
}

TEST(SocialShareWindowTests, ShareWeekKeepsOneFreshWindowAndBeepsWithoutAFile) {
    ShareFixture f;
    int beeps = 0;
    ShareWeek::Services services;
    services.beep = [&beeps] { ++beeps; };
    services.window = f.services();
    ShareWeek share(services);

    share.present(std::nullopt);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(share.window());

    share.present(f.picture);
    // A QPointer turns null when the window is deleted, which is how the test later sees that the
    // first one is gone.
    QPointer<SocialShareWindow> first = share.window();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible()) << "made in this turn, shown in the next";
    EXPECT_TRUE(waitUntil([&] { return first && first->isVisible(); }));
    EXPECT_EQ(first->objectName(), QStringLiteral("qa.dialog"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Share Card Preview"));
    // Gives the first window a save and a chosen site, so that the second one can be shown to
    // start without either.
    first->saveImage();
    first->openSite(SocialSite::x);

    share.present(f.picture);
    SocialShareWindow* second = share.window();
    ASSERT_NE(second, first.data());
    EXPECT_TRUE(waitUntil([&] { return second->isVisible(); }));
    EXPECT_EQ(second->saveState(), SocialShareWindow::SaveState::notYet);
    EXPECT_EQ(second->chosen(), std::nullopt);
    // Qt carries out deferred deletions from the event loop, so they are delivered by hand here
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    int visible = 0;
    // Counts by class among all top-level windows, so a leftover share window would be found even
    // if ShareWeek no longer knew it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<SocialShareWindow*>(w)) ++visible;
    EXPECT_EQ(visible, 1);

    // A present without a file beeps and changes nothing else: the window and its file stay.
    share.present(std::nullopt);  // the file presented before stays
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(share.file(), f.picture);
    EXPECT_EQ(share.window(), second);

    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_FALSE(second->isVisible());
}

TEST(SocialShareWindowTests, TheDrawnPictureHandedOverIsShownInsteadOfTheFileOnlyForItsOwnPresent) {
    struct Case {
        const char* rule;
        bool sameFile;
        bool turnPasses;
        bool fileGone;
        // Also the expected answer for hasCard(): a valid size means the window has a picture.
        QSize copied;  // invalid: no picture
    };
    const Case cases[] = {
        {"handed over for the file presented: the drawn picture, nothing decoded", true, false, false, QSize(30, 30)},
        {"handed over for another file: the file's own picture", false, false, false, QSize(40, 40)},
        {"a turn of the loop later it is forgotten: the file's own picture", true, true, false, QSize(40, 40)},
        {"the file gone before the window opens: no picture, drawn or not", true, false, true, QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ShareFixture f;
        ShareWeek::Services services;
        services.window = f.services();
        ShareWeek share(services);
        // The drawn picture is 30 by 30 and the file's is 40 by 40, so the copied size tells which
        // of them the window took.
        QImage drawn(30, 30, QImage::Format_RGB32);
        drawn.fill(Qt::blue);
        share.handOver(c.sameFile ? f.picture : f.root.filePath(QStringLiteral("other.png")), drawn);
        // The loop turns between handing over and presenting, which has to be enough for the drawn
        // picture to be dropped.
        if (c.turnPasses) spin(20);
        // A drawn picture alone isn't enough: with its file gone the window must come up without a
        // card.
        if (c.fileGone) QFile::remove(f.picture);
        share.present(f.picture);
        ASSERT_TRUE(share.window());
        EXPECT_EQ(share.window()->hasCard(), c.copied.isValid());
        share.window()->saveImage();
        EXPECT_EQ(f.copiedSize, c.copied);
    }
}

TEST(SocialShareWindowTests, ReturnIsDoneAndMoreOptionsListsSaveFirst) {
    ShareFixture f;
    ShareWeek::Services services;
    services.window = f.services();
    ShareWeek share(services);
    share.present(f.picture);
    SocialShareWindow* window = share.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    auto* more = window->findChild<QPushButton*>(QStringLiteral("share.moreOptions"));
    ASSERT_TRUE(more);
    // The caller owns the menu. Declared after share, it is deleted before it.
    std::unique_ptr<QMenu> menu(share.makeMenu(window));
    QStringList titles;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"Save Image…", "Copy Image", "X", "Facebook", "Instagram", "Threads", "Bluesky",
                                   "LinkedIn", "Show in Folder"}));
    menu->actions().at(1)->trigger();  // Copy Image
    // Copying from the menu works without a save before it.
    EXPECT_EQ(f.copies, 1);

    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace whiskerly::testing
