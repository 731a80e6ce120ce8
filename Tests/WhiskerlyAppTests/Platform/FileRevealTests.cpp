/*
 * Checks how revealing a file behaves on a private bus, first with no file manager present and
 * then with a fake one. The opener passed in records the URLs it is given, so no real folder
 * window opens. Without a service the file's folder must be opened; with one, the file's URL must
 * reach the service and the opener must stay unused.
 */
#include "Platform/FileReveal.h"

#include "AppTestSupport.h"
#include "Platform/FakeFileManagerService.h"
#include "Platform/PrivateBus.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace whiskerly::testing {
namespace {

class FileRevealTests : public PrivateBusSuite<FileRevealTests> {};

TEST_F(FileRevealTests, AFileManagerIsAskedToShowTheFileElseTheFolderOpens) {
    ASSERT_TRUE(bus && bus->isRunning()) << (bus ? bus->log().toStdString() : std::string());
    QTemporaryDir dir;
    // The space in the name makes the URL encoding visible below. The file itself is never
    // created.
    const QString file = dir.filePath(QStringLiteral("week card.png"));
    std::vector<QUrl> opened;
    auto opener = [&opened](const QUrl& url) { opened.push_back(url); };

    {
        SCOPED_TRACE("no file manager on the bus: the folder opens");
        QDBusConnection client = bus->connect();
        // The FileReveal is a temporary that is gone at the end of this line, so the fallback must
        // still work after its destruction.
        FileReveal(client, opener).reveal(file);
        ASSERT_TRUE(waitUntil([&] { return !opened.empty(); }, 5000));
        EXPECT_EQ(opened.front(), QUrl::fromLocalFile(dir.path()));
        PrivateBus::close(client);
    }

    // Drops the folder from the first part; otherwise the final check for an unused opener would
    // fail.
    opened.clear();
    QDBusConnection serviceSide = bus->connect();
    FakeFileManagerService service;
    ASSERT_TRUE(service.publishOn(serviceSide));
    QDBusConnection client = bus->connect();
    FileReveal(client, opener).reveal(file);
    ASSERT_TRUE(waitUntil([&] { return !service.shown.empty(); }, 5000));
    EXPECT_EQ(service.shown.front(), QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(service.shown.front().front().contains(QStringLiteral("week%20card.png")));
    // Leaves time for a late fallback, so the check below does not pass merely by being early.
    spin(50);
    EXPECT_TRUE(opened.empty());
    PrivateBus::close(client);
    PrivateBus::close(serviceSide);
}

}  // namespace
}  // namespace whiskerly::testing
