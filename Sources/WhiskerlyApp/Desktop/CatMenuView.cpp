/*
 * Builds the content of the cat's menu and handles its keys: a card area on top, command rows with
 * a size stepper below, and a ring around the focused control. Dashboard changes rebuild the cards
 * when their content differs, while focus timer changes only update labels in place. Clicks leave
 * through callbacks that the owner assigns after construction, so each is tested when it is used.
 * Controls join keyboard navigation by carrying a ring radius property and being passed to
 * watchKeys, whose event filter moves the focus and switches the ring on.
 */
#include "Desktop/CatMenuView.h"

#include "Desktop/CatMenuFocus.h"
#include "Desktop/FocusDial.h"
#include "Settings/AppPreferences.h"
#include "Theme/CatGroundShadow.h"
#include "Theme/MenuRow.h"
#include "Theme/PillButton.h"
#include "Theme/StreakBadge.h"
#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtMath>

namespace whiskerly {

namespace {

// Dynamic property holding a control's corner radius. It also marks the control as a keyboard
// stop: without it keyboardStops skips the widget and placeFocusRing hides the ring.
constexpr char catMenuRingRadius[] = "menuFocusRingRadius";
constexpr double catMenuPictureSide = 56;

// A symbol in a fixed box; says nothing to assistive technologies.
class CatMenuSymbol final : public QWidget {
public:
    CatMenuSymbol(QString name, double side, ThemeColor color, QSize box, QWidget* parent = nullptr)
        : QWidget(parent), name_(std::move(name)), side_(side), color_(color) {
        ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
        setFixedSize(box);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centres the symbol's square in the widget: a side of 14 in a box of 20 starts at 3, 3.
        const QRectF box(QRectF(rect()).center() - QPointF(side_ / 2, side_ / 2), QSizeF(side_, side_));
        Symbol::paint(painter, name_, box, color_.resolve(this));
    }

private:
    QString name_;
    double side_;
    ThemeColor color_;
};

// The look's still fitted into its square over the ground shadow.
class CatMenuPicture final : public QWidget {
public:
    CatMenuPicture(QImage image, bool showsShadow, QWidget* parent = nullptr)
        : QWidget(parent), image_(std::move(image)), showsShadow_(showsShadow) {
        ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
        setFixedSize(int(catMenuPictureSide), int(catMenuPictureSide));
        // With no offset the shadow is an even halo around what the widget paints.
        // setGraphicsEffect takes ownership of it.
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, qRound(0.28 * 255)));
        shadow->setBlurRadius(5);
        shadow->setOffset(0, 0);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF frame(0, 0, catMenuPictureSide, catMenuPictureSide);
        // Painted first so the still covers it, and painted even when there is no image to draw.
        CatGroundShadow::paint(painter, frame, catMenuPictureSide, showsShadow_);
        if (image_.isNull() || image_.width() <= 0 || image_.height() <= 0) return;
        QSizeF fitted = QSizeF(image_.size());
        // Keeps the proportions: a 200 by 100 image becomes 56 by 28 and is drawn from y = 14,
        // centred in the square.
        fitted.scale(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
    bool showsShadow_;
};

// The rounded frame shared by the cards: radius 12, the card fill, a 1-point border inside.
class CatMenuCardFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The pen is centred on the path, so the half-point inset keeps the whole stroke inside
        // the widget instead of clipping its outer half.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(shape, Theme::card.resolve(this));
        painter.setPen(QPen(Theme::cardBorder.resolve(this), 1));
        painter.drawPath(shape);
    }
};

