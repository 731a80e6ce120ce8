/*
 * Pins the texts of the two message button layouts (category ids, button titles, stored names) and
 * how a bubble's own titles are mapped back to a layout. Parsing a stored name is strict, while
 * matching goes by the primary title alone, so the two lookups accept different strings.
 */
#include "Reminders/MessageButtons.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(MessageButtons, LayoutsTheirCategoriesAndTitles) {
    ASSERT_EQ(MessageButtonLayouts::allCases.size(), 2u);
    EXPECT_EQ(MessageButtonLayouts::allCases[0], MessageButtons::startNotNow);
    EXPECT_EQ(categoryID(MessageButtons::startNotNow), QStringLiteral("message.startNotNow"));
    EXPECT_EQ(categoryID(MessageButtons::doneLater), QStringLiteral("message.doneLater"));
    EXPECT_EQ(titles(MessageButtons::startNotNow), std::make_pair(QStringLiteral("Start Focus"), QStringLiteral("Not now")));
    EXPECT_EQ(titles(MessageButtons::doneLater), std::make_pair(QStringLiteral("Doing it"), QStringLiteral("Later")));

    EXPECT_EQ(messageButtonsFromString(QStringLiteral("doneLater")), MessageButtons::doneLater);
    EXPECT_EQ(messageButtonsFromString(QStringLiteral("startNotNow")), MessageButtons::startNotNow);
    // Stored names are matched with their case, so a capital D is unknown; a null string also
    // gives no layout rather than a default.
    EXPECT_EQ(messageButtonsFromString(QStringLiteral("DoneLater")), std::nullopt);
    EXPECT_EQ(messageButtonsFromString(QString()), std::nullopt);
}

TEST(MessageButtons, MatchingABubblesTitlesLooksOnlyAtThePrimary) {
    struct Case {
        std::optional<QString> primary, secondary;
        std::optional<MessageButtons> expected;
    };
    // The first row pairs Start with Later, the other layout's second title, and still gets
    // startNotNow. Start Focus, the title this layout itself reports, matches nothing, so the
    // result of titles() can't be fed back into matching().
    const Case cases[] = {
        {QStringLiteral("Start"), QStringLiteral("Later"), MessageButtons::startNotNow},
        {QStringLiteral("Start"), std::nullopt, MessageButtons::startNotNow},
        {QStringLiteral("Doing it"), QStringLiteral("Not now"), MessageButtons::doneLater},
        {QStringLiteral("Start Focus"), QStringLiteral("Not now"), std::nullopt},
        {QStringLiteral("start"), QStringLiteral("Not now"), std::nullopt},
        {std::nullopt, QStringLiteral("Later"), std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.primary.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(MessageButtonLayouts::matching(c.primary, c.secondary), c.expected);
    }
}

}  // namespace
