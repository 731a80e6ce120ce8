#pragma once

#include "Bubbles/BubbleTextLayout.h"
#include "Bubbles/DrawnBubbleLinks.h"

#include <QColor>
#include <QWidget>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;

namespace whiskerly {

// The words of a drawn bubble: an optional title line, the text, and an optional row of
// links, stacked and centred. The text is measured and drawn by one layout, so its lines break
// where the fit measured them. Main thread only.
class DrawnBubbleText : public QWidget {
    Q_OBJECT
public:
    static constexpr double labelPadding = 1;
    static constexpr double linksPadding = 8;
    static constexpr int linkSpacing = 6;
    // How far a link's clicks reach above and below its line, and sideways at the row's ends.
    static constexpr double linkMargin = 4;
    static constexpr double linkEndReach = 8;

    static QColor textColor(bool dark);
    static QColor linkColor(bool dark);
    // The body's rounded medium face at `scale` times the body size.
    static QFont font(double scale);
    static QFont linkFont(bool primary);
    static QFont labelFont();

    // The title line and the link row alone, as the factory measures them; the same widgets
    // make up the body.
    static std::unique_ptr<QLabel> label(const QString& title, bool dark);
    static std::unique_ptr<QWidget> links(const std::vector<DrawnBubbleLinks::Item>& items, bool dark);

    // `links` in display order; `wrapWidth` the widest the text may be.
    DrawnBubbleText(QString text, double fontScale, bool dark, std::vector<DrawnBubbleLinks::Item> links,
                    std::optional<QString> label, std::optional<double> wrapWidth, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // The row's buttons in order (tests, accessibility).
    std::vector<QAbstractButton*> linkButtons() const;
    QLabel* labelLine() const { return label_; }
    // Where each link takes clicks, in this widget's coordinates and display order: its word's
    // line grown by `linkMargin` above and below, and sideways to just short of half way to its
    // neighbour (`linkEndReach` at the row's ends), so that a bullet answers nothing.
    std::vector<QRectF> linkAreas() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();

    QString text_;
    bool dark_;
    BubbleTextLayout layout_;
    QLabel* label_ = nullptr;
    QWidget* row_ = nullptr;
};

}  // namespace whiskerly
