/*
 * Builds and paints thought-cloud bubbles, from the plain text to the finished panel.
 * CloudBubblePanel::make measures the button row, fits a cloud around text and row, then creates
 * the content, the tail and the view before the panel that takes them. The tail is the state they
 * share: when its x changes, the view repaints with its puffs moved and the panel gets a new drawn
 * region. Painting and region both start from outline and puffs, so the window's shape agrees with
 * the picture.
 */
#include "Bubbles/CloudBubbleView.h"

#include "Bubbles/BubbleTail.h"
#include "Bubbles/CloudLayout.h"
#include "Platform/SystemAppearance.h"
#include "Theme/TextStyle.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

constexpr double cloudBump = CloudGeometry::bumpRadius;

// Makes the buttons of both the throwaway row in buttonRowSize and the real one, so a change to
// font or size policy reaches the measured size too. Without a focus policy, a click leaves the
// keyboard focus where it was.
QPushButton* cloudSmallButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFont(TextStyles::font(TextStyle::caption));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

}  // namespace

CloudBubbleView::CloudBubbleView(BubbleTail* tail, CloudEllipse ellipse, CloudPalette palette, QWidget* content,
                                 QWidget* parent)
    : QWidget(parent),
      tail_(tail),
      ellipse_(ellipse),
      bumps_(CloudGeometry::bumpCentres(ellipse, cloudBump)),
      palette_(std::move(palette)),
      content_(content) {
    setAttribute(Qt::WA_TranslucentBackground);
    const double cloudWidth = 2 * (ellipse_.a + cloudBump), cloudHeight = 2 * (ellipse_.b + cloudBump);
    // The trail gets its room below only, so the cloud is not centred in the widget. With a = 60,
    // b = 30 and bumps of 10 the cloud is 140 by 80 and the widget 156 by 114.
    setFixedSize(int(std::ceil(cloudWidth + 2 * padding)), int(std::ceil(cloudHeight + trailRoom + 2 * padding)));
    if (content_) {
        content_->setParent(this);
        const QSize s = content_->sizeHint();
        // Centred on the cloud, leaving the trail's room out: content 100 wide in a cloud of 140
        // starts at x = 8 + 20 = 28.
        content_->setGeometry(int(std::lround(padding + (cloudWidth - s.width()) / 2)),
                              int(std::lround(padding + (cloudHeight - s.height()) / 2)), s.width(), s.height());
    }
    if (tail_) connect(tail_, &BubbleTail::xChanged, this, qOverload<>(&QWidget::update));
}

double CloudBubbleView::tailX() const { return tail_ ? tail_->x() : 0; }

QPainterPath CloudBubbleView::outline(double grow) const {
    const QPointF centre(padding + ellipse_.a + cloudBump, padding + ellipse_.b + cloudBump);
    QPainterPath path;
    // Winding fill joins the overlapping ellipses into one solid shape; the odd-even default would
    // leave holes where a bump crosses the ellipse.
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(centre, ellipse_.a + grow, ellipse_.b + grow);
    for (const CloudPoint& bump : bumps_)
        path.addEllipse(centre + QPointF(bump.x, bump.y), cloudBump + grow, cloudBump + grow);
    return path;
}

std::vector<CloudBubbleView::Puff> CloudBubbleView::puffs() const {
    const double cx = ellipse_.a + cloudBump, cy = ellipse_.b + cloudBump;
    const double offset = CloudGeometry::clampedTailOffset(tailX() - padding - cx, ellipse_);
    // A tail up to one point left of the centre still counts as right. The large puff steps back 3
    // from the offset and the small one goes 2 beyond it: 20 gives 17 and 22, -20 gives -17 and
    // -22.
    const double sign = offset < -1 ? -1 : 1;
    const double x1 = offset - 3 * sign;
    // The cloud's lower edge is taken at the large puff's x and serves both puffs. The large one,
    // radius 4.5, sits 6.5 below it and leaves a gap of 2; the small one starts at 14 - 2.5 =
    // 11.5, just under the large one's end at 11.
    const double bottom = CloudGeometry::outlineBottom(ellipse_, bumps_, x1, cloudBump);
    // In the stack's coordinates, which start `padding` in.
    return {{QPointF(padding + cx + x1, padding + cy + bottom + 6.5), 9},
            {QPointF(padding + cx + offset + 2 * sign, padding + cy + bottom + 14), 5}};
}

// Fills the outlined shapes into a mask without antialiasing, so a pixel is either in or out, and
// makes a region of the opaque ones.
QRegion CloudBubbleView::drawnRegion() const {
    const double line = palette_.lineWidth;
    QPainterPath whole = outline(line);
    for (const Puff& puff : puffs()) whole.addEllipse(puff.centre, puff.diameter / 2 + line, puff.diameter / 2 + line);
    QImage mask(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, which would otherwise leak into the region.
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.fillPath(whole, Qt::black);
    painter.end();
    return QRegion(QBitmap::fromImage(mask.createAlphaMask()));
}

void CloudBubbleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = palette_.lineWidth;
    QPainterPath whole = outline(line);
    const auto trail = puffs();
    for (const Puff& puff : trail) whole.addEllipse(puff.centre, puff.diameter / 2 + line, puff.diameter / 2 + line);
    // A soft shadow below everything: black at 0.18 spread over a few rings.
    painter.setPen(Qt::NoPen);
    // Each ring adds an alpha of lround(11.475) = 11. The strokes widen by 2 per ring, one more
    // point on either side, so the rings overlap near the cloud and thin out away from it.
    for (int ring = 0; ring < 4; ++ring) {
        QColor shade(0, 0, 0, int(std::lround(255 * 0.18 / 4)));
        painter.setBrush(shade);
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * ring);
        painter.drawPath(whole.translated(0, 2) + stroker.createStroke(whole.translated(0, 2)));
    }
    // Grown shapes in the outline colour go down first and the fills at true size cover them,
    // which leaves a rim `line` points wide. Stroking the ellipses instead would show arcs inside
    // the cloud.
    painter.setBrush(palette_.outline);
    painter.drawPath(outline(line));
    for (const Puff& puff : trail) painter.drawEllipse(puff.centre, puff.diameter / 2 + line, puff.diameter / 2 + line);
    painter.setBrush(palette_.fill);
    painter.drawPath(outline(0));
    for (const Puff& puff : trail) painter.drawEllipse(puff.centre, puff.diameter / 2, puff.diameter / 2);
}

