/*
 * Lays out the status panel as a header, a column of sections and a footer, and keeps them in step
 * with the view model, the dashboard, the focus controller and the desktop cat's pose. A section
 * is a lasting holder whose contents a rebuild method discards and makes again when a signal
 * arrives; the volume control is instead built once and updated in place. Time takes another path:
 * a timer that runs while the panel is shown calls drawClock, which rewrites label texts without
 * rebuilding anything. Clicks leave through the view model's callbacks, whose closures hold the
 * model by QPointer.
 */
#include "StatusItem/StatusPanelView.h"

#include "CatPacks/CatPreviewView.h"
#include "Dashboard/NameFit.h"
#include "Desktop/DesktopCatPose.h"
#include "Desktop/EnergyCauseColor.h"
#include "Focus/FocusCardView.h"
#include "Focus/FocusClockLabel.h"
#include "Focus/FocusController.h"
#include "MainWindow/DashboardModel.h"
#include "MainWindow/WorkdayBadge.h"
#include "Platform/Clock.h"
#include "Reminders/AccessibilityTexts.h"
#include "Reminders/PauseLength.h"
#include "Settings/ClockFormat.h"
#include "StatusItem/StatusPanelMenu.h"
#include "StatusItem/StatusPanelViewModel.h"
#include "Theme/AppClock.h"
#include "Theme/ArtSlot.h"
#include "Theme/PillButton.h"
#include "Theme/ReminderTile.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"
#include "Theme/VolumeControl.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtMath>
#include <cmath>

namespace whiskerly {

namespace {

// The weekday's colour from 18:00 to 5:59; drawClock uses the accent for the hours between.
constexpr ThemeColor panelEveningColor{0xC25AB4, 1, 0xB0479E, 1};

// A column that acts on a click anywhere in its rectangle.
class StatusPanelTapArea final : public QWidget {
public:
    // The callback may be empty: the release handler tests it before calling.
    StatusPanelTapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    // Acting on release, and only inside the rectangle, lets the user press, slide off and let go
    // without triggering anything. Other mouse buttons are ignored.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

// A rounded box drawn behind its children: the pause confirmation's card and the volume capsule.
class StatusPanelBox final : public QWidget {
public:
    // The shape picks both geometry and colours: a card has a fixed radius of 12 and the theme's
    // card colours, a capsule has round ends and faint tints of the text colours.
    enum class Shape { card, capsule };
    StatusPanelBox(Shape shape, QWidget* parent) : QWidget(parent), shape_(shape) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen one pixel wide straddles its path, so insetting by half a pixel keeps the whole
        // border inside the widget. A capsule 3 pixels high becomes a box 2 high with radius 1,
        // which is a circle: the footer's dot relies on this.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = shape_ == Shape::card ? 12 : box.height() / 2;
        QColor fill = shape_ == Shape::card ? Theme::card.resolve(this) : Theme::textPrimary.resolve(this);
        QColor border = shape_ == Shape::card ? Theme::cardBorder.resolve(this) : Theme::textSecondary.resolve(this);
        // The text colours resolve for the current appearance first, then their alpha drops to 6%
        // for the fill and 12% for the border, so the capsule tints whatever lies behind it.
        if (shape_ == Shape::capsule) {
            fill.setAlphaF(0.06f);
            border.setAlphaF(0.12f);
        }
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, radius, radius);
    }

private:
    Shape shape_;
};

// Makes the lasting container for one section. It must keep a QVBoxLayout, because several rebuild
// methods cast layout() to that type without a check. Its margins and spacing are zero, so the
// gaps between sections come from the layout that holds them.
QWidget* sectionHolder(QWidget* parent, const char* name) {
    auto* holder = new QWidget(parent);
    holder->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return holder;
}

// Empties a section and hides it, leaving the holder and its layout, with any margins set on it,
// for the next rebuild. It handles widgets placed directly in the layout; those inside a nested
// layout would be left behind, so callers put a row widget or a card in the section, never a bare
// layout.
void clearSection(QWidget* holder) {
    QLayout* layout = holder->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Off the tree at once, deleted later: the clicked button may be among them.
            widget->hide();
            // Without a parent the widget is also out of reach of findChildren, so button() can't
            // return one that is waiting for deletion.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // A layout item taken with takeAt belongs to the caller. Deleting it frees the item alone;
        // the widget lives on until the event loop handles deleteLater.
        delete item;
    }
    // A hidden section takes neither height nor spacing in the column. Each rebuild must therefore
    // show its holder again once it has something to display; returning early leaves the section
    // collapsed.
    holder->setVisible(false);
}

// Maps the desktop cat's state to one that suits a still portrait. Passing movements become idle,
// and a hidden cat is shown asleep, so the header has a pose even when the desktop has no cat to
// show.
CatState headerPose(CatState state) {
    switch (state) {
    case CatState::jump:
    case CatState::land:
    case CatState::dragged: return CatState::idle;
    case CatState::hidden: return CatState::sleep;
    default: return state;
    }
}

