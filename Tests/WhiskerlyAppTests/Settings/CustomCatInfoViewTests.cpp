/*
 * Checks how the view cleans its inputs and what its buttons open. The static helpers are tested
 * first with good and bad values, then a view is built with an opener that records each address
 * instead of launching anything. A last view without inputs shows which button disappears and
 * which one falls back.
 */
#include "Settings/CustomCatInfoView.h"

#include "Diagnostics/AboutInfo.h"
#include "Theme/PillButton.h"

#include <gtest/gtest.h>

using namespace whiskerly;

TEST(CustomCatInfoView, TheAddressFallsBackAndTheButtonsOpenTheirLinks) {
    EXPECT_EQ(CustomCatInfoView::email(QStringLiteral(" cats@example.com ")), "cats@example.com");
    // Three ways to fail: no value, no at sign, and a domain without a dot.
    for (const std::optional<QString>& bad : {std::optional<QString>(), std::optional<QString>("not an address"),
                                              std::optional<QString>("a@b")})
        EXPECT_EQ(CustomCatInfoView::email(bad), AboutInfo::placeholderSupportEmail);
    // Scheme and host are kept, while the path and query give way to the faq fragment.
    EXPECT_EQ(CustomCatInfoView::pricingURL(QUrl("https://mewtide.example/help/page?x=1")),
              QUrl("https://mewtide.example/#faq"));
    EXPECT_EQ(CustomCatInfoView::pricingURL(std::nullopt), std::nullopt);

    std::vector<QUrl> opened;
    CustomCatInfoView view(QUrl("https://mewtide.example/help"), QStringLiteral("cats@example.com"),
                           [&](const QUrl& url) {
                               opened.push_back(url);
                               return true;
                           });
    ASSERT_NE(view.pricingLink(), nullptr);
    ASSERT_NE(view.emailButton(), nullptr);
    EXPECT_EQ(view.pricingLink()->toolTip(), "mewtide.example");
    EXPECT_EQ(view.emailButton()->toolTip(), "cats@example.com");
    view.pricingLink()->click();
    view.emailButton()->click();
    // Stops the test before the indexed reads below if a click opened nothing.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl("https://mewtide.example/#faq"));
    EXPECT_EQ(opened[1].scheme(), "mailto");
    EXPECT_EQ(opened[1].path(), "cats@example.com");
    // Asks for the encoded form so that the spaces in the subject are compared as %20.
    EXPECT_EQ(opened[1].query(QUrl::FullyEncoded), "subject=My%20own%20cat%20for%20Mewtide");

    CustomCatInfoView withoutSite(std::nullopt, std::nullopt, {});
    EXPECT_EQ(withoutSite.pricingLink(), nullptr) << "no site, no pricing link";
    ASSERT_NE(withoutSite.emailButton(), nullptr);
    EXPECT_EQ(withoutSite.emailButton()->toolTip(), AboutInfo::placeholderSupportEmail);
}
