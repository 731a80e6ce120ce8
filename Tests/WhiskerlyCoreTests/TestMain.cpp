#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Core tests get an event loop for the few helpers that use the main queue, and their own
// throw-away XDG folders so nothing touches the developer's real settings.
int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // ctest runs a suite per process: one whose tests were all skipped is reported as skipped
    // (its SKIP_RETURN_CODE), not as passed.
    const auto* run = ::testing::UnitTest::GetInstance();
    if (failed == 0 && run->successful_test_count() == 0 && run->skipped_test_count() > 0) return 77;
    return failed;
}