// "Focus" and a chevron, opening the Focus page.
class CatMenuFocusLink final : public QAbstractButton {
public:
    explicit CatMenuFocusLink(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setText(QStringLiteral("Focus"));
        setAccessibleName(QStringLiteral("Focus"));
        setAccessibleDescription(QStringLiteral("Opens the Focus page"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setProperty(catMenuRingRadius, 6.0);
    }
    // Text, a gap of 4 and the chevron. toSize() rounds to the nearest integer, so one extra point
    // makes up for a width rounded down: 41.3 + 4 + 9 = 54.3 becomes 54, then 55.
    QSize sizeHint() const override {
        const QFontMetricsF title(TextStyles::font(TextStyle::headline));
        return QSizeF(title.horizontalAdvance(text()) + 4 + chevronSide(), title.height()).toSize() + QSize(1, 0);
    }
    // Equal to the size hint, so a tight layout cannot squeeze the title into the chevron.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = TextStyles::font(TextStyle::headline);
        const QFontMetricsF metrics(font);
        painter.setOpacity(isDown() ? 0.7 : 1);
        painter.setFont(font);
        painter.setPen(Theme::textPrimary.resolve(this));
        painter.drawText(QRectF(0, 0, metrics.horizontalAdvance(text()) + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text());
        const double side = chevronSide();
        const QRectF chevron(metrics.horizontalAdvance(text()) + 4, (height() - side) / 2, side, side);
        Symbol::paint(painter, QStringLiteral("chevron.right"), chevron, Theme::textSecondary.resolve(this));
    }

private:
    // Rounded to whole units to keep the chevron's box even; a caption of 12 gives 10.2, so 10.
    // sizeHint() and paintEvent() must both use this value to agree on the width.
    static double chevronSide() { return qRound(TextStyles::pixelSize(TextStyle::caption) * 0.85); }
};

// One of the round size buttons: a symbol on a faint circle, dimmed to 35 % when disabled.
class CatMenuSizeButton final : public QAbstractButton {
public:
    CatMenuSizeButton(QString symbol, const QString& name, QWidget* parent = nullptr)
        : QAbstractButton(parent), symbol_(std::move(symbol)) {
        setAccessibleName(name);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(24, 24);
        setProperty(catMenuRingRadius, 12.0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The two factors multiply and apply to the circle and the symbol alike, so neither needs
        // a colour of its own for the pressed or disabled state.
        painter.setOpacity((isEnabled() ? 1.0 : 0.35) * (isDown() ? 0.7 : 1.0));
        QColor fill = Theme::textPrimary.resolve(this);
        fill.setAlphaF(0.08f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        const double side = qRound(TextStyles::pixelSize(TextStyle::caption));
        const QRectF box(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        Symbol::paint(painter, symbol_, box, Theme::textPrimary.resolve(this));
    }
    // Limits clicks to the drawn circle of radius 12, measured from the pixel's centre. The corner
    // pixel 0, 0 lies 11.5 away on both axes, 264.5 squared against 144, and is ignored.
    bool hitButton(const QPoint& pos) const override {
        const QPointF d = QPointF(pos) + QPointF(0.5, 0.5) - QRectF(rect()).center();
        return d.x() * d.x() + d.y() * d.y() <= 144;
    }

private:
    QString symbol_;
};

// One 6-point dot per allowed size, 4 points apart.
class CatMenuSizeDots final : public QWidget {
public:
    explicit CatMenuSizeDots(const CatMenuView& view, QWidget* parent = nullptr) : QWidget(parent), view_(view) {
        ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
        const int count = int(AppPreferences::allowedCatSizes.size());
        // Gaps lie only between dots, so three sizes would take 3 * 6 + 2 * 4 = 26. The step of 10
        // in paintEvent is the same 6 + 4.
        setFixedSize(count * 6 + (count - 1) * 4, 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Asked of the view at every paint, so a size change needs no more than update() on this
        // widget. The view must outlive it, as a parent does.
        const std::vector<QColor> colors = view_.sizeDotColors();
        for (size_t i = 0; i < colors.size(); ++i) {
            painter.setBrush(colors[i]);
            painter.drawEllipse(QRectF(double(i) * 10, 0, 6, 6));
        }
    }

private:
    const CatMenuView& view_;
};

// A hairline between the commands and "Settings…", 4 points clear above and below.
class CatMenuDivider final : public QWidget {
public:
    explicit CatMenuDivider(QWidget* parent = nullptr) : QWidget(parent) {
        // 4 clear, 1 for the line and 4 clear; the y of 4 in paintEvent depends on this height.
        setFixedHeight(9);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor line = Theme::textPrimary.resolve(this);
        line.setAlphaF(0.12f);
        painter.fillRect(QRectF(0, 4, width(), 1), line);
    }
};

// The accent ring around the focused control; never takes input.
class CatMenuFocusRing final : public QWidget {
public:
    explicit CatMenuFocusRing(QWidget* parent) : QWidget(parent) {
        // The ring lies over the focused control, so without this it would swallow the clicks
        // meant for that control.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
        hide();
    }
    double radius = 8;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::accent.resolve(this), 2));
        painter.setBrush(Qt::NoBrush);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        // Caps the radius at half the shorter side. Around a size button the ring is 30 wide, 28
        // after the inset, so a requested 15 becomes 14 and draws a full circle.
        const double rr = qMin(radius, qMin(r.width(), r.height()) / 2);
        painter.drawRoundedRect(r, rr, rr);
    }
};

}  // namespace

// Chooses the cards from top to bottom. A suggestion outranks a nudge, and a nudge replaces the
// focus row instead of joining it. With focus disabled a nudge is ignored, so the result can be
// empty.
std::vector<CatMenuView::Card> CatMenuView::cards(bool focusEnabled, bool hasSuggestion, bool hasNudge) {
    if (!focusEnabled) return hasSuggestion ? std::vector<Card>{Card::suggestion} : std::vector<Card>{};
    if (hasSuggestion) return {Card::focusRow, Card::suggestion};
    if (hasNudge) return {Card::nudge};
    return {Card::focusRow};
}

// The paused flag only matters in the focus phase; breaks read the same either way.
QString CatMenuView::focusDetail(FocusPhase phase, bool paused) {
    switch (phase) {
    case FocusPhase::focus: return paused ? QStringLiteral("Paused") : QStringLiteral("Focusing");
    case FocusPhase::shortBreak: return QStringLiteral("On a break");
    case FocusPhase::longBreak: return QStringLiteral("Long break");
    case FocusPhase::idle:
    case FocusPhase::ready: return QStringLiteral("Ready when you are");
    }
    return QStringLiteral("Ready when you are");
}

// Compares exactly, which works for values taken from the list itself, as stepSize does. A size
// that is not in the list counts as the first one.
int CatMenuView::sizeIndex(double size) {
    const auto& sizes = AppPreferences::allowedCatSizes;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] == size) return int(i);
    return 0;
}

