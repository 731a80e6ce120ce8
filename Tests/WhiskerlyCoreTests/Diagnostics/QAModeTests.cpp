/*
 * Checks that QA mode is allowed for one exact bundle identifier in a debug build and refused for
 * the other combinations tried.
 */
#include "Diagnostics/QAMode.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(QAMode, OnlyTheQABuildForDebugging) {
    struct ModeCase {
        const char* rule;
        std::optional<QString> bundleID;
        BuildKind build;
        bool allowed;
    };
    const QString qa = QLatin1String(QAMode::bundleID);
    // Each refused row changes one condition from the first row. A missing identifier and an empty
    // one are separate inputs, and both are refused.
    const ModeCase cases[] = {
        {"the QA build for debugging", qa, BuildKind::debug, true},
        {"a release of the QA build", qa, BuildKind::release, false},
        {"no identifier", std::nullopt, BuildKind::debug, false},
        {"the application's own identifier", QStringLiteral("dev.whiskerly.app"), BuildKind::debug, false},
        {"identifiers match case", qa.toUpper(), BuildKind::debug, false},
        {"a longer identifier", qa + QStringLiteral(".x"), BuildKind::debug, false},
        {"an empty identifier", QString(), BuildKind::debug, false},
    };
    // The rows above are built from the constant, so a changed constant would still pass them.
    // This pins its actual text.
    EXPECT_EQ(qa, QStringLiteral("dev.whiskerly.app.qa"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(QAMode::isAllowed(c.bundleID, c.build), c.allowed);
    }
}

}  // namespace
