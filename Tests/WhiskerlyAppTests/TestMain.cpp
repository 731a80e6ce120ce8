#include "App/MewtideApplication.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application class, so that what it relays can be tested.
    whiskerly::MewtideApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // ctest runs a suite per process: one whose tests were all skipped is reported as skipped
    // (its SKIP_RETURN_CODE), not as passed.
    const auto* run = ::testing::UnitTest::GetInstance();
    if (failed == 0 && run->successful_test_count() == 0 && run->skipped_test_count() > 0) return 77;
    return failed;
}
