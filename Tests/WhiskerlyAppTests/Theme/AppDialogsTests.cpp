/*
 * Checks the words, buttons and keys of the ready-made dialogs and the mail address they open.
 * Each dialog is a plain value holding its texts and actions, built by AppDialogs from the
 * callbacks passed in. The tests either run an action directly or show the dialog in a view and
 * press a key, then count which callbacks ran. The URL opener is replaced as well, so no mail
 * program starts.
 */
#include "Theme/AppDialogs.h"

#include "Theme/ThemedDialogView.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(AppDialogs, TheMailURL) {
    const auto url = AppDialogs::mailUrl(QStringLiteral("help@mewtide.example"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toString(QUrl::FullyEncoded), QStringLiteral("mailto:help@mewtide.example?subject=Mewtide%20help"));
    // An address that brings its own query: the ?cc part must not become a recipient, so the
    // subject has to be the only query left in the URL.
    const auto sneaky = AppDialogs::mailUrl(QStringLiteral("a@b.c?cc=all@corp.example"));
    ASSERT_TRUE(sneaky);
    EXPECT_EQ(sneaky->query(QUrl::FullyDecoded), QStringLiteral("subject=Mewtide help")) << "the address adds no query";
    EXPECT_FALSE(AppDialogs::mailUrl(QString()).has_value());
}

TEST(AppDialogs, StillBrokenEscapeMailsReturnReportsTheCloseButtonNothing) {
    std::vector<QUrl> opened;
    int reports = 0;
    // Records the URL instead of opening it and returns true, as an opener that succeeded.
    const auto opener = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    ThemedDialog dialog = AppDialogs::stillBroken(QStringLiteral("help@mewtide.example"), [&] { ++reports; }, opener);
    EXPECT_EQ(dialog.art, QStringLiteral("empty-state"));
    EXPECT_EQ(dialog.title, QStringLiteral("Still missing after a reload"));
    EXPECT_EQ(dialog.message,
              QStringLiteral("Sorry about this. Send us a report and we'll help. Your reminders and history are safe."));
    EXPECT_TRUE(dialog.points.empty());
    {
        // Each block shows the same dialog in a view of its own, while both counters run on
        // through the test. Escape belongs to the mail action here and must not send a report as
        // well.
        ThemedDialogView view(dialog);
        view.onDismiss = [] {};
        view.show();
        QTest::keyClick(&view, Qt::Key_Escape);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded),
                  QStringLiteral("mailto:help@mewtide.example?subject=Mewtide%20help"));
        EXPECT_EQ(reports, 0);
    }
    {
        ThemedDialogView view(dialog);
        view.onDismiss = [] {};
        view.show();
        QTest::keyClick(&view, Qt::Key_Return);
        EXPECT_EQ(reports, 1);
    }
    {
        ThemedDialogView view(dialog);
        view.show();
        view.close();
        // Still the totals of the two blocks above, one mail and one report, so closing the window
        // ran neither action.
        EXPECT_EQ(opened.size(), 1u);
        EXPECT_EQ(reports, 1);
    }
}

TEST(AppDialogs, StillBrokenWithoutAnAddressOffersOnlyTheReport) {
    int reports = 0;
    int opened = 0;
    ThemedDialog dialog = AppDialogs::stillBroken(QString(), [&] { ++reports; }, [&](const QUrl&) {
        ++opened;
        return true;
    });
    ASSERT_EQ(dialog.actions.size(), 1u);
    EXPECT_EQ(dialog.actions[0].title, QStringLiteral("Send Report"));
    // Without an address there is no mail action, and Escape must not fall to the report instead.
    EXPECT_EQ(ThemedDialogs::escapeAction(dialog), nullptr);
    dialog.actions[0].run();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(opened, 0);
}

TEST(AppDialogs, ReportWithoutMailUsesOurPlatformsWords) {
    int opened = 0;
    ThemedDialog dialog = AppDialogs::reportWithoutMail(QStringLiteral("x@y.z"), [&](const QUrl&) {
        ++opened;
        return true;
    });
    EXPECT_EQ(dialog.title, QStringLiteral("Your report is ready"));
    EXPECT_EQ(dialog.message,
              QStringLiteral("It's open in your file manager. Attach it to an email to us and we'll take a look."));
    EXPECT_FALSE(dialog.art.has_value());
    ASSERT_EQ(dialog.actions.size(), 2u);
    EXPECT_EQ(dialog.actions[0].title, QStringLiteral("Got It"));
    EXPECT_EQ(ThemedDialogs::defaultActionTitle(dialog), QStringLiteral("Send Email"));
    // Actions are reached by position: 0 is "Got It" and 1 the mail action, so a change of order
    // has to be made here too.
    dialog.actions[1].run();
    EXPECT_EQ(opened, 1);
}

TEST(AppDialogs, RemovingACustomCat) {
    struct Case {
        const char* rule;
        QString name;
        std::optional<QString> replacement;
        QString message;
    };
    // An empty replacement means that the cat is not in use; otherwise it names the look that
    // takes over, and the message mentions it first.
    const Case cases[] = {
        {"not in use: the name first, exactly as given", QStringLiteral("mr. Biscuits"), std::nullopt,
         QStringLiteral("mr. Biscuits leaves this computer. To have them back, add their cat file again.")},
        {"in use: the name twice, 's even after an s", QStringLiteral("Boots"), QStringLiteral("Orange Tabby"),
         QStringLiteral("Orange Tabby takes Boots's place on your desktop, and Boots leaves this computer. To have them "
                        "back, add their cat file again.")},
        {"in use without Orange Tabby: the look that follows", QStringLiteral("Boots"), QStringLiteral("Siamese"),
         QStringLiteral("Siamese takes Boots's place on your desktop, and Boots leaves this computer. To have them "
                        "back, add their cat file again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        int removed = 0;
        const ThemedDialog dialog = AppDialogs::removeCustomCat(c.name, c.replacement, [&] { ++removed; });
        // The name goes in unchanged, so "mr. Biscuits" keeps its small m even though it opens the
        // message.
        EXPECT_EQ(dialog.title, QStringLiteral("Remove ") + c.name + QStringLiteral("?"));
        EXPECT_EQ(dialog.message, c.message);
        EXPECT_EQ(ThemedDialogs::defaultActionTitle(dialog), QStringLiteral("Cancel"));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            // Every key gets a fresh view, because one press already dismisses it. Cancel is the
            // default action, so Return closes the dialog just as Escape does.
            ThemedDialogView view(dialog);
            int closed = 0;
            view.onDismiss = [&] { ++closed; };
            view.show();
            QTest::keyClick(&view, key);
            EXPECT_EQ(closed, 1) << key;
        }
        EXPECT_EQ(removed, 0) << "neither key removes";
        // Run directly and by position: 0 is Cancel, 1 removes. The count going from 0 to 1 shows
        // that building and dismissing the dialog had removed nothing.
        dialog.actions[1].run();
        EXPECT_EQ(removed, 1) << "only its button does";
    }
}

}  // namespace