// Names the clip passed to makeCatPicture for a suggestion. The return after the switch covers a
// value outside the listed kinds and gives the same clip as stand.
QString suggestionClip(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("idle");
    case ReminderKind::stretch: return QStringLiteral("stretch");
    case ReminderKind::water: return QStringLiteral("drink");
    }
    return QStringLiteral("idle");
}

// The shortcut is a child of the button and goes with it when the section is rebuilt. It works
// while the panel's window is active, whichever widget has the focus. Calling click() sends the
// key down the same path as the mouse, so a disabled button ignores it too. Two active shortcuts
// with one key in the same window would be ambiguous and neither would act, so keys must differ
// between buttons shown together.
void addShortcut(PillButton* button, const QString& key) {
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+") + key.toUpper()), button);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] { button->click(); });
}

}  // namespace

// The order matters: body_ must exist before buildHeader adds to it, every holder must exist
// before its first rebuild, and signals are connected last, once each slot has something to work
// on. The dashboard, focus, pose and clock objects may be absent; their parts then stay empty or
// hidden.
StatusPanelView::StatusPanelView(StatusPanelViewModel& model, Environment environment, QWidget* parent)
    : QWidget(parent), model_(model), env_(environment), dashboard_(model.dashboard()) {
    setObjectName(QStringLiteral("statusPanel"));
    setFixedWidth(panelWidth);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* bodyWidget = new QWidget(this);
    body_ = new QVBoxLayout(bodyWidget);
    body_->setContentsMargins(16, 16, 16, 16);
    body_->setSpacing(12);
    root->addWidget(bodyWidget);

    // Comes first because it puts the header above the sections in body_ and creates the cat and
    // name holders that the rebuilds below fill.
    buildHeader();
    focusSlot_ = sectionHolder(bodyWidget, "focusSlot");
    reminderCard_ = sectionHolder(bodyWidget, "reminderCard");
    tilesRow_ = sectionHolder(bodyWidget, "tilesRow");
    suggestionCard_ = sectionHolder(bodyWidget, "suggestionCard");
    pauseRow_ = sectionHolder(bodyWidget, "pauseRow");
    volumeRow_ = sectionHolder(bodyWidget, "volumeRow");
    menuSlot_ = sectionHolder(bodyWidget, "menuSlot");
    // The order of this list is the order on screen. All holders are added now, even those that
    // stay hidden, so a section that appears later takes its proper place.
    for (QWidget* section : {focusSlot_, reminderCard_, tilesRow_, suggestionCard_, pauseRow_, volumeRow_, menuSlot_})
        body_->addWidget(section);

    // The divider and footer sit in the root layout, outside the padded body, so the line spans
    // the panel's full width and the footer brings its own margins.
    footerDivider_ = new ThemeDivider(this);
    root->addWidget(footerDivider_);
    footer_ = sectionHolder(this, "statusFooter");
    footer_->layout()->setContentsMargins(16, 10, 16, 10);
    root->addWidget(footer_);

    rebuildName();
    rebuildCat();
    rebuildFocusSlot();
    rebuildReminder();
    rebuildTiles();
    rebuildSuggestion();
    rebuildPauseRow();
    refreshVolume();
    rebuildMenu();
    rebuildFooter();
    // Fills the time, date and workday badge, which buildHeader leaves blank, so the panel has its
    // texts before it is first shown.
    refreshClock();

    // These are the parts that read model_.content(): the active reminder, the pause and
    // visibility state, and the safe mode notice.
    connect(&model_, &StatusPanelViewModel::contentChanged, this, [this] {
        rebuildReminder();
        rebuildPauseRow();
        rebuildFooter();
    });
    // The cat is rebuilt along with the name because its preview is given the name too.
    connect(&model_, &StatusPanelViewModel::catNameChanged, this, [this] {
        rebuildName();
        rebuildCat();
    });
    connect(&model_, &StatusPanelViewModel::energyLineChanged, this, &StatusPanelView::rebuildFooter);
    connect(&model_, &StatusPanelViewModel::energyCauseChanged, this, &StatusPanelView::rebuildFooter);
    connect(&model_, &StatusPanelViewModel::soundVolumeChanged, this, &StatusPanelView::refreshVolume);
    connect(&model_, &StatusPanelViewModel::soundMutedChanged, this, &StatusPanelView::refreshVolume);
    // Drops an unanswered pause question when the panel closes, so that it opens next time with
    // the plain buttons.
    connect(&model_, &StatusPanelViewModel::closeCountChanged, this, [this] { setConfirmingPause(false); });
    if (dashboard_) {
        // Both sections depend on the suggestion: while there is one, the focus nudge is held
        // back, so they must change together.
        connect(dashboard_, &CatMenuDashboard::changed, this, [this] {
            rebuildFocusSlot();
            rebuildSuggestion();
        });
        // Tiles exist on DashboardModel and not on the CatMenuDashboard interface, so any other
        // dashboard leaves the tiles row hidden.
        if (auto* today = qobject_cast<DashboardModel*>(dashboard_.data()))
            connect(today, &DashboardModel::tilesChanged, this, &StatusPanelView::rebuildTiles);
    }
    if (env_.focus)
        connect(env_.focus, &FocusController::configurationChanged, this, &StatusPanelView::rebuildFocusSlot);
    if (env_.pose) connect(env_.pose, &DesktopCatPose::stateChanged, this, &StatusPanelView::rebuildCat);
    if (env_.appClock) connect(env_.appClock, &AppClock::formatChanged, this, &StatusPanelView::refreshClock);
    // A coarse timer may fire about 5% early or late, which lets the system group wake-ups. Each
    // tick reads the clock afresh, so the error never adds up in the shown time.
    clockTimer_.setTimerType(Qt::CoarseTimer);
    connect(&clockTimer_, &QTimer::timeout, this, [this] { drawClock(false); });
}

