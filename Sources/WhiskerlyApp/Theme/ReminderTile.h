#pragma once

#include "Reminders/ReminderKind.h"

#include <QAbstractButton>
#include <functional>

namespace whiskerly {

// The clickable tile of one reminder kind: its symbol, title and next-due text on a tinted
// rounded rectangle in the kind's colour.
class ReminderTile : public QAbstractButton {
    Q_OBJECT
public:
    ReminderTile(ReminderKind kind, QString title, QString value, bool compact, QWidget* parent = nullptr);

    std::function<void()> action;

    void setValue(const QString& value);
    void setFillHeight(bool fill);
    const QString& value() const { return value_; }

    static QString symbolName(ReminderKind kind);
    // The value's two runs: the plain lead ("in ", or nothing) and the rest, bold after "in ".
    struct ValueRuns {
        QString plain;
        QString bold;
        bool operator==(const ValueRuns&) const = default;
    };
    static ValueRuns valueRuns(const QString& value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReminderKind kind_;
    QString title_;
    QString value_;
    bool compact_;
};

}  // namespace whiskerly
