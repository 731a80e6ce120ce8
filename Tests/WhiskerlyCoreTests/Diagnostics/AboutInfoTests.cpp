#include "Diagnostics/AboutInfo.h"

#include <gtest/gtest.h>
#include <vector>

using namespace whiskerly;

namespace {

using Text = std::optional<QString>;

TEST(AboutInfo, VersionLineAndCornerMark) {
    struct Case {
        Text shortVersion;
        Text build;
        const char* line;
        const char* mark;
    };
    // Values are trimmed and a blank one counts as absent. The build number appears only beside a
    // version: a blank version with build 212 gives the unknown text, and the corner mark shrinks
    // to the product name.
    const std::vector<Case> cases{
        {QStringLiteral("1.4"), QStringLiteral("212"), "Version 1.4 (212)", "Mewtide 1.4 (212)"},
        {QStringLiteral(" 1.4\n"), QStringLiteral("  "), "Version 1.4", "Mewtide 1.4"},
        {QStringLiteral("1.4"), std::nullopt, "Version 1.4", "Mewtide 1.4"},
        {QStringLiteral("   "), QStringLiteral("212"), "Version unknown", "Mewtide"},
        {std::nullopt, std::nullopt, "Version unknown", "Mewtide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(AboutInfo::versionLine(c.shortVersion, c.build), QString::fromUtf8(c.line));
        EXPECT_EQ(AboutInfo::cornerMark(c.shortVersion, c.build), QString::fromUtf8(c.mark));
    }
}

TEST(AboutInfo, CopyrightIsTheFirstYearUntilALaterYearMakesARange) {
    // A current year before the first one, as from a wrong clock, must not produce a backwards
    // range.
    EXPECT_EQ(AboutInfo::copyright(2020), QStringLiteral("© 2026 The Mewtide authors"));
    EXPECT_EQ(AboutInfo::copyright(2026), QStringLiteral("© 2026 The Mewtide authors"));
    EXPECT_EQ(AboutInfo::copyright(2027), QStringLiteral("© 2026–2027 The Mewtide authors"));
}

TEST(AboutInfo, SupportEmailFallsBackToThePlaceholder) {
    struct Case {
        Text configured;
        QString expected;
    };
    const QString placeholder = AboutInfo::placeholderSupportEmail;
    // Accepted after trimming: one @ with text on both sides, a dot in the domain and no inner
    // space. A second @ is refused wherever it stands, even at the start or end.
    const std::vector<Case> cases{
        {QStringLiteral(" help@mewtide.example\n"), QStringLiteral("help@mewtide.example")},
        {QStringLiteral("help@@mewtide.example"), placeholder},
        {QStringLiteral("@help@mewtide.example"), placeholder},
        {QStringLiteral("help@mewtide.example@"), placeholder},
        {QStringLiteral("help@localhost"), placeholder},
        {QStringLiteral("a@b@c.example"), placeholder},
        {QStringLiteral("he lp@mewtide.example"), placeholder},
        {QStringLiteral("@mewtide.example"), placeholder},
        {std::nullopt, placeholder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured.value_or(QStringLiteral("(absent)")).toStdString());
        EXPECT_EQ(AboutInfo::supportEmail(c.configured), c.expected);
        // The placeholder check must tell a fallback result from a configured address.
        EXPECT_EQ(AboutInfo::isPlaceholder(AboutInfo::supportEmail(c.configured)), c.expected == placeholder);
    }
}

TEST(AboutInfo, SupportURLNeedsHttpsAndAHost) {
    struct Case {
        Text configured;
        Text expected;
    };
    // The scheme is matched without regard to case, and surrounding spaces are dropped. Three
    // slashes leave the host empty, so that link is refused despite its scheme.
    const std::vector<Case> cases{
        {QStringLiteral(" https://mewtide.example/help "), QStringLiteral("https://mewtide.example/help")},
        {QStringLiteral("HTTPS://mewtide.example/help"), QStringLiteral("HTTPS://mewtide.example/help")},
        {QStringLiteral("http://mewtide.example/help"), std::nullopt},
        {QStringLiteral("https:///help"), std::nullopt},
        {QStringLiteral("mewtide.example/help"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured.value_or(QStringLiteral("(absent)")).toStdString());
        const std::optional<QUrl> url = AboutInfo::supportURL(c.configured);
        // The expected text decides whether a link must come back; an accepted link is then
        // checked by its host.
        ASSERT_EQ(url.has_value(), c.expected.has_value());
        if (url) {
            EXPECT_EQ(url->host(), QStringLiteral("mewtide.example"));
        }
    }
}

}  // namespace
