#pragma once

#include "Theme/Theme.h"
#include "Today/WorkdayStatus.h"

#include <QWidget>
#include <functional>

namespace whiskerly {

// Where the user stands in the working day: a round icon (sun or moon, with a ring for the
// share of the workday passed) beside a title and a detail line. Read as one element labelled
// with the status's one-line text. With `onOpen` it is a button (click, Space or Return);
// without one it is a plain label with no tooltip and no hint.
class WorkdayBadge : public QWidget {
    Q_OBJECT
public:
    struct Style {
        bool compact = false;   // the small variant of the tray panel
        bool trailing = false;  // icon after the text, text aligned trailing
        bool operator==(const Style&) const = default;
    };

    static inline const QString tooltipText = QStringLiteral("Set your working hours on Schedule");
    static inline const QString hintText = QStringLiteral("Opens Schedule");

    WorkdayBadge(WorkdayStatus::Status status, Style style, std::function<void()> onOpen = {},
                 QWidget* parent = nullptr);

    const WorkdayStatus::Status& status() const { return status_; }
    // Repaints only when the status differs.
    void setStatus(const WorkdayStatus::Status& status);
    Style style() const { return style_; }
    bool isButton() const { return bool(onOpen_); }

    // The icon's symbol and tint for a status.
    static QString symbolName(const WorkdayStatus::Status& status);
    static ThemeColor tint(const WorkdayStatus::Status& status);
    static double iconSide(bool compact) { return compact ? 34 : 44; }
    static double symbolSide(bool compact) { return compact ? 14 : 18; }
    static constexpr double ringWidth = 3;
    static constexpr double spacing = 12;
    static constexpr double fillOpacity = 0.14;
    static constexpr double trackOpacity = 0.20;

    // Where the icon sits in the badge's current rectangle.
    QRectF iconRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont titleFont() const;
    QFont detailFont() const;
    double textWidth(int width) const;
    double labelHeight(double textWidth) const;
    void refreshAccessibility();

    WorkdayStatus::Status status_;
    Style style_;
    std::function<void()> onOpen_;
};

}  // namespace whiskerly