// Names the clip whose still illustrates a reminder; makePicture hands it to the pose provider.
QString CatMenuView::clipFor(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("idle");
    case ReminderKind::stretch: return QStringLiteral("stretch");
    case ReminderKind::water: return QStringLiteral("drink");
    }
    return QStringLiteral("idle");
}

// Symbol for a reminder's card when the pose provider has no usable still.
QString CatMenuView::fallbackSymbol(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("figure.stand");
    case ReminderKind::stretch: return QStringLiteral("figure.flexibility");
    case ReminderKind::water: return QStringLiteral("drop.fill");
    }
    return QStringLiteral("figure.stand");
}

// Builds the fixed parts once and leaves the cards to rebuildCards. The order matters at the end:
// the card area must exist before rebuildCards runs, and the ring before anything places it.
CatMenuView::CatMenuView(const Opening& opening, CatMenuFocus* focus, CatMenuDashboard* dashboard, PoseProvider catPose,
                         QWidget* parent)
    : QWidget(parent), opening_(opening), focus_(focus), dashboard_(dashboard), catPose_(std::move(catPose)),
      size_(opening.size) {
    // Without a focus controller there is nothing to focus with.
    if (!focus_) opening_.focusEnabled = false;
    setFixedWidth(menuWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    // The cards have a container of their own, so rebuildCards can empty it without touching the
    // command rows.
    cardsArea_ = new QWidget(this);
    cardsLayout_ = new QVBoxLayout(cardsArea_);
    cardsLayout_->setContentsMargins(0, 0, 0, 0);
    cardsLayout_->setSpacing(spacing);
    column->addWidget(cardsArea_);

    auto* commands = new QWidget(this);
    auto* rows = new QVBoxLayout(commands);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const auto addRow = [&](const QString& title, const QString& symbol, ThemeColor color, CatContextAction action) {
        auto* row = new MenuRow(title, symbol, color, commands);
        row->setProperty(catMenuRingRadius, MenuRow::cornerRadius);
        // Looks at run when the row is used, not now: the owner assigns it after this constructor
        // returns.
        row->action = [this, action] {
            if (run) run(action);
        };
        rows->addWidget(row);
        watchKeys(row);
        if (!firstRow_) firstRow_ = row;
    };
    addRow(QStringLiteral("Pet"), QStringLiteral("heart.fill"), Theme::pet, CatContextAction::pet);
    if (opening_.showsHopDown)
        addRow(QStringLiteral("Hop down"), QStringLiteral("arrow.turn.right.down"), Theme::accent,
               CatContextAction::hopDown);
    addRow(QStringLiteral("Hide Cat"), QStringLiteral("eye.slash"), Theme::textSecondary, CatContextAction::hideCat);
    rows->addWidget(makeSizeRow());
    if (opening_.opensMainWindow) {
        rows->addWidget(new CatMenuDivider(commands));
        addRow(QStringLiteral("Settings…"), QStringLiteral("gearshape"), Theme::textSecondary,
               CatContextAction::openSettings);
    }
    column->addWidget(commands);

    ring_ = new CatMenuFocusRing(this);

    if (dashboard_) connect(dashboard_, &CatMenuDashboard::changed, this, &CatMenuView::rebuildCards);
    if (focus_) connect(focus_, &CatMenuFocus::changed, this, &CatMenuView::refreshFocus);
    // The signal covers the whole application, so placeFocusRing checks that the focused widget
    // belongs to this menu. Passing this as context ends the connection with the view.
    connect(qApp, &QApplication::focusChanged, this, [this] { placeFocusRing(); });
    rebuildCards();
}

// The first stop in drawing order, or null if there is none. It can be asked before the popup is
// shown, since keyboardStops judges visibility relative to this view.
QWidget* CatMenuView::firstControl() const {
    const std::vector<QWidget*> stops = keyboardStops();
    return stops.empty() ? nullptr : stops.front();
}

std::optional<QRect> CatMenuView::focusRingRect() const {
    // isHidden() reports the ring's own state, so the answer does not depend on whether the menu
    // itself is on screen.
    if (!ring_ || ring_->isHidden()) return std::nullopt;
    return ring_->geometry();
}

// Fills the dots up to and including the current size: at index 1 of three sizes, two are accent
// and one is dim.
std::vector<QColor> CatMenuView::sizeDotColors() const {
    const int current = currentSizeIndex();
    std::vector<QColor> colors;
    for (size_t i = 0; i < AppPreferences::allowedCatSizes.size(); ++i) {
        if (int(i) <= current) {
            colors.push_back(Theme::accent.resolve(this));
        } else {
            QColor dim = Theme::textSecondary.resolve(this);
            dim.setAlphaF(0.3f);
            colors.push_back(dim);
        }
    }
    return colors;
}

// Brings the cards in line with the dashboard. It returns early when nothing shown would change,
// which spares the focused control from being replaced on every signal.
void CatMenuView::rebuildCards() {
    std::optional<CatMenuDashboard::Suggestion> suggestion;
    std::optional<QString> nudge;
    if (dashboard_) {
        suggestion = dashboard_->suggestion();
        nudge = dashboard_->focusNudge();
    }
    // Without a dashboard there is neither a suggestion nor a nudge: the focus row alone.
    const std::vector<Card> next = cards(opening_.focusEnabled, suggestion.has_value(), nudge.has_value());
    // An empty layout never counts as up to date: on a first run without cards everything compares
    // equal, yet the area still has to be hidden below.
    if (next == shownCards_ && suggestion == shownSuggestion_ && nudge == shownNudge_ && cardsLayout_->count() > 0)
        return;
    // Read before the old cards are hidden, because hiding a focused widget takes its focus away.
    const bool hadFocusInside = cardsArea_->isAncestorOf(QApplication::focusWidget());
    while (QLayoutItem* item = cardsLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once, so keyboardStops skips the old controls while they wait for
            // deletion. Deletion is deferred because a click on one of them may have led here.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete its widget.
        delete item;
    }
    // These point into the old focus row. The next set of cards may have none, and refreshFocus
    // tests them before use.
    dial_ = nullptr;
    focusDetail_ = nullptr;
    streakBadge_ = nullptr;
    // Stored before the cards are made, since makeCard reads the suggestion and the nudge from
    // these members.
    shownCards_ = next;
    shownSuggestion_ = suggestion;
    shownNudge_ = nudge;
    for (Card card : shownCards_) cardsLayout_->addWidget(makeCard(card));
    // A hidden area takes no place in the column, so no empty spacing remains above the commands.
    cardsArea_->setVisible(!shownCards_.empty());
    if (hadFocusInside)
        if (QWidget* first = firstControl()) first->setFocus(Qt::OtherFocusReason);
    updateGeometry();
}

QWidget* CatMenuView::makeCard(Card card) {
    switch (card) {
    case Card::focusRow: return makeFocusRow();
    // The optional is dereferenced unchecked: cards() lists this card only when a suggestion
    // exists, and the nudge card follows the same rule.
    case Card::suggestion: return makeSuggestionCard(*shownSuggestion_);
    case Card::nudge: return makeNudgeCard(*shownNudge_);
    }
    return makeFocusRow();
}

// Prefers the look's still and falls back to the symbol when the provider is unset, returns
// nothing or returns a null image. The result has no parent yet; makeCardFrame gives it one.
QWidget* CatMenuView::makePicture(const QString& clip, const QString& symbol, ThemeColor symbolColor) {
    std::optional<QImage> image;
    if (catPose_) image = catPose_(clip);
    if (image && !image->isNull()) return new CatMenuPicture(*image, opening_.showsShadow);
    const double side = TextStyles::pixelSize(TextStyle::title2);
    // Leaves a margin around the symbol, rounded up: a side of 17 gives 20.4, so a box of 21.
    const int box = qCeil(side * 1.2);
    return new CatMenuSymbol(symbol, side, symbolColor, QSize(box, box));
}

// Puts a picture, a line of text and a button into one frame. The picture and the button are
// reparented to the frame and are deleted with it.
QWidget* CatMenuView::makeCardFrame(const QString& accessibleName, QWidget* picture, const QString& line,
                                    QAbstractButton* button) {
    auto* frame = new CatMenuCardFrame();
    frame->setAccessibleName(accessibleName);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    picture->setParent(frame);
    row->addWidget(picture, 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout();
    text->setSpacing(7);
    auto* label = new ThemeLabel(line, TextStyle::caption, Theme::textSecondary, frame);
    label->setWordWrap(true);
    // Caps the text at three lines, so a long one cannot stretch the menu. A line spacing of 14.5
    // gives 43.5, rounded up to 44.
    label->setMaximumHeight(qCeil(QFontMetricsF(label->font()).lineSpacing() * 3));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    text->addWidget(label);
    button->setParent(frame);
    button->setAccessibleName(button->text());
    // Half the height matches the pill's round ends, so a button 24 high gets a radius of 12.
    button->setProperty(catMenuRingRadius, button->sizeHint().height() / 2.0);
    text->addWidget(button, 0, Qt::AlignRight);
    row->addLayout(text, 1);
    watchKeys(button);
    return frame;
}

QWidget* CatMenuView::makeSuggestionCard(const CatMenuDashboard::Suggestion& suggestion) {
    auto* button = new PillButton(PillStyle::smallPill, suggestion.buttonTitle);
    // Copied for the handler, because the reference leads to shownSuggestion_, which a later
    // rebuild overwrites.
    const ReminderKind kind = suggestion.kind;
    connect(button, &QAbstractButton::clicked, this, [this, kind] {
        if (doNow) doNow(kind);
    });
    return makeCardFrame(QStringLiteral("Today's suggestion"),
                         makePicture(clipFor(kind), fallbackSymbol(kind), Theme::color(kind)), suggestion.line, button);
}

// Has a callback of its own instead of going through run, so the owner can start the focus and
// also tell the dashboard that the nudge was taken.
QWidget* CatMenuView::makeNudgeCard(const QString& line) {
    auto* button = new PillButton(PillStyle::smallPill, QStringLiteral("Start Focus"));
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (startFocusFromNudge) startFocusFromNudge();
    });
    return makeCardFrame(QStringLiteral("Time to focus"),
                         makePicture(QStringLiteral("sit"), QStringLiteral("timer"), Theme::accent), line, button);
}

