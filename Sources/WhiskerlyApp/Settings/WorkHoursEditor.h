#pragma once

#include <QDialog>
#include <QTime>
#include <functional>

class QTimeEdit;

namespace whiskerly {

class AppClock;
class PillButton;

// The sheet that sets one weekday's hours: "From" and "To" to the minute, in the clock format,
// then "Set" (Return, even in a field) or "Cancel" (Escape). It checks nothing: what a pair
// means is settled where it is stored.
class WorkHoursEditor final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 380;

    WorkHoursEditor(const QString& day, QTime start, QTime end, const AppClock* appClock, QWidget* parent = nullptr);

    // Called once with the two times when "Set" is pressed; never on Cancel.
    std::function<void(QTime start, QTime end)> onSet;

    // A window-modal sheet over `window`, deleted when it closes.
    static WorkHoursEditor* presentSheet(QWidget* window, const QString& day, QTime start, QTime end,
                                         const AppClock* appClock);

    QTimeEdit* fromField() const { return from_; }
    QTimeEdit* toField() const { return to_; }
    PillButton* setButton() const { return set_; }
    PillButton* cancelButton() const { return cancel_; }

    void set();
    void cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    void reject() override;

private:
    QTimeEdit* from_;
    QTimeEdit* to_;
    PillButton* set_;
    PillButton* cancel_;
    bool done_ = false;
};

}  // namespace whiskerly
