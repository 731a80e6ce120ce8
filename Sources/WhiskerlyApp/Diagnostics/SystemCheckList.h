#pragma once

#include "Diagnostics/SystemCheck.h"
#include "Theme/ThemeCard.h"

#include <optional>
#include <vector>

namespace whiskerly {

class SystemCheckProbe;

// The computer check as a card: the rows grouped into "Needed" and "Optional", each with its
// status or, in the settings wording, its fix button, and the summary sentence under them.
// It reads the probe again each time it is shown and whenever the application becomes active
// while it is on screen, so a permission granted in the desktop's settings shows on return.
// Without a probe it says so and nothing else. Main thread only.
class SystemCheckList final : public ThemeCard {
    Q_OBJECT
public:
    static inline const QString unavailableText = QStringLiteral("The check isn't available right now.");
    static inline const QString neededTitle = QStringLiteral("Needed");
    static inline const QString optionalTitle = QStringLiteral("Optional");

    // `probe` may be absent; a given one must outlive the list.
    SystemCheckList(SystemCheckProbe* probe, SystemCheck::Context context, QWidget* parent = nullptr);

    SystemCheckProbe* probe() const { return probe_; }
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

private:
    void setFacts(const SystemCheck::Facts& facts);
    void rebuild();
    void showBody(QWidget* body);
    QWidget* groupsBody();
    void fix(SystemCheck::Fix fix);

    SystemCheckProbe* probe_;
    SystemCheck::Context context_;
    std::optional<SystemCheck::Facts> facts_;
    std::vector<SystemCheck::Row> rows_;
    QWidget* body_ = nullptr;
};

}  // namespace whiskerly
