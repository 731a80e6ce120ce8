#include "Platform/PasswdUserAccount.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace whiskerly;

namespace {

TEST(PasswdUserAccount, NameFromGecos) {
    struct Case {
        const char* rule;
        QByteArray gecos;
        QByteArray login;
        const char* expected;
    };
    const Case cases[] = {
        {"up to the first comma", "Ada Lovelace,Room 12,555-1234,", "ada", "Ada Lovelace"},
        {"ampersand is the capitalised login", "& Smith,,,", "john", "John Smith"},
        {"every ampersand", "& & Jr", "bo", "Bo Bo Jr"},
        {"ampersand with an empty login", "& Smith", "", " Smith"},
        {"empty", "", "ada", ""},
        {"only commas", ",,,", "ada", ""},
        {"UTF-8", "J\xc3\xbcrgen Gro\xc3\x9f", "jg", "J\u00fcrgen Gro\u00df"},
        {"a title stays in the full name", "Dr. Grace Hopper", "grace", "Dr. Grace Hopper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(PasswdUserAccount::nameFromGecos(c.gecos, c.login), QString::fromUtf8(c.expected));
    }
    // Bytes that are not text, braces and control characters come through without a crash.
    const QByteArray junk("\xff\xfe{hey}\x01\x7f&,x", 10);
    EXPECT_FALSE(PasswdUserAccount::nameFromGecos(junk, QByteArray("\xc3", 1)).contains(QLatin1Char(',')));
}

TEST(PasswdUserAccount, ReadsTheRunningAccount) {
    // The account the tests run as has a passwd entry; its name is that entry's GECOS field.
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const auto name = PasswdUserAccount().fullName();
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, PasswdUserAccount::nameFromGecos(entry->pw_gecos ? entry->pw_gecos : "", entry->pw_name));
}

}  // namespace