StatusPanelView::~StatusPanelView() = default;

// In seconds. Without seconds on display a new minute appears at most about 15 seconds late, in
// exchange for far fewer wake-ups.
int StatusPanelView::clockInterval() const { return model_.clock().showsSeconds ? 1 : 15; }

// Null while no reminder is active, so callers must test it.
QWidget* StatusPanelView::defaultFocus() const { return doneButton_; }

QString StatusPanelView::shownTime() const { return time_->text(); }

// Searches by the text on the button, which changes with state: the pause button answers to
// "Resume" while reminders are paused. Returns nullptr when nothing matches.
PillButton* StatusPanelView::button(const QString& title) const {
    for (PillButton* b : findChildren<PillButton*>())
        if (b->text() == title && !b->isHidden()) return b;
    return nullptr;
}

// The clock stands still while the panel is hidden, so everything is redrawn before the timer
// starts; otherwise the old time would stay until the first tick, up to about 15 seconds.
void StatusPanelView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshClock();
    restartClock();
}

void StatusPanelView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    clockTimer_.stop();
}

// Starting a running QTimer replaces its interval, so this serves both to start the clock and to
// change its pace.
void StatusPanelView::restartClock() {
    clockTimer_.start(clockInterval() * 1000);
}

void StatusPanelView::buildHeader() {
    auto* card = new ThemeCard(12, this);
    card->setObjectName(QStringLiteral("header"));
    header_ = card;
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    card->contentLayout()->addLayout(row);

    // The closures below hold the model weakly and test it at the click, since a widget's callback
    // can't assume that the model is still alive.
    QPointer<StatusPanelViewModel> m(&model_);
    auto* catColumn = new StatusPanelTapArea(model_.closing([m] {
        if (m) m->onOpenPage(AppPage::myCat);
    }), card);
    catColumn->setObjectName(QStringLiteral("catColumn"));
    catColumn->setToolTip(QStringLiteral("Open My Cat"));
    catColumn->setAccessibleName(QStringLiteral("Open My Cat"));
    // The fixed width matches the 128 that rebuildName passes when it sizes the cat's name.
    catColumn->setFixedWidth(128);
    auto* catLayout = new QVBoxLayout(catColumn);
    catLayout->setContentsMargins(0, 0, 0, 0);
    catLayout->setSpacing(4);
    catSlot_ = sectionHolder(catColumn, "headerCat");
    catSlot_->setFixedSize(68, 68);
    nameSlot_ = sectionHolder(catColumn, "nameView");
    catLayout->addWidget(catSlot_, 0, Qt::AlignHCenter);
    catLayout->addWidget(nameSlot_);
    row->addWidget(catColumn);
    row->addStretch(1);

    auto* timeColumn = new QVBoxLayout;
    timeColumn->setSpacing(2);
    // The badge starts with an empty status; drawClock gives it the real one.
    workdayBadge_ = new WorkdayBadge(WorkdayStatus::Status{}, WorkdayBadge::Style{true, true}, model_.closing([m] {
        if (m) m->onOpenPage(AppPage::schedule);
    }), card);
    workdayBadge_->setCursor(Qt::PointingHandCursor);
    timeColumn->addWidget(workdayBadge_, 0, Qt::AlignRight);

    auto* clockButton = new StatusPanelTapArea(model_.closing([m] {
        if (m) m->onOpenAppearanceSettings();
    }), card);
    clockButton->setObjectName(QStringLiteral("clockButton"));
    clockButton->setToolTip(QStringLiteral("Change the clock in Settings"));
    clockButton->setAccessibleDescription(QStringLiteral("Opens Settings at Appearance"));
    auto* clockLayout = new QVBoxLayout(clockButton);
    clockLayout->setContentsMargins(0, 6, 0, 0);
    clockLayout->setSpacing(2);
    QFont timeFont = TextStyles::rounded(22, QFont::DemiBold);
    // One fixed size, so a new second lays out nothing; painted opaque over a copy of the card,
    // so a tick repaints and flushes only the digits' rectangle.
    time_ = new FocusClockLabel(timeFont, Theme::textPrimary, clockButton);
    time_->setObjectName(QStringLiteral("panelTime"));
    time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        // Measures both digit extremes with and without a day period, including the narrow
        // no-break space that some locales put before it, and takes the widest. The label then
        // fits 12-hour and 24-hour times without being resized when the format changes. Rounding
        // up and the 2 spare pixels keep glyph edges from being cut.
        const QFontMetricsF metrics(timeFont);
        double widest = 0;
        for (const char* sample : {"00:00:00", "88:88:88", "00:00:00 AM", "88:88:88 PM", "00:00:00\u202fPM"})
            widest = qMax(widest, metrics.horizontalAdvance(QString::fromUtf8(sample)));
        time_->setFixedSize(qCeil(widest) + 2, qCeil(metrics.height()) + 2);
    }
    time_->setAccessibleName(QStringLiteral("Time"));
    clockLayout->addWidget(time_, 0, Qt::AlignRight);
    auto* dateLine = new QHBoxLayout;
    dateLine->setSpacing(0);
    dateLine->addStretch(1);
    weekday_ = new ThemeLabel(QString(), TextStyles::font(TextStyle::subheadline, QFont::DemiBold), Theme::accentText,
                              clockButton);
    legibleTint(weekday_);
    monthDay_ = new ThemeLabel(QString(), TextStyles::font(TextStyle::subheadline, QFont::DemiBold),
                               Theme::textSecondary, clockButton);
    // The kit's lift without its accent: the month and day stay secondary.
    monthDay_->setLifted(true);
    dateLine->addWidget(weekday_);
    dateLine->addWidget(monthDay_);
    clockLayout->addLayout(dateLine);
    timeColumn->addWidget(clockButton, 0, Qt::AlignRight);
    row->addLayout(timeColumn);
    body_->addWidget(card);
}

