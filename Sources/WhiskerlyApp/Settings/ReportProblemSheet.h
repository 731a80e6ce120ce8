#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPlainTextEdit;

namespace whiskerly {

class PillButton;

// The window-modal sheet in which the user describes a problem. It only collects the words: each
// way out calls its callback and the owner closes the sheet. Escape is Cancel, Return is Send….
class ReportProblemSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 460;
    static inline const QString title = QStringLiteral("Report a Problem");
    static inline const QString explanation = QStringLiteral(
        "Tell us what happened. We'll attach a diagnostics report, with no names or personal details. Nothing is "
        "sent until you press Send in your mail program.");
    static inline const QString placeholder =
        QStringLiteral("For example: the cat stopped walking after I changed displays.");

    explicit ReportProblemSheet(QWidget* parent = nullptr);

    std::function<void(const QString& words)> onSend;
    std::function<void()> onSaveInstead;
    std::function<void()> onCancel;

    QPlainTextEdit* editor() const { return editor_; }
    QLabel* placeholderLabel() const { return placeholder_; }
    PillButton* sendButton() const { return send_; }
    PillButton* cancelButton() const { return cancel_; }
    PillButton* saveInsteadButton() const { return saveInstead_; }
    // Whether the outline is the focused accent (1.5 px) rather than the card border (1 px).
    bool showsFocusOutline() const;

    // Opens the sheet over `window`: Send hands the words to `send`, Save Report Instead… runs
    // `saveInstead`; the sheet closes first in every case.
    static ReportProblemSheet* present(QWidget* window, std::function<void(const QString&)> send,
                                       std::function<void()> saveInstead);

protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* editor_ = nullptr;
    QWidget* frame_ = nullptr;
    QLabel* placeholder_ = nullptr;
    PillButton* saveInstead_ = nullptr;
    PillButton* cancel_ = nullptr;
    PillButton* send_ = nullptr;
};

}  // namespace whiskerly