// Needs focus_ to be set. The constructor turns focusEnabled off without a focus model, and
// cards() then leaves this row out.
QWidget* CatMenuView::makeFocusRow() {
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* left = new QVBoxLayout();
    left->setSpacing(4);
    auto* title = new QHBoxLayout();
    title->setSpacing(6);
    const double bodySide = TextStyles::pixelSize(TextStyle::body);
    title->addWidget(new CatMenuSymbol(QStringLiteral("timer"), bodySide, Theme::accent,
                                       QSize(qCeil(bodySide), qCeil(bodySide)), row),
                     0, Qt::AlignVCenter);
    // Without a main window to open, the same word is a plain label and not a keyboard stop.
    if (opening_.opensMainWindow) {
        auto* link = new CatMenuFocusLink(row);
        connect(link, &QAbstractButton::clicked, this, [this] {
            if (run) run(CatContextAction::openFocus);
        });
        watchKeys(link);
        title->addWidget(link, 0, Qt::AlignVCenter);
    } else {
        title->addWidget(new ThemeLabel(QStringLiteral("Focus"), TextStyle::headline, Theme::textPrimary, row), 0,
                         Qt::AlignVCenter);
    }
    // Shown from a streak of one day; an open menu follows a streak that starts or ends.
    streakBadge_ = new StreakBadge(focus_->streak(), StreakMark::focus, QStringLiteral("focus"), row);
    streakBadge_->setVisible(focus_->streak() >= 1);
    title->addWidget(streakBadge_, 0, Qt::AlignVCenter);
    title->addStretch(1);
    left->addLayout(title);
    focusDetail_ = new ThemeLabel(focusDetail(focus_->phase(), focus_->isPaused()), TextStyle::caption,
                                  Theme::textSecondary, row);
    left->addWidget(focusDetail_);
    layout->addLayout(left, 1);
    layout->addSpacing(8);
    dial_ = new FocusDial(*focus_, 44, row);
    // Half of the dial's 44, which makes its ring a circle.
    dial_->setProperty(catMenuRingRadius, 22.0);
    watchKeys(dial_);
    layout->addWidget(dial_, 0, Qt::AlignVCenter);
    return row;
}

