#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Core tests get an event loop for the few helpers that use the main queue, and their own
// throw-away XDG folders so nothing touches the developer's real settings.
int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
