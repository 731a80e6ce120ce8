/*
 * Checks the text that goes with a shared card and where its website part comes from. Card
 * contents are built by hand and the finished string is compared whole, so a stray blank or a
 * changed separator fails. The second test changes the process environment between calls, which
 * works only because the website is looked up again on each call.
 */
#include "Activity/SocialShare.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace whiskerly;

namespace {

ShareCard::Content postContent(int done, int target) {
    ShareCard::Content content;
    content.title = QStringLiteral("Miso & me had a good week");
    content.breaksDone = done;
    content.breaksTarget = target;
    return content;
}

TEST(SocialShareTests, PostTextJoinsTitleBreaksPawAndHashtag) {
    const QString paw = QString::fromUtf8("\xF0\x9F\x90\xBE");
    struct Case {
        const char* rule;
        int done;
        int target;
        QString website;
        QString text;
    } cases[] = {
        {"with a target and a website", 7, 12, QStringLiteral("mewtide.example"),
         "Miso & me had a good week: 7 of 12 breaks this week " + paw + " #Mewtide mewtide.example"},
        {"no website ends at the hashtag, no trailing blank", 7, 12, QString(),
         "Miso & me had a good week: 7 of 12 breaks this week " + paw + " #Mewtide"},
        {"past the target: no of-part", 14, 12, QString(),
         "Miso & me had a good week: 14 breaks this week " + paw + " #Mewtide"},
        {"no target: no of-part", 3, 0, QString(), "Miso & me had a good week: 3 breaks this week " + paw + " #Mewtide"},
    };
    // The of-part appears only when the target is above zero and not passed: 7 against 12 gives "7
    // of 12", while 14 against 12 and 3 against 0 give the bare number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SocialShare::postText(postContent(c.done, c.target), c.website), c.text);
    }
}

TEST(SocialShareTests, WebsiteComesFromTheBuildConfigurationAndIsEmptyByDefault) {
    ::unsetenv("WKWebsiteHost");
    EXPECT_TRUE(SocialShare::website().isEmpty());
    // Without a second argument postText falls back to the configured website, so this checks the
    // same lookup through the default.
    EXPECT_TRUE(SocialShare::postText(postContent(1, 2)).endsWith(QStringLiteral("#Mewtide")));
    ::setenv("WKWebsiteHost", "mewtide.example", 1);
    EXPECT_EQ(SocialShare::website(), QStringLiteral("mewtide.example"));
    EXPECT_TRUE(SocialShare::postText(postContent(1, 2)).endsWith(QStringLiteral("#Mewtide mewtide.example")));
    ::unsetenv("WKWebsiteHost");
}

}  // namespace
