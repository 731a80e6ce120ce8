#pragma once

#include "Bubbles/AnchoredBubblePanel.h"
#include "Bubbles/BubbleTextLayout.h"
#include "Bubbles/CloudGeometry.h"
#include "Bubbles/CloudPalette.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;

namespace whiskerly {

class BubbleTail;
class SystemAppearance;

// A thought cloud drawn in code around its content: an ellipse ringed by bumps, outlined and
// softly shadowed, with two puffs trailing down towards the head at the tail's x. The bubble
// measures 2(a + 10) + 16 by 2(b + 10) + 34 points. Main thread only.
class CloudBubbleView : public QWidget {
    Q_OBJECT
public:
    static constexpr double padding = 8;
    static constexpr double trailRoom = 18;

    // `tail` (may be null: x stays 0) is shared with the panel; the trail redraws when it moves.
    CloudBubbleView(BubbleTail* tail, CloudEllipse ellipse, CloudPalette palette, QWidget* content,
                    QWidget* parent = nullptr);

    const CloudEllipse& ellipse() const { return ellipse_; }
    const std::vector<CloudPoint>& bumps() const { return bumps_; }
    const CloudPalette& palette() const { return palette_; }
    QWidget* content() const { return content_; }

    struct Puff {
        QPointF centre;  // in the bubble's coordinates
        double diameter = 0;
    };
    // The two puffs for the tail's x now: the larger under the outline, the smaller further
    // down and towards the head.
    std::vector<Puff> puffs() const;
    // The cloud outline (union of the ellipse and its bumps) grown by `grow`, in the bubble's
    // coordinates.
    QPainterPath outline(double grow) const;
    // The pixels the cloud and its puffs show, outlines included and the soft shadow not, in
    // the bubble's coordinates; it follows the puffs as the tail moves.
    QRegion drawnRegion() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double tailX() const;

    QPointer<BubbleTail> tail_;
    CloudEllipse ellipse_;
    std::vector<CloudPoint> bumps_;
    CloudPalette palette_;
    QPointer<QWidget> content_;
};

// A cloud bubble's content: the text, centred line by line at the fit's width, above a row of
// small push buttons. The text is drawn by the layout that measured it.
class CloudBubbleContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 8;

    struct Button {
        QString title;
        QString hint;
        std::function<void()> action;
    };

    CloudBubbleContent(const QString& text, double textWidth, QColor textColor, std::vector<Button> buttons,
                       int buttonSpacing, QWidget* parent = nullptr);

    // The size of a row of these buttons, as the fit needs it before the bubble exists.
    static QSize buttonRowSize(const std::vector<QString>& titles, int buttonSpacing);

    const QString& text() const { return text_; }
    const std::vector<QPushButton*>& buttons() const { return buttons_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString text_;
    double textWidth_;
    QColor textColor_;
    BubbleTextLayout layout_;
    QWidget* row_ = nullptr;
    std::vector<QPushButton*> buttons_;
};

// A cloud bubble of `plain` with a row of `buttons` (fitted to `maxWrapWidth`, the row
// included), in the desktop's colours, in a panel at the cat's head that follows `above`.
// Clicks pass through exactly when there are no buttons.
struct CloudBubblePanel {
    QString plain;
    std::vector<CloudBubbleContent::Button> buttons;
    int buttonSpacing = CloudBubbleContent::spacing;
    double maxWrapWidth = 240;
    QString accessibleName;
    std::unique_ptr<AnchoredBubblePanel> make(QWidget* above, const SystemAppearance* appearance,
                                              const BubblePanelEnvironment& environment);
};

}  // namespace whiskerly