// Redraws everything regardless of the minute, for callers that have changed the format, the
// labels or the panel's visibility.
void StatusPanelView::refreshClock() { drawClock(true); }

// Writes the time on every call and the slower parts once a minute, or at once when `everything`
// is set. The rest of the panel isn't touched.
void StatusPanelView::drawClock(bool everything) {
    // Without a clock or a calendar the labels keep the texts they have, which are empty at first.
    if (!env_.clock || !env_.calendar) return;
    const Date now = env_.clock->now();
    const auto style = model_.clock();
    // The app clock's format wins when there is one; whether seconds are shown comes from the
    // model either way.
    const ClockFormat format = env_.appClock ? env_.appClock->format() : style.format;
    const QLocale locale;
    const QTimeZone& zone = env_.calendar->timeZone();
    time_->setClockText(timeText(format, now, style.showsSeconds, locale, zone));
    // Picks up a change of the seconds setting while the panel is open: 15000 ms becomes 1000, or
    // the reverse. Testing isActive keeps a refresh of a hidden panel from starting the timer.
    if (clockTimer_.isActive() && clockTimer_.interval() != clockInterval() * 1000) restartClock();
    // The rest changes by the minute at most: a tick within the same minute stops here.
    const qint64 minute = qint64(std::floor(now.secondsSinceReferenceDate / 60));
    // At 125 seconds the minute is 2; a tick at 179 stops here and one at 180 gives 3 and goes on.
    // Because the floor is taken before the cast, minutes before the reference date are counted
    // evenly too.
    if (!everything && minute == drawnMinute_) return;
    drawnMinute_ = minute;
    // The local date is taken in the calendar's zone, the same one used for the time, so the
    // weekday turns over together with the clock.
    const QDateTime local = now.toQDateTime(zone);
    setLabelText(weekday_, locale.dayName(local.date().dayOfWeek(), QLocale::LongFormat));
    setLabelText(monthDay_, QStringLiteral(", ") + locale.toString(local.date(), QStringLiteral("MMM d")));
    // Both ends count as whole hours: 17:59 still gets the accent and 18:00 gets the evening
    // colour.
    const int hour = env_.calendar->components(now).hour;
    const ThemeColor weekdayColor = hour >= 6 && hour <= 17 ? Theme::accentText : panelEveningColor;
    if (weekday_->color() != weekdayColor) weekday_->setColor(weekdayColor);
    // The badge's times follow the clock's format but leave out seconds. The lambda captures
    // locals by reference, so it must not be kept beyond this call.
    workdayBadge_->setStatus(WorkdayStatus::status(model_.schedule(), now, *env_.calendar, [&](Date date) {
        return timeText(format, date, false, locale, zone);
    }, locale));
    // The end is counted from now, so it moves on while the question stays open: a 2 hour pause
    // reads 16:10 when asked at 14:10 and 16:11 a minute later.
    if (confirmingPause_ && pauseDetail_) {
        const qint64 hours = model_.pauseHours();
        const Date end = now + double(hours) * 3600;
        setLabelText(pauseDetail_, QStringLiteral("Stand, stretch and water stop until %1. Focus keeps running.")
                                       .arg(timeText(format, end, false, locale, zone)));
    }
}