// Updates the existing labels, so the keyboard focus stays where it is while the timer runs. Does
// nothing while no focus row is shown.
void CatMenuView::refreshFocus() {
    if (focusDetail_ && focus_) focusDetail_->setText(focusDetail(focus_->phase(), focus_->isPaused()));
    if (streakBadge_ && focus_) {
        streakBadge_->setDays(focus_->streak());
        streakBadge_->setVisible(focus_->streak() >= 1);
    }
}

QWidget* CatMenuView::makeSizeRow() {
    auto* row = new QWidget();
    sizeRow_ = row;
    row->setFixedHeight(MenuRow::rowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(MenuRow::horizontalPadding, 0, MenuRow::horizontalPadding, 0);
    layout->setSpacing(10);
    // Slightly larger than the text but never wider than the icon column: a body size of 13 asks
    // for 15.
    const double iconSide = qMin<double>(MenuRow::iconWidth, TextStyles::pixelSize(TextStyle::body) + 2);
    layout->addWidget(new CatMenuSymbol(QStringLiteral("arrow.up.left.and.arrow.down.right"), iconSide,
                                        Theme::textSecondary, QSize(MenuRow::iconWidth, MenuRow::rowHeight), row));
    auto* label = new ThemeLabel(QStringLiteral("Size"), TextStyle::body, Theme::textPrimary, row);
    // refreshSize already puts "Size" and the current name on the row, so a screen reader need not
    // meet this label as well.
    ThemeAccessibility::mark(label, ThemeAccessibility::Kind::decorative);
    layout->addWidget(label);
    layout->addStretch(1);
    smaller_ = new CatMenuSizeButton(QStringLiteral("minus"), QStringLiteral("Smaller"), row);
    bigger_ = new CatMenuSizeButton(QStringLiteral("plus"), QStringLiteral("Bigger"), row);
    sizeDots_ = new CatMenuSizeDots(*this, row);
    sizeDots_->setObjectName(QStringLiteral("sizeDots"));
    layout->addWidget(smaller_);
    layout->addWidget(sizeDots_);
    layout->addWidget(bigger_);
    connect(smaller_, &QAbstractButton::clicked, this, [this] { stepSize(-1); });
    connect(bigger_, &QAbstractButton::clicked, this, [this] { stepSize(+1); });
    watchKeys(smaller_);
    watchKeys(bigger_);
    // Must come after both buttons and the dots exist, because it touches all of them.
    refreshSize();
    return row;
}

// Moves one step within the allowed sizes. At the last index a step of +1 is bounded back to the
// same index, and the early return keeps the store from being written for nothing.
void CatMenuView::stepSize(int delta) {
    const int count = int(AppPreferences::allowedCatSizes.size());
    const int current = currentSizeIndex();
    const int next = qBound(0, current + delta, count - 1);
    if (next == current) return;
    size_ = AppPreferences::allowedCatSizes[size_t(next)];
    refreshSize();
    if (setSize) setSize(size_);
}

// Brings the buttons, the tooltip, the accessible name and the dots in line with the current size.
void CatMenuView::refreshSize() {
    const int index = currentSizeIndex();
    const int last = int(AppPreferences::allowedCatSizes.size()) - 1;
    // A size button that disables itself would hand the focus to the next control in the chain
    // ("Pet" after "+"), where the next Space acts: it goes to the row's other button first.
    const auto holdsFocus = [](const QWidget* button) { return button->window()->focusWidget() == button; };
    if (index == 0 && holdsFocus(smaller_)) bigger_->setFocus(Qt::OtherFocusReason);
    if (index == last && holdsFocus(bigger_)) smaller_->setFocus(Qt::OtherFocusReason);
    smaller_->setEnabled(index > 0);
    bigger_->setEnabled(index < last);
    // The names are looked up by the same index as the sizes, so both lists must keep the same
    // order and length.
    const QString name = QString::fromLatin1(AppPreferences::catSizeNames[size_t(index)]);
    sizeRow_->setToolTip(name);
    sizeRow_->setAccessibleName(QStringLiteral("Size, ") + name);
    sizeDots_->update();
}

// Key presses go to the focused control and not to this view. The filter sees them first, so a
// control left out here would not react to the arrow keys as the others do.
void CatMenuView::watchKeys(QWidget* control) { control->installEventFilter(this); }

// Lists the controls that the keyboard can reach, in the order they are drawn.
std::vector<QWidget*> CatMenuView::keyboardStops() const {
    // Cards are built after the commands but come first, as they are drawn.
    std::vector<QWidget*> cardStops;
    std::vector<QWidget*> commandStops;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to this
    // view and must skip widgets outside it.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()) continue;
        // isVisibleTo() asks whether the control would be visible if the menu were, so the list is
        // already usable before the popup opens.
        if (!w->isVisibleTo(const_cast<CatMenuView*>(this)) || !w->property(catMenuRingRadius).isValid()) continue;
        (cardsArea_->isAncestorOf(w) ? cardStops : commandStops).push_back(w);
    }
    cardStops.insert(cardStops.end(), commandStops.begin(), commandStops.end());
    return cardStops;
}

