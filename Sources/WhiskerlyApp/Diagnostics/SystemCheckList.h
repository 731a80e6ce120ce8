#pragma once

#include "Diagnostics/SystemCheck.h"
#include "Theme/Theme.h"
#include "Theme/ThemeCard.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

namespace whiskerly {

class SystemCheckProbe;
class ThemeCard;

// The computer check as a card: the rows grouped into "Needed" and "Optional", each with its
// status or, in the settings wording, its fix button, and the summary sentence under them.
// It reads the probe again each time it is shown, whenever the application becomes active
// while it is on screen, and when its window is active again after another one was, so a
// permission granted in the desktop's settings, or voice commands added in their own window,
// show on return.
// Without a probe it says so and nothing else. The card keeps its rows' height at the top
// of whatever room it is given. Main thread only.
class SystemCheckList final : public QWidget {
    Q_OBJECT
public:
    static inline const QString unavailableText = QStringLiteral("The check isn't available right now.");
    static inline const QString neededTitle = QStringLiteral("Needed");
    static inline const QString optionalTitle = QStringLiteral("Optional");

    // `probe` may be absent; a given one must outlive the list.
    SystemCheckList(SystemCheckProbe* probe, SystemCheck::Context context, QWidget* parent = nullptr);

    SystemCheckProbe* probe() const { return probe_; }
    ThemeCard* card() const { return card_; }
    SystemCheck::Context context() const { return context_; }
    // Absent until the first reload; never kept when the list goes away.
    const std::optional<SystemCheck::Facts>& facts() const { return facts_; }
    // The rows on show, in order; empty while there are no facts.
    const std::vector<SystemCheck::Row>& rows() const { return rows_; }

    // What the probe already knows, at once; then the probe looks again and the rows follow.
    void reload();

    // The row symbol, the status word, symbol and colour.
    static QString symbol(SystemCheck::RowID id);
    static QString statusWord(SystemCheck::Status status);
    static QString statusSymbol(SystemCheck::Status status);
    static ThemeColor statusColor(SystemCheck::Status status);

signals:
    // New facts: from the reload at once, and again when the probe's refresh ends.
    void factsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFacts(const SystemCheck::Facts& facts);
    void rebuild();
    void showBody(QWidget* body);
    QWidget* groupsBody();
    void fix(SystemCheck::Fix fix);

    SystemCheckProbe* probe_;
    SystemCheck::Context context_;
    ThemeCard* card_ = nullptr;
    std::optional<SystemCheck::Facts> facts_;
    std::vector<SystemCheck::Row> rows_;
    QWidget* body_ = nullptr;
    // The window the list is in, watched for the user leaving it and coming back.
    QPointer<QWidget> window_;
    bool leftWindow_ = false;
};

}  // namespace whiskerly