// Shows the cat's name, or an invitation to give one when the name is empty. Only the invitation
// has a tap area of its own; a name leaves clicks to the column around it.
void StatusPanelView::rebuildName() {
    clearSection(nameSlot_);
    auto* layout = static_cast<QVBoxLayout*>(nameSlot_->layout());
    const QString name = model_.catName();
    if (!name.isEmpty()) {
        QFont font = TextStyles::rounded(20, QFont::Bold);
        // Wrapping can break between words but not within one, so the longest word decides the
        // size. It is measured at 20 points and passed with the column's width of 128.
        const QString word = NameFit::longestWord(name);
        font.setPointSizeF(NameFit::pointSize(20, QFontMetricsF(font).horizontalAdvance(word), 128, 12));
        auto* label = new ThemeLabel(name, font, Theme::textPrimary, nameSlot_);
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
        // Room for two lines and a pixel for rounding, so a long name can't push the header ever
        // taller.
        label->setMaximumHeight(int(QFontMetricsF(font).lineSpacing() * 2 + 1));
        layout->addWidget(label);
    } else {
        layout->addWidget(new ThemeLabel(QStringLiteral("I'm your Buddy"), TextStyle::headline, Theme::textPrimary, nameSlot_),
                          0, Qt::AlignHCenter);
        QPointer<StatusPanelViewModel> m(&model_);
        auto* give = new StatusPanelTapArea(model_.closing([m] {
            if (m) m->onOpenPage(AppPage::myCat);
        }), nameSlot_);
        give->setAccessibleName(QStringLiteral("Give me a name"));
        give->setAccessibleDescription(QStringLiteral("Opens My Cat to set the name"));
        auto* giveLayout = new QVBoxLayout(give);
        giveLayout->setContentsMargins(0, 0, 0, 0);
        auto* label = new ThemeLabel(QStringLiteral("Give me a name"), TextStyle::caption, Theme::accentText, give);
        legibleTint(label);
        giveLayout->addWidget(label, 0, Qt::AlignHCenter);
        layout->addWidget(give, 0, Qt::AlignHCenter);
    }
    nameSlot_->setVisible(true);
}

// Returns a label with a still cat, or nullptr when the model has neither the clip's pose nor a
// general image. The label has no parent, so the caller must adopt it. The picture fits inside
// `side` with its proportions kept, centred in a square of `frame`: 88 in 96 leaves at least 4
// pixels around it.
QWidget* StatusPanelView::makeCatPicture(const QString& clip, int side, int frame) {
    std::optional<QImage> picture = model_.catPose(clip);
    if (!picture || picture->isNull()) picture = model_.catImage();
    if (!picture || picture->isNull()) return nullptr;
    auto* label = new QLabel;
    label->setFixedSize(frame, frame);
    label->setAlignment(Qt::AlignCenter);
    // The image is scaled to physical pixels and then marked with the ratio. At ratio 2, a side of
    // 64 gives up to 128 pixels drawn as 64, which stays sharp on a dense screen.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        picture->scaled(QSize(side, side) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    label->setPixmap(pixmap);
    return label;
}

void StatusPanelView::rebuildCat() {
    clearSection(catSlot_);
    auto* layout = static_cast<QVBoxLayout*>(catSlot_->layout());
    // Without a pose source the header behaves as if the cat were idle.
    const CatState pose = headerPose(env_.pose ? env_.pose->state() : CatState::idle);
    // Reduced motion drops the pack on purpose, which sends the code to the plain picture below.
    const std::optional<CatPack> pack = model_.reduceMotion() ? std::nullopt : model_.catPack();
    if (pack) {
        auto* preview = new CatPreviewView(catSlot_, env_.clock);
        CatPreviewView::Properties properties;
        properties.pack = pack;
        properties.size = 64;
        properties.catDisplayName = model_.catName();
        properties.pose = pose;
        properties.showsShadow = model_.catShadow();
        // One frame of the pose: a playing clip would wake the open panel several times a second.
        properties.still = true;
        preview->apply(properties);
        preview->setFixedSize(64, 64);
        layout->addWidget(preview, 0, Qt::AlignCenter);
    } else if (QWidget* picture = makeCatPicture(toString(pose), 64, 64)) {
        picture->setParent(catSlot_);
        layout->addWidget(picture, 0, Qt::AlignCenter);
    }
    // With no picture the area stays empty at its size.
    catSlot_->setVisible(true);
}

