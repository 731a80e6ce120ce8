#pragma once

#include "Focus/FocusPhase.h"
#include "Theme/Theme.h"

#include <QAbstractButton>
#include <QPointer>

class QVariantAnimation;

namespace whiskerly {

class CatMenuFocus;

// The cat menu's round focus timer: a progress arc with the minutes left while a phase runs,
// a filled disc with a play glyph while none does. A tap starts, pauses or resumes a focus,
// or skips a break; it never closes the menu. Its help text is also its accessible name.
class FocusDial : public QAbstractButton {
    Q_OBJECT
public:
    // What the dial's centre shows.
    enum class Face { start, resume, pause, skip, minutes };

    explicit FocusDial(CatMenuFocus& focus, double size = 44, QWidget* parent = nullptr);

    // A phase counts as running during a focus (also a paused one) and a break.
    static bool isRunning(FocusPhase phase);
    // The seconds left in whole minutes, rounded up, at least 1.
    static int minutesLeft(double remaining);
    static QString helpText(FocusPhase phase, bool paused, double remaining);
    static Face face(FocusPhase phase, bool paused, bool hovering);
    // The symbol a face draws; empty for the minutes.
    static QString glyph(Face face);
    // The accent, or the break's own colour during a break.
    static ThemeColor tint(FocusPhase phase);
    // "Quicksand" when it is installed, else the application's font family.
    static QString roundedFamily();

    Face currentFace() const;
    bool isHovering() const { return hovering_; }
    // The arc's fraction as drawn, following the progress over 0.3 s.
    double shownProgress() const { return shownProgress_; }
    // Reads the focus controller again.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void tap();
    void paintMinutes(QPainter& painter, const QRectF& box);

    CatMenuFocus& focus_;
    double size_;
    bool hovering_ = false;
    double shownProgress_ = 0;
    double progressTarget_ = 0;
    QVariantAnimation* progressAnimation_;
};

}  // namespace whiskerly