// Lays out real buttons in a temporary row with the margins and spacing of the constructor's row,
// so the fit reserves what the bubble will use. No titles give an invalid QSize, not a zero one,
// which is why make skips the call then.
QSize CloudBubbleContent::buttonRowSize(const std::vector<QString>& titles, int buttonSpacing) {
    if (titles.empty()) return {};
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(buttonSpacing);
    for (const QString& title : titles) layout->addWidget(cloudSmallButton(title, &row));
    return row.sizeHint();
}

CloudBubbleContent::CloudBubbleContent(const QString& text, double textWidth, QColor textColor,
                                       std::vector<Button> buttons, int buttonSpacing, QWidget* parent)
    : QWidget(parent),
      text_(text),
      textWidth_(textWidth),
      textColor_(std::move(textColor)),
      layout_(text, CloudLayout::textFont(), textWidth) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (!buttons.empty()) {
        row_ = new QWidget(this);
        auto* layout = new QHBoxLayout(row_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(buttonSpacing);
        for (Button& b : buttons) {
            QPushButton* button = cloudSmallButton(b.title, row_);
            button->setAccessibleDescription(b.hint);
            // The action moves into the connection, which outlives the `buttons` parameter; an
            // empty action makes the click do nothing.
            connect(button, &QPushButton::clicked, this, [action = std::move(b.action)] {
                if (action) action();
            });
            layout->addWidget(button);
            buttons_.push_back(button);
        }
        row_->adjustSize();
    }
    resize(sizeHint());
}

QSize CloudBubbleContent::sizeHint() const {
    double width = std::max(textWidth_, layout_.size().width());
    double height = layout_.size().height();
    if (row_) {
        width = std::max(width, double(row_->sizeHint().width()));
        height += spacing + row_->sizeHint().height();
    }
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void CloudBubbleContent::resizeEvent(QResizeEvent*) {
    if (!row_) return;
    const QSize s = row_->sizeHint();
    // The text height is rounded up before the gap, which matches sizeHint: for 38.4 of text and a
    // row of 24, the row starts at 39 + 8 = 47 and ends at 71, the hinted height.
    row_->setGeometry((width() - s.width()) / 2, int(std::ceil(layout_.size().height())) + spacing, s.width(),
                      s.height());
}

void CloudBubbleContent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A button row wider than the text widens the widget, so the text box is centred in it: 160 in
    // a width of 200 starts at 20.
    layout_.draw(painter, QPointF((width() - textWidth_) / 2, 0), textWidth_, textColor_);
}

std::unique_ptr<AnchoredBubblePanel> CloudBubblePanel::make(QWidget* above, const SystemAppearance* appearance,
                                                            const BubblePanelEnvironment& environment) {
    std::vector<QString> titles;
    for (const auto& button : buttons) titles.push_back(button.title);
    // Titles and this flag are taken before `buttons` is moved into the content below. Since that
    // move empties the member, one CloudBubblePanel serves one call of make.
    const bool hasButtons = !buttons.empty();
    std::optional<CloudContentSize> row;
    if (hasButtons) {
        const QSize size = CloudBubbleContent::buttonRowSize(titles, buttonSpacing);
        row = CloudContentSize{double(size.width()), double(size.height())};
    }
    const CloudFit fit = CloudLayout::fit(plain, maxWrapWidth, row);
    const CloudPalette palette = CloudPalette::of(appearance);
    auto* content = new CloudBubbleContent(plain, fit.textWidth, palette.text, std::move(buttons), buttonSpacing);
    auto* tail = new BubbleTail;
    auto* view = new CloudBubbleView(tail, fit.ellipse, palette, content);
    // The view owns the tail from here on, so the tail lives as long as the view that reads it.
    tail->setParent(view);
    view->setAccessibleName(accessibleName);
    // Where clear pixels cannot be seen through, the window shows the cloud only: from before it
    // shows, its puffs following the tail after.
    const auto syncDrawn = [guardView = QPointer(view)](AnchoredBubblePanel& panel) {
        // The region is in the view's coordinates and the panel wants its own, hence the shift by
        // the view's position.
        if (guardView) panel.setDrawnRegion(guardView->drawnRegion().translated(guardView->pos()));
    };
    auto panel = std::make_unique<AnchoredBubblePanel>(view, tail, above,
                                                       hasButtons ? BubbleClicks::taken : BubbleClicks::passThrough,
                                                       AnchoredBubblePanel::Placement{}, environment, syncDrawn);
    AnchoredBubblePanel* raw = panel.get();
    // With the panel as context, the connection ends when the panel is destroyed, so `raw` is not
    // used after that.
    QObject::connect(tail, &BubbleTail::xChanged, raw, [raw, syncDrawn] { syncDrawn(*raw); });
    return panel;
}

}  // namespace whiskerly