// Chooses one of three outcomes: the nudge card, the compact focus card or nothing. The nudge
// needs text, an enabled focus controller and no suggestion in the way; failing any of these, the
// compact card takes the slot if there is a controller.
void StatusPanelView::rebuildFocusSlot() {
    clearSection(focusSlot_);
    auto* layout = static_cast<QVBoxLayout*>(focusSlot_->layout());
    QPointer<StatusPanelViewModel> m(&model_);
    const bool hasSuggestion = dashboard_ && dashboard_->suggestion();
    const std::optional<QString> nudge = dashboard_ ? dashboard_->focusNudge() : std::nullopt;
    FocusController* focus = env_.focus;
    if (!hasSuggestion && nudge && focus && focus->configuration().enabled) {
        auto* card = new ThemeCard(12, focusSlot_);
        card->setObjectName(QStringLiteral("focusNudge"));
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        card->contentLayout()->addLayout(row);
        // With no picture the text column simply takes the whole width of the card.
        if (QWidget* cat = makeCatPicture(QStringLiteral("sit"), 88, 96)) {
            cat->setParent(card);
            row->addWidget(cat);
        }
        auto* column = new QVBoxLayout;
        column->setSpacing(6);
        column->addWidget(new ThemeLabel(QStringLiteral("Time to Focus?"), TextStyle::headline, Theme::textPrimary, card));
        auto* line = new ThemeLabel(*nudge, TextStyle::subheadline, Theme::textSecondary, card);
        line->setWordWrap(true);
        column->addWidget(line);
        auto* start = new PillButton(PillStyle::pill, QStringLiteral("Start Focus"), card);
        QPointer<FocusController> f(focus);
        QPointer<CatMenuDashboard> d(dashboard_);
        // Focus starts before the dashboard is told that the nudge was taken. Each pointer is
        // tested just before its own use, so the loss of one object doesn't stop the other step.
        connect(start, &QAbstractButton::clicked, this, model_.closing([f, d] {
            if (f) f->start();
            if (d) d->focusNudgeTaken();
        }));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(start);
        column->addLayout(buttons);
        row->addLayout(column, 1);
        layout->addWidget(card);
        focusSlot_->setVisible(true);
    } else if (focus) {
        auto* card = new FocusCardView(*focus, FocusCardForm::compact, model_.closing([m] {
            if (m) m->onOpenPage(AppPage::focus);
        }), std::nullopt, focusSlot_);
        layout->addWidget(card);
        // The card is built even when focus is switched off, but its slot stays hidden;
        // configurationChanged runs this method again when the setting changes.
        focusSlot_->setVisible(focus->configuration().enabled);
    }
}

void StatusPanelView::rebuildReminder() {
    clearSection(reminderCard_);
    // Cleared before the early return, so defaultFocus() can't hand out a button of the card just
    // removed.
    doneButton_ = nullptr;
    const auto& reminder = model_.content().activeReminder;
    if (!reminder) return;
    auto* card = new ThemeCard(12, reminderCard_);
    card->contentLayout()->setSpacing(8);
    auto* prompt = new ThemeLabel(reminder->prompt, TextStyle::body, Theme::textPrimary, card);
    prompt->setWordWrap(true);
    card->contentLayout()->addWidget(prompt);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    QPointer<StatusPanelViewModel> m(&model_);
    // A copy, because `reminder` refers into the model's content, which may have changed by the
    // time of the click. The answer thus names the reminder that this card showed.
    const QUuid id = reminder->id;
    struct Answer {
        QString title;
        PillStyle style;
        ReminderUserAction action;
        QString key;
    };
    // Left to right order of the buttons. The snooze title comes from the reminder itself, and the
    // done entry must stay in the list because the focus call below uses its button without a
    // test.
    const Answer answers[] = {
        {QStringLiteral("Skip"), PillStyle::smallSecondaryPill, ReminderUserAction::skip, ReminderMenuShortcut::skip},
        {reminder->snoozeTitle, PillStyle::smallSecondaryPill, ReminderUserAction::snooze, ReminderMenuShortcut::snooze},
        {QStringLiteral("Doing it"), PillStyle::smallPill, ReminderUserAction::done, ReminderMenuShortcut::done},
    };
    for (const Answer& answer : answers) {
        auto* button = new PillButton(answer.style, answer.title, card);
        if (answer.style == PillStyle::smallSecondaryPill) button->setSelection(false, Theme::textPrimary, Theme::card);
        button->setAccessibleName(answer.title);
        connect(button, &QAbstractButton::clicked, this, model_.closing([m, action = answer.action, id] {
            if (m) m->onPerform(action, id);
        }));
        addShortcut(button, answer.key);
        buttons->addWidget(button);
        if (answer.action == ReminderUserAction::done) doneButton_ = button;
    }
    card->contentLayout()->addLayout(buttons);
    reminderCard_->layout()->addWidget(card);
    reminderCard_->setVisible(true);
    // Moves the focus when a reminder arrives in an open panel. For a hidden panel, defaultFocus()
    // offers the same button instead.
    if (isVisible()) doneButton_->setFocus(Qt::PopupFocusReason);
}

