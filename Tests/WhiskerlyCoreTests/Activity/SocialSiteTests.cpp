/*
 * Checks how each social site's compose address is built from a post text, and how sites convert
 * to and from their stored names. The address tests compare complete strings, so the order of
 * query items and the case of hex digits count. The other tests walk the shared list of sites, so
 * a site added there is tested without a new case and must fit the expectations here.
 */
#include "Activity/SocialSite.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(SocialSiteTests, ComposeURLsEncodeTheirQueryItems) {
    const QString paw = QString::fromUtf8("\xF0\x9F\x90\xBE");
    struct Case {
        const char* rule;
        SocialSite site;
        QString text;
        QString url;
    } cases[] = {
        {"blank, #, & and = are encoded, + becomes %2B", SocialSite::x, QStringLiteral("a+b c#d&e=f"),
         QStringLiteral("https://x.com/intent/post?text=a%2Bb%20c%23d%26e%3Df")},
        {"the kept set stays as typed", SocialSite::threads, QStringLiteral("-._~!$'()*,;:@/?"),
         QStringLiteral("https://www.threads.net/intent/post?text=-._~!$'()*,;:@/?")},
        {"the paw is its UTF-8 bytes in upper-case hex", SocialSite::bluesky, paw,
         QStringLiteral("https://bsky.app/intent/compose?text=%F0%9F%90%BE")},
        {"a typed %2B reaches the page as typed", SocialSite::x, QStringLiteral("%2B"),
         QStringLiteral("https://x.com/intent/post?text=%252B")},
        {"an empty text leaves the name and equals sign", SocialSite::x, QString(),
         QStringLiteral("https://x.com/intent/post?text=")},
        {"LinkedIn's shareActive comes first", SocialSite::linkedin, QStringLiteral("hi there"),
         QStringLiteral("https://www.linkedin.com/feed/?shareActive=true&text=hi%20there")},
        {"LinkedIn with an empty text keeps both items", SocialSite::linkedin, QString(),
         QStringLiteral("https://www.linkedin.com/feed/?shareActive=true&text=")},
        {"Facebook ignores the text and has no question mark", SocialSite::facebook, QStringLiteral("a&b"),
         QStringLiteral("https://www.facebook.com/")},
        {"Instagram ignores the text and has no question mark", SocialSite::instagram, QStringLiteral("a&b"),
         QStringLiteral("https://www.instagram.com/create/select/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A typed plus must become %2B because form decoding reads a bare plus as a blank. The
        // percent sign is encoded as well, so a typed "%2B" turns into "%252B" and decodes back to
        // what was typed instead of to a plus.
        EXPECT_EQ(SocialSites::composeURL(c.site, c.text), c.url);
    }
}

TEST(SocialSiteTests, RawValuesAreExactAndTheOrderIsTheWindows) {
    std::vector<QString> names;
    for (SocialSite site : SocialSites::all) {
        // Each raw value must survive the round trip, or a site written as text could not be read
        // back.
        EXPECT_EQ(SocialSites::fromString(SocialSites::toString(site)), site);
        names.push_back(SocialSites::name(site));
    }
    EXPECT_EQ(names, (std::vector<QString>{"X", "Facebook", "Instagram", "Threads", "Bluesky", "LinkedIn"}));
    // Parsing takes the raw value, not the display name, and is case-sensitive: "linkedin" is
    // found, "LinkedIn" gives no site.
    EXPECT_FALSE(SocialSites::fromString(QStringLiteral("X")));
    EXPECT_FALSE(SocialSites::fromString(QStringLiteral("LinkedIn")));
    EXPECT_EQ(SocialSites::fromString(QStringLiteral("linkedin")), SocialSite::linkedin);
}

TEST(SocialSiteTests, OnlyXThreadsAndBlueskyFillInTheText) {
    for (SocialSite site : SocialSites::all) {
        SCOPED_TRACE(SocialSites::toString(site).toStdString());
        // The remaining sites must answer false, LinkedIn among them, even though its compose
        // address carries the text.
        const bool expected = site == SocialSite::x || site == SocialSite::threads || site == SocialSite::bluesky;
        EXPECT_EQ(SocialSites::fillsInText(site), expected);
    }
    EXPECT_EQ(SocialSites::addPhotoButton(SocialSite::facebook), QStringLiteral("Photo/video"));
    EXPECT_EQ(SocialSites::addPhotoButton(SocialSite::linkedin), QStringLiteral("Media"));
}

}  // namespace
