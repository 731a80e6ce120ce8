#pragma once

#include "Theme/ThemeBackground.h"

#include <QString>
#include <functional>
#include <vector>

class QLabel;

namespace whiskerly {

class PillButton;
class ThemeDivider;
class ThemeLabel;
class VoiceCommandsModel;

// Where the user sets up the voice commands: the seven phrases with what each does, "Added"
// beside the ones in the commands folder and "Add" beside the others, how many are added, and
// the folder itself. It checks again when shown and whenever the application becomes active
// while it is, so a command copied in by hand turns to "Added" when the user comes back.
// Laid out 480 wide, as tall as its content; Return presses "Done".
class SiriPhrasesSheet final : public ThemeBackground {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 480;
    static inline const QString title = QStringLiteral("Voice commands");
    static inline const QString introduction = QStringLiteral(
        "Add each one once, with one click. Then just give it a keyboard shortcut in your desktop's settings, or "
        "use it from a terminal.");
    static inline const QString failedLine = QStringLiteral("We couldn't check the Shortcuts folder. Press Check Again.");

    SiriPhrasesSheet(VoiceCommandsModel& model, std::function<void()> onDone, QWidget* parent = nullptr);

    // The line under the list for the model's state.
    static QString statusLine(const VoiceCommandsModel& model);

    struct Row {
        QWidget* added = nullptr;
        PillButton* add = nullptr;
        // The hairline under the row; none under the last.
        ThemeDivider* divider = nullptr;
    };
    const std::vector<Row>& rows() const { return rows_; }
    QLabel* status() const;
    PillButton* checkAgainButton() const { return checkAgain_; }
    PillButton* openFolderButton() const { return openFolder_; }
    PillButton* doneButton() const { return done_; }

    // The height the content takes at the sheet's width.
    int contentHeight() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshFromModel();
    void applicationStateChanged(Qt::ApplicationState state);

    VoiceCommandsModel& model_;
    std::function<void()> onDone_;
    std::vector<Row> rows_;
    ThemeLabel* status_ = nullptr;
    PillButton* checkAgain_ = nullptr;
    PillButton* openFolder_ = nullptr;
    PillButton* done_ = nullptr;
};

}  // namespace whiskerly
