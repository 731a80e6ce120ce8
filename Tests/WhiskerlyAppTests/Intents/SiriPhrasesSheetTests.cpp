/*
 * Drives the sheet that lists the voice commands over a harness with a temporary commands folder.
 * A listing runs when the sheet is shown, on its button, after an add and when the application
 * becomes active; the rows and the status line follow its result, which comes back through the
 * event loop. So the tests wait for a text or a visible widget instead of reading right after a
 * click.
 */
#include "Intents/SiriPhrasesSheet.h"

#include "AppTestSupport.h"
#include "Intents/VoiceCommandsHarness.h"
#include "Theme/PillButton.h"
#include "Theme/ThemeDivider.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::VoiceCommandsHarness;
using whiskerly::testing::spin;
using whiskerly::testing::waitUntil;

namespace {

class SiriPhrasesSheetTest : public ::testing::Test {
protected:
    VoiceCommandsHarness voice;
    int done = 0;
    // Declared after voice, so it is destroyed before the model it refers to.
    std::unique_ptr<SiriPhrasesSheet> sheet;

    void SetUp() override { sheet = std::make_unique<SiriPhrasesSheet>(*voice.model, [this] { ++done; }); }

    // Shows the sheet and waits for the listing it starts.
    void showAndWait() {
        // Read before show(), which starts the listing. The count goes up as a listing starts, not
        // when its result is in, hence the short spin after it.
        const int before = voice.listCount();
        sheet->show();
        ASSERT_TRUE(waitUntil([&] { return voice.listCount() > before; }));
        spin(20);
    }

    std::vector<bool> addedRows() const {
        std::vector<bool> added;
        for (const auto& row : sheet->rows()) {
            // A row shows either its Added mark or its Add button, never both or neither.
            // isVisibleTo asks relative to the sheet, so it works even while the sheet itself is
            // hidden.
            EXPECT_NE(row.added->isVisibleTo(sheet.get()), row.add->isVisibleTo(sheet.get()));
            added.push_back(row.added->isVisibleTo(sheet.get()));
        }
        return added;
    }
};

TEST_F(SiriPhrasesSheetTest, TheRowsAndTheStatusLineFollowTheLastListing) {
    showAndWait();
    EXPECT_EQ(sheet->status()->text(), QStringLiteral("0 of 7 added."));
    EXPECT_EQ(addedRows(), std::vector<bool>(7, false));

    // Files put in the folder directly go unnoticed until something asks for a new listing.
    for (const auto& command : VoiceCommands::all()) voice.addByHand(command.phrase);
    sheet->checkAgainButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sheet->status()->text() == QStringLiteral("All 7 added."); }));
    EXPECT_EQ(addedRows(), std::vector<bool>(7, true));

    // A failed check says so and keeps what the last good one found.
    voice.breakFolder();
    sheet->checkAgainButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sheet->status()->text() == SiriPhrasesSheet::failedLine; }));
    EXPECT_EQ(sheet->status()->text(), QStringLiteral("We couldn't check the Shortcuts folder. Press Check Again."));
    EXPECT_EQ(addedRows(), std::vector<bool>(7, true));
}

TEST_F(SiriPhrasesSheetTest, AddTurnsItsRowToAddedAndCountsIt) {
    showAndWait();
    const auto& rows = sheet->rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[5].add->accessibleName(), QStringLiteral("Add Show my cat"));
    rows[5].add->click();
    ASSERT_TRUE(waitUntil([&] { return rows[5].added->isVisibleTo(sheet.get()); }));
    EXPECT_EQ(sheet->status()->text(), QStringLiteral("1 of 7 added."));
    EXPECT_TRUE(QFile::exists(voice.folder + QStringLiteral("/Show my cat")));
    std::vector<bool> expected(7, false);
    expected[5] = true;
    EXPECT_EQ(addedRows(), expected);
}

TEST_F(SiriPhrasesSheetTest, ChecksAgainWhenShownAndWhenTheApplicationComesBack) {
    showAndWait();
    voice.addByHand(QStringLiteral("Hide my cat"));
    const int before = voice.listCount();
    // The signal is emitted by hand because a test can't count on a real change of window focus.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    spin(30);
    EXPECT_EQ(voice.listCount(), before) << "going inactive checks nothing";
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(waitUntil([&] { return sheet->rows()[6].added->isVisibleTo(sheet.get()); }));
    EXPECT_EQ(sheet->status()->text(), QStringLiteral("1 of 7 added."));

    sheet->hide();
    const int hidden = voice.listCount();
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    spin(30);
    EXPECT_EQ(voice.listCount(), hidden) << "a hidden sheet checks nothing";
}

TEST_F(SiriPhrasesSheetTest, EveryRowButTheLastHasADividerAndReturnPressesDone) {
    showAndWait();
    const auto& rows = sheet->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Dividers separate rows, so 7 rows have 6.
        EXPECT_EQ(rows[i].divider != nullptr, i + 1 < rows.size());
    }
    EXPECT_EQ(sheet->findChildren<ThemeDivider*>().size(), 6);
    EXPECT_EQ(sheet->width(), 480);

    // With the focus on an "Add" button, Return still means "Done".
    rows[5].add->setFocus();
    // The key goes to the button, which must not act on it: a click there would write the file
    // that is checked for below.
    QTest::keyClick(rows[5].add, Qt::Key_Return);
    EXPECT_EQ(done, 1);
    QTest::keyClick(sheet.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(done, 2);
    // Leaves time for an unwanted add to reach the folder before its absence is checked.
    spin(30);
    EXPECT_FALSE(QFile::exists(voice.folder + QStringLiteral("/Show my cat")));
    sheet->doneButton()->click();
    EXPECT_EQ(done, 3);
}

TEST_F(SiriPhrasesSheetTest, OpenShortcutsOpensTheCommandsFolder) {
    showAndWait();
    EXPECT_EQ(sheet->openFolderButton()->text(), QStringLiteral("Open Shortcuts\u2026"));
    sheet->openFolderButton()->click();
    ASSERT_EQ(voice.opened.size(), 1u);
    EXPECT_EQ(voice.opened[0], QUrl::fromLocalFile(voice.folder));
}

}  // namespace
