#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Settings/ClockFormat.h"
#include "Theme/Theme.h"

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QWidget>

namespace whiskerly {

// The home page's clock: the weekday (in the accent text colour from 6:00 to 17:59, the off
// colour at other hours), the date and the time, trailing-aligned in the wide arrangement.
// Repaints only when one of its texts or colours changes.
class HomeClockView : public QWidget {
    Q_OBJECT
public:
    struct Face {
        QString weekday;
        QString date;
        QString time;
        ThemeColor weekdayColor;
        bool operator==(const Face&) const = default;
    };

    explicit HomeClockView(QWidget* parent = nullptr);

    static Face face(Date date, const Calendar& calendar, ClockFormat format, bool seconds,
                     const QLocale& locale = QLocale());
    static ThemeColor weekdayColor(Date date, const Calendar& calendar);

    void setFace(const Face& face);
    const Face& currentFace() const { return face_; }
    void setTrailing(bool trailing);
    bool isTrailing() const { return trailing_; }
    // Repaints since construction (for tests and benchmarks).
    int paints() const { return paints_; }

    // Where the time line is drawn: a change of the time alone repaints only this.
    QRect timeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void takeFonts();
    QStaticText laidOut(const QString& text, const QFont& font);

    Face face_;
    QFont weekdayFont_;
    QFont dateFont_;
    QFont timeFont_;
    bool trailing_ = false;
    int paints_ = 0;
    struct LaidOut {
        QFont font;
        QStaticText text;
    };
    QHash<QString, LaidOut> laidOut_;
};

}  // namespace whiskerly
