#pragma once

#include "Theme/StreakMark.h"

#include <QString>
#include <QWidget>

namespace whiskerly {

// A streak count beside its mark (a flame for focus, a leaf for healthy breaks) on a faint
// accent capsule. Read by assistive technologies as "3-day focus streak".
class StreakBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int horizontalInset = 6;
    static constexpr int verticalInset = 2;
    static constexpr double fillOpacity = 0.14;

    // `kind` is the word spoken in the label: "focus", "healthy".
    StreakBadge(int days, StreakMark mark, QString kind, QWidget* parent = nullptr);

    int days() const { return days_; }
    StreakMark mark() const { return mark_; }
    void setDays(int days);

    static QString accessibleLabel(int days, const QString& kind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont numberFont() const;
    QString numberText() const { return QString::number(days_); }

    int days_;
    StreakMark mark_;
    QString kind_;
};

}  // namespace whiskerly
