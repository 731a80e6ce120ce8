/*
 * Checks how the recap and share dates and the last recap line are kept in a user defaults store.
 * WeeklyRecapMemory works on a store it is given, so the tests write through one side and read
 * through the other to pin down both the key names and the stored types. Unset or unusable values
 * come back as an empty optional, and a last test takes a date through a file on disk.
 */
#include "Bubbles/WeeklyRecapMemory.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>

#include <limits>

using namespace whiskerly;

namespace {

TEST(WeeklyRecapMemory, DatesAreStoredAsSecondsSince2001UnderTheirKeys) {
    InMemoryUserDefaults defaults;
    WeeklyRecapMemory memory(defaults);
    EXPECT_FALSE(memory.recapLastShown());
    EXPECT_FALSE(memory.recapLastLine());
    EXPECT_FALSE(memory.shareLastOffered());

    memory.setRecapLastShown(Date(787000000.25));
    // A negative value is a moment before the 2001 reference date and must be kept like any other.
    // The fractions .25 and .5 are exact in binary, so exact comparison works.
    memory.setShareLastOffered(Date(-12.5));
    memory.setRecapLastLine(QStringLiteral("Last week you took 9 breaks."));

    EXPECT_EQ(defaults.object(QStringLiteral("weeklyRecap.lastShown")).typeId(), QMetaType::Double);
    EXPECT_EQ(defaults.object(QStringLiteral("weeklyRecap.lastShown")).toDouble(), 787000000.25);
    EXPECT_EQ(defaults.object(QStringLiteral("shareNudge.lastOffered")).toDouble(), -12.5);
    EXPECT_EQ(defaults.string(QStringLiteral("weeklyRecap.lastLine")), QStringLiteral("Last week you took 9 breaks."));
    EXPECT_EQ(memory.recapLastShown(), Date(787000000.25));
    EXPECT_EQ(memory.shareLastOffered(), Date(-12.5));
}

TEST(WeeklyRecapMemory, AValueOfAnotherTypeReadsAsAbsent) {
    struct Case {
        const char* rule;
        QVariant value;
        bool readsAsDate;
    };
    // The stored type decides, not whether QVariant could convert the value: a flag and the text
    // "787000000" would both turn into a number, yet they must read as absent.
    const Case cases[] = {
        {"a whole number, as a JSON file gives one back", QVariant(qint64(787000000)), true},
        {"a flag is not a date", QVariant(true), false},
        {"a text is not a date", QVariant(QStringLiteral("787000000")), false},
        {"a list is not a date", QVariant(QVariantList{1.0}), false},
        {"not a finite number", QVariant(std::numeric_limits<double>::infinity()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        InMemoryUserDefaults defaults;
        defaults.set(QStringLiteral("weeklyRecap.lastShown"), c.value);
        defaults.set(QStringLiteral("shareNudge.lastOffered"), c.value);
        WeeklyRecapMemory memory(defaults);
        EXPECT_EQ(memory.recapLastShown().has_value(), c.readsAsDate);
        EXPECT_EQ(memory.shareLastOffered().has_value(), c.readsAsDate);
    }
    InMemoryUserDefaults defaults;
    defaults.set(QStringLiteral("weeklyRecap.lastLine"), 42.0);
    EXPECT_FALSE(WeeklyRecapMemory(defaults).recapLastLine());
}

TEST(WeeklyRecapMemory, SurvivesTheDefaultsFileWithAWholeSecondDate) {
    // Declared first so that it is destroyed last, after the stores that use the folder.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        // The inner scope ends the first store before a second one opens the same folder and name.
        // A whole number of seconds may return from the file as an integer, which must still read
        // as a date.
        FileUserDefaults defaults(folder.path(), QStringLiteral("standard"));
        WeeklyRecapMemory(defaults).setRecapLastShown(Date(787000000));
    }
    FileUserDefaults reread(folder.path(), QStringLiteral("standard"));
    EXPECT_EQ(WeeklyRecapMemory(reread).recapLastShown(), Date(787000000));
}

}  // namespace
