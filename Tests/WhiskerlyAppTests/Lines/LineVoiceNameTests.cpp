/*
 * Checks how a first name is taken from the account's full name and how it is worked into a voiced
 * line. Account text goes through the passwd parser into a fake account, so the table covers
 * parsing and name picking together; the last test uses the real account.
 */
#include "Lines/LineVoiceName.h"

#include "Lines/CatLinePools.h"
#include "Platform/PasswdUserAccount.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserAccount.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

class FakeUserAccount final : public UserAccount {
public:
    // Left unset it stands for an account without a passwd entry, which must give an empty first
    // name.
    std::optional<QString> name;
    std::optional<QString> fullName() const override { return name; }
};

TEST(LineVoiceName, FirstNameFromTheAccount) {
    struct Case {
        const char* rule;
        std::optional<QByteArray> gecos;
        const char* expected;
    };
    const Case cases[] = {
        {"commas", QByteArray("Ada Lovelace,Room 12,,"), "Ada"},
        {"ampersand", QByteArray("& Smith,,,"), "Sam"},
        {"a title", QByteArray("Prof. Alan Turing"), "Alan"},
        {"empty", QByteArray(""), ""},
        {"no passwd entry", std::nullopt, ""},
        {"braces are a name like any other", QByteArray("{hey} {, pal}"), "{hey}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        FakeUserAccount account;
        // The login name replaces an ampersand, capitalized: "& Smith" with "sam" becomes "Sam
        // Smith", and the first name is "Sam".
        if (c.gecos) account.name = PasswdUserAccount::nameFromGecos(*c.gecos, "sam");
        EXPECT_EQ(LineVoiceName::firstFrom(account), QString::fromUtf8(c.expected));
    }
}

TEST(LineVoiceName, EmptyOrOddNamesVoiceSafely) {
    // No name: friendly says "friend". A name with braces is said as it is.
    LineVoice nameless(LineTone::friendly, QString());
    nameless.alwaysName = true;
    EXPECT_EQ(nameless.apply(QStringLiteral("{hey}!")), QStringLiteral("Hey friend!"));
    LineVoice braces(LineTone::friendly, QStringLiteral("{hey}"));
    braces.alwaysName = true;
    // The inserted name is not expanded a second time, so its braces come out unchanged in both
    // places.
    EXPECT_EQ(braces.apply(QStringLiteral("{hey}{, pal}")), QStringLiteral("Hey {hey}, {hey}"));
}

TEST(LineVoiceName, LineVoicePairsTheStoredToneWithTheFirstName) {
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store(defaults);
    store.update([](AppPreferences& p) { p.lineTone = LineTone::buddy; });
    const auto voice = lineVoice(store);
    EXPECT_EQ(voice.tone, LineTone::buddy);
    EXPECT_EQ(voice.firstName, LineVoiceName::first());
    // The result depends on who runs the tests, so it is compared with a fresh lookup and not with
    // a fixed name.
    EXPECT_EQ(LineVoiceName::first(), LineVoiceName::firstFrom(PasswdUserAccount()));
    EXPECT_FALSE(voice.alwaysName);
}

}  // namespace