void StatusPanelView::rebuildTiles() {
    clearSection(tilesRow_);
    // The cast gives null both for a missing dashboard and for one of another type, so one test
    // covers both.
    auto* today = qobject_cast<DashboardModel*>(dashboard_.data());
    if (!today || today->tiles().empty()) return;
    auto* row = new QWidget(tilesRow_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QPointer<StatusPanelViewModel> m(&model_);
    for (const auto& tile : today->tiles()) {
        auto* view = new ReminderTile(tile.kind, tile.title, tile.value, true, row);
        view->setFillHeight(false);
        // Every tile leads to the same page, whatever its kind.
        view->action = model_.closing([m] {
            if (m) m->onOpenPage(AppPage::reminders);
        });
        layout->addWidget(view);
    }
    tilesRow_->layout()->addWidget(row);
    tilesRow_->setVisible(true);
}

// Shows the dashboard's suggestion with a matching cat, or leaves the section hidden when there is
// none. The kind is copied into the button's closure, so the click does what the card offered even
// if the dashboard has moved on.
void StatusPanelView::rebuildSuggestion() {
    clearSection(suggestionCard_);
    const auto suggestion = dashboard_ ? dashboard_->suggestion() : std::nullopt;
    if (!suggestion) return;
    auto* card = new ThemeCard(12, suggestionCard_);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    card->contentLayout()->addLayout(row);
    if (QWidget* cat = makeCatPicture(suggestionClip(suggestion->kind), 88, 96)) {
        cat->setParent(card);
        row->addWidget(cat);
    } else {
        row->addWidget(new ArtSlot(QStringLiteral("suggestion-cat"), QImage(), QSizeF(96, 96), std::nullopt,
                                   ArtSlot::Layout::fixed, ArtSlot::FallbackPlacement::asIs, card));
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(new ThemeLabel(QStringLiteral("Today's Suggestion"), TextStyle::headline, Theme::textPrimary, card));
    auto* line = new ThemeLabel(suggestion->line, TextStyle::subheadline, Theme::textSecondary, card);
    line->setWordWrap(true);
    column->addWidget(line);
    auto* act = new PillButton(PillStyle::pill, suggestion->buttonTitle, card);
    QPointer<StatusPanelViewModel> m(&model_);
    connect(act, &QAbstractButton::clicked, this, model_.closing([m, kind = suggestion->kind] {
        if (m) m->onDoNow(kind);
    }));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(act);
    column->addLayout(buttons);
    row->addLayout(column, 1);
    suggestionCard_->layout()->addWidget(card);
    suggestionCard_->setVisible(true);
}

// The early return matters: closing the panel calls this each time, and without it every close
// would rebuild the row for nothing.
void StatusPanelView::setConfirmingPause(bool on) {
    if (on == confirmingPause_) return;
    confirmingPause_ = on;
    rebuildPauseRow();
}

// Builds either the pause question or the two plain buttons, as confirmingPause_ says. The flag
// outlives a rebuild, so a content change that arrives while the question is open brings the
// question back instead of dismissing it.
void StatusPanelView::rebuildPauseRow() {
    clearSection(pauseRow_);
    // clearSection has just discarded the old label, and drawClock writes through this pointer
    // while the question is open.
    pauseDetail_ = nullptr;
    QPointer<StatusPanelViewModel> m(&model_);
    const qint64 hours = model_.pauseHours();
    const QString label = PauseLength::label(hours);
    if (confirmingPause_) {
        auto* box = new StatusPanelBox(StatusPanelBox::Shape::card, pauseRow_);
        box->setObjectName(QStringLiteral("pauseConfirmation"));
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(8);
        layout->addWidget(new ThemeLabel(QStringLiteral("Pause reminders for %1?").arg(label),
                                         TextStyles::font(TextStyle::subheadline, QFont::DemiBold), Theme::textPrimary,
                                         box));
        pauseDetail_ = new ThemeLabel(QString(), TextStyle::caption, Theme::textSecondary, box);
        pauseDetail_->setWordWrap(true);
        layout->addWidget(pauseDetail_);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        auto* cancel = new PillButton(PillStyle::secondaryPill, QStringLiteral("Cancel"), box);
        connect(cancel, &QAbstractButton::clicked, this, [this] { setConfirmingPause(false); });
        auto* pause = new PillButton(PillStyle::pill, QStringLiteral("Pause"), box);
        connect(pause, &QAbstractButton::clicked, this, [this, m] {
            // The question goes first, so the close that follows finds the flag already false and
            // builds nothing more. This removes the very button being clicked; its deferred
            // deletion keeps the running closure alive to the end. The panel then closes before
            // the pause takes effect.
            setConfirmingPause(false);
            if (!m) return;
            m->close();
            m->onPauseOrResume();
        });
        buttons->addWidget(cancel);
        buttons->addWidget(pause);
        layout->addLayout(buttons);
        pauseRow_->layout()->addWidget(box);
        pauseRow_->setVisible(true);
        // The detail label was made empty. A full refresh writes the end time now, where a plain
        // tick might wait for the next minute.
        refreshClock();
        // Return or Space can then confirm without the mouse. The focus comes back here after any
        // rebuild with the question open.
        pause->setFocus(Qt::OtherFocusReason);
        return;
    }
    auto* row = new QWidget(pauseRow_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Pausing asks for confirmation first, while resuming acts at once through the closing
    // wrapper.
    const bool paused = model_.content().isPaused;
    const QString pauseTitle = paused ? QStringLiteral("Resume") : PauseLength::buttonTitle(hours);
    auto* pauseButton = new PillButton(PillStyle::secondaryPill, pauseTitle, row);
    pauseButton->setSymbol(paused ? QStringLiteral("bell.fill") : QStringLiteral("bell.slash.fill"),
                           TextStyles::pixelSize(TextStyle::body));
    pauseButton->setToolTip(QStringLiteral("Pauses reminders for %1 (set on Schedule). Focus keeps running. Hide only "
                                           "hides the cat.")
                                .arg(label));
    // With the same policy and the same stretch, the two buttons share the row evenly although
    // their titles differ in length.
    pauseButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (paused)
        connect(pauseButton, &QAbstractButton::clicked, this, model_.closing([m] {
            if (m) m->onPauseOrResume();
        }));
    else
        connect(pauseButton, &QAbstractButton::clicked, this, [this] { setConfirmingPause(true); });
    const auto& content = model_.content();
    auto* visibility = new PillButton(PillStyle::secondaryPill, content.visibilityTitle, row);
    visibility->setSymbol(content.visibilityAction == StatusVisibilityAction::showCat ? QStringLiteral("eye")
                                                                                      : QStringLiteral("eye.slash"),
                          TextStyles::pixelSize(TextStyle::body));
    visibility->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Goes straight to the model, without the closing wrapper that Resume has.
    connect(visibility, &QAbstractButton::clicked, this, [m] {
        if (m) m->visibilityAction();
    });
    layout->addWidget(pauseButton, 1);
    layout->addWidget(visibility, 1);
    pauseRow_->layout()->addWidget(row);
    pauseRow_->setVisible(true);
}

// Builds the row on the first call and afterwards only passes the values on. Both volume signals
// land here, and a rebuild would pull the control out from under the user's pointer in the middle
// of a drag.
void StatusPanelView::refreshVolume() {
    if (volume_) {
        volume_->setVolume(model_.soundVolume());
        volume_->setMuted(model_.soundMuted());
        return;
    }
    auto* box = new StatusPanelBox(StatusPanelBox::Shape::capsule, volumeRow_);
    box->setToolTip(QStringLiteral("A share of your computer's volume. More sound options in Settings."));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(10);
    QPointer<StatusPanelViewModel> m(&model_);
    auto* open = new StatusPanelTapArea(model_.closing([m] {
        if (m) m->onOpenSoundSettings();
    }), box);
    open->setObjectName(QStringLiteral("volumeButton"));
    open->setToolTip(QStringLiteral("Open Settings → Sounds"));
    open->setAccessibleName(QStringLiteral("Volume"));
    open->setAccessibleDescription(QStringLiteral("Opens Settings at Sounds"));
    auto* openLayout = new QHBoxLayout(open);
    openLayout->setContentsMargins(0, 0, 0, 0);
    openLayout->addWidget(new ThemeLabel(QStringLiteral("Volume"), TextStyles::font(TextStyle::subheadline, QFont::DemiBold),
                                         Theme::textPrimary, open));
    layout->addWidget(open);
    // Seeded with the model's volume, so a commit that comes before any change has a real value to
    // send.
    draggedVolume_ = model_.soundVolume();
    volume_ = new VolumeControl(model_.soundVolume(), model_.soundMuted(), true, box);
    // Changes during a drag are merely remembered; the model hears of the volume once, when the
    // control commits.
    volume_->onVolumeChanged = [this](double value) { draggedVolume_ = value; };
    volume_->onCommit = [this, m] {
        if (m) m->onSoundVolume(draggedVolume_);
    };
    volume_->onToggleMute = [m] {
        if (m) m->onToggleMute();
    };
    layout->addWidget(volume_, 1);
    volumeRow_->layout()->addWidget(box);
    volumeRow_->setVisible(true);
}

// Called from the constructor and tied to no signal, so the set of rows stays as it was when the
// panel was made.
void StatusPanelView::rebuildMenu() {
    clearSection(menuSlot_);
    menu_ = new StatusPanelMenu(model_, menuSlot_);
    menuSlot_->layout()->addWidget(menu_);
    menuSlot_->setVisible(true);
}

// Lays out the notice on the left and the energy line on the right, with a dot between them when
// both are present. With neither, the footer and its divider both disappear.
void StatusPanelView::rebuildFooter() {
    clearSection(footer_);
    const auto& notice = model_.content().safeModeNotice;
    const auto& line = model_.energyLine();
    footerDivider_->setVisible(notice || line);
    if (!notice && !line) return;
    auto* row = new QWidget(footer_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (notice) {
        auto* label = new ThemeLabel(*notice, TextStyle::subheadline, Theme::warning, row);
        label->setObjectName(QStringLiteral("safeModeNotice"));
        label->setWordWrap(true);
        layout->addWidget(label, 1);
    }
    if (notice && line) {
        auto* dot = new StatusPanelBox(StatusPanelBox::Shape::capsule, row);
        dot->setObjectName(QStringLiteral("footerDot"));
        dot->setFixedSize(3, 3);
        layout->addWidget(dot, 0, Qt::AlignVCenter);
    }
    if (line) {
        // Without a notice to fill the width, the stretch pushes the energy line to the right
        // edge, where it also sits when both are shown.
        if (!notice) layout->addStretch(1);
        // The line may come without a cause, in which case the text stands without a symbol.
        if (const auto& cause = model_.energyCause()) {
            auto* symbol = new SymbolView(StatusEnergy::symbol(*cause), TextStyles::pixelSize(TextStyle::subheadline),
                                          Theme::color(*cause), row);
            symbol->setObjectName(QStringLiteral("energySymbol"));
            layout->addWidget(symbol);
        }
        auto* label = new ThemeLabel(*line, TextStyle::subheadline, Theme::textSecondary, row);
        label->setObjectName(QStringLiteral("energyLine"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(label);
    }
    footer_->layout()->addWidget(row);
    footer_->setVisible(true);
}

}  // namespace whiskerly
