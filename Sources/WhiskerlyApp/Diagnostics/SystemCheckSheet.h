#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <functional>

namespace whiskerly {

class PillButton;
class SystemCheckList;
class SystemCheckProbe;

// The General page's "Check My Computer" sheet: the title, what Mewtide needs, the check list
// in the settings wording, and Done. Window-modal over the page's window, 560 wide and as tall
// as its content; Return and Escape are Done. It shows at once with what the probe already
// knows and the rows change as the slower readings arrive.
class SystemCheckSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 560;
    static inline const QString title = QStringLiteral("Check My Computer");

    // `probe` may be absent (the list then says the check is unavailable).
    SystemCheckSheet(SystemCheckProbe* probe, std::function<void()> onDone, QWidget* parent = nullptr);

    SystemCheckList* list() const { return list_; }
    PillButton* doneButton() const { return done_; }

    // Opens a fresh sheet over the window of `presenter`, the page that asked for it; Done
    // closes and deletes it, and so does the page going away (a fix that opens another page
    // of the same window would otherwise leave it under the sheet). The time from this call
    // to the first frame, and to each change of the facts, goes to the performance log.
    static SystemCheckSheet* present(QWidget* presenter, SystemCheckProbe* probe);

protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeight();

    SystemCheckList* list_ = nullptr;
    PillButton* done_ = nullptr;
    std::function<void()> onDone_;
    QWidget* presenter_ = nullptr;
};

}  // namespace whiskerly
