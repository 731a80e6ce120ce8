#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Settings/ClockFormat.h"
#include "Theme/Theme.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStaticText>
#include <QWidget>
#include <functional>

namespace whiskerly {

// The home page's clock: the weekday (in the accent text colour from 6:00 to 17:59, the off
// colour at other hours), the date and the time, trailing-aligned in the wide arrangement.
// Repaints only when one of its texts or colours changes.
//
// A tick repaints nothing behind it: it paints opaque, over a copy of what lies behind it made at
// its first tick. While the copy is out of date (first show, a move within the window, a new
// window size or appearance, a new scene, or while `backdropMoving` says the picture behind
// changes by itself) it paints over its parents like any widget, until the next tick copies them.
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

    // True while what lies behind changes by itself (a cross-fade): no copy is made then.
    std::function<bool()> backdropMoving;
    // What lies behind has changed: paint over the parents again, then copy them anew.
    void invalidateBackdrop();
    bool paintsOpaque() const { return testAttribute(Qt::WA_OpaquePaintEvent); }
    int backdropsMade() const { return backdropsMade_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeFonts();
    QStaticText laidOut(const QString& text, const QFont& font);
    bool backdropCurrent() const;
    void makeBackdrop();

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
    QPointer<QWidget> watchedWindow_;
    QImage backdrop_;
    QPoint backdropAt_;
    QSize backdropWindowSize_;
    bool capturing_ = false;
    int backdropsMade_ = 0;
};

}  // namespace whiskerly