// Steps through the stops and wraps at both ends.
void CatMenuView::moveFocus(int direction) {
    const std::vector<QWidget*> stops = keyboardStops();
    if (stops.empty()) return;
    const auto found = std::find(stops.begin(), stops.end(), QApplication::focusWidget());
    // With no stop focused, -1 makes a forward step land on the first stop, and 0 makes a backward
    // step land on the last.
    qsizetype index = found == stops.end() ? (direction > 0 ? -1 : 0) : found - stops.begin();
    const qsizetype count = qsizetype(stops.size());
    // The remainder of a negative number is negative in C++, hence the added count: from index 0
    // of 5 backwards, -1 + 5 gives 4.
    index = ((index + direction) % count + count) % count;
    stops[size_t(index)]->setFocus(direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Handles keys before the watched control does. Returning true consumes the press; other keys go
// on to the control after the ring has been placed.
bool CatMenuView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Set before the focus moves, because the focus change calls placeFocusRing, which shows
        // no ring without it.
        keyboardUsed_ = true;
        // Keypad keys carry this modifier, and without the mask keypad arrows and Enter would
        // count as modified.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            if (modifiers == Qt::NoModifier) {
                moveFocus(-1);
                return true;
            }
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            if (modifiers == Qt::NoModifier) {
                moveFocus(+1);
                return true;
            }
            break;
        // Consumed here so that Qt's own traversal does not run: the chain follows creation order,
        // which puts the cards after the commands.
        case Qt::Key_Tab:
            if (modifiers == Qt::NoModifier) {
                moveFocus(+1);
                return true;
            }
            break;
        case Qt::Key_Backtab:
            // No modifier test, since Shift is normally down when this key arrives.
            moveFocus(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* button = qobject_cast<QAbstractButton*>(watched); button && modifiers == Qt::NoModifier) {
                // The click may close the menu, but its owner deletes the view only on a later
                // turn, so returning from here still works.
                button->click();
                return true;
            }
            break;
        default: break;
        }
        placeFocusRing();
    }
    return QWidget::eventFilter(watched, event);
}

