#pragma once

#include "Theme/ThemeText.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStaticText>

namespace whiskerly {

// The timer's big clock. It changes every second, so it paints itself opaque: a copy of what
// lies behind it, made once, then its text from parts laid out once each while the font stays. Qt then repaints nothing under it and flushes only its own rectangle. While the copy is out of date (first show, a
// move within the window, a new size or appearance) it paints like any label, over its parents,
// and makes a new copy right after. The text sits left, right or centred as `alignment()` says.
class FocusClockLabel final : public ThemeLabel {
    Q_OBJECT
public:
    FocusClockLabel(const QFont& font, ThemeColor color, QWidget* parent = nullptr);

    // Sets the time shown; an unchanged text repaints nothing.
    void setClockText(const QString& text);
    bool paintsOpaque() const { return testAttribute(Qt::WA_OpaquePaintEvent); }
    int backdropsMade() const { return backdropsMade_; }
    // How many parts of the text were laid out so far.
    int piecesLaidOut() const { return piecesLaidOut_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool backdropCurrent() const;
    void invalidateBackdrop();
    void scheduleBackdrop();
    void makeBackdrop();

    QPointer<QWidget> watchedWindow_;
    QImage backdrop_;
    QPoint backdropAt_;
    QSize backdropWindowSize_;
    bool capturing_ = false;
    bool scheduled_ = false;
    int backdropsMade_ = 0;

    struct Piece {
        QStaticText text;
        double advance = 0;
    };
    Piece laidOut(const QString& text);
    const Piece& piece(QChar character);

    // The text up to its last colon, new once a minute, and each character after it: a new
    // second then lays nothing out, also in the first minute after the clock appears.
    Piece head_;
    QHash<QChar, Piece> pieces_;
    int piecesLaidOut_ = 0;
};

}  // namespace whiskerly