bool CatMenuView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The ring belongs to no layout, so nothing else moves it when the controls shift or the menu
    // changes size.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) placeFocusRing();
    return handled;
}

// Fits the ring to the focused control, or hides it when no key has been pressed or the focus is
// outside the menu or on an unmarked widget.
void CatMenuView::placeFocusRing() {
    auto* ring = static_cast<CatMenuFocusRing*>(ring_);
    if (!ring) return;
    QWidget* focused = QApplication::focusWidget();
    if (!keyboardUsed_ || !focused || !isAncestorOf(focused) || !focused->property(catMenuRingRadius).isValid()) {
        ring->hide();
        return;
    }
    // The control may be nested several parents deep, so its origin is mapped into this view, the
    // ring's parent.
    const QRect target(focused->mapTo(this, QPoint(0, 0)), focused->size());
    // Three points out, so the ring stands clear of an accent-filled control.
    ring->radius = focused->property(catMenuRingRadius).toDouble() + 3;
    // A 24 by 24 button at 200, 100 gets a ring of 30 by 30 at 197, 97, with the radius raised
    // from 12 to 15.
    ring->setGeometry(target.adjusted(-3, -3, 3, 3));
    ring->raise();
    ring->show();
    // Between controls of equal geometry only the radius may change, and that alone would not
    // cause a repaint.
    ring->update();
}

}  // namespace whiskerly
