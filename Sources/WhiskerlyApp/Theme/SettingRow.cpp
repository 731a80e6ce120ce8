/*
 * Lays out and paints rows of settings: a title with any control, a title with a painted switch,
 * and a value that opens a menu. In SettingRow, height, placement and painting all ask
 * fitsOnOneLine(), so the painted title and the real control change form at the same width.
 * SwitchRow and ValueMenu report through callbacks that are looked up when the signal fires, so
 * these can be set after construction.
 */
#include "Theme/SettingRow.h"

#include "Theme/SmallSwitch.h"
#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QActionGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace whiskerly {

SettingRow::SettingRow(const QString& title, QWidget* control, QWidget* parent)
    : QWidget(parent), title_(title), control_(control) {
    // The row becomes the control's parent and so owns it. The pointer is used unchecked from here
    // on, so it must not be null.
    control_->setParent(this);
    control_->setAccessibleName(title_);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont SettingRow::titleFont() const { return TextStyles::font(TextStyle::body); }

int SettingRow::titleIdealWidth() const { return QFontMetrics(titleFont()).horizontalAdvance(title_); }

int SettingRow::wrappedTitleHeight(int width) const {
    // The great height merely leaves room to wrap; the rectangle that comes back is as high as the
    // lines need. The width is kept at 1 or more.
    return QFontMetrics(titleFont())
        .boundingRect(QRect(0, 0, qMax(1, width), 100000), Qt::TextWordWrap | Qt::AlignLeft, title_)
        .height();
}

bool SettingRow::fitsOnOneLine(int width) const {
    // A title of 120 and a control of 40 need 120 + 12 + 40 = 172; at 171 the row stacks.
    return titleIdealWidth() + gap + control_->sizeHint().width() <= width;
}

QSize SettingRow::sizeHint() const {
    const QSize control = control_->sizeHint();
    return {titleIdealWidth() + gap + control.width(), qMax(QFontMetrics(titleFont()).height(), control.height())};
}

QSize SettingRow::minimumSizeHint() const {
    // The row may shrink to the control's own width. The gap alone rules out one line there, so
    // the height is that of the stacked form.
    return {control_->sizeHint().width(), heightForWidth(control_->sizeHint().width())};
}

int SettingRow::heightForWidth(int width) const {
    // A layout may offer more than the row's maximum width; the row never uses more.
    width = qMin(width, maximumWidth());
    const QSize control = control_->sizeHint();
    if (fitsOnOneLine(width)) return qMax(QFontMetrics(titleFont()).height(), control.height());
    // A title wrapped to 40 high over a control of 20 gives 40 + 4 + 20 = 64.
    return wrappedTitleHeight(width) + stackedSpacing + control.height();
}

bool SettingRow::event(QEvent* event) {
    // The row has no layout of its own, so Qt sends it this event when the control's size hint
    // changes. Without it, a control whose text grew would keep its old rectangle.
    // updateGeometry() then passes the change on to the layout around the row.
    if (event->type() == QEvent::LayoutRequest) {
        placeControl();
        updateGeometry();
    }
    return QWidget::event(event);
}

void SettingRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControl();
}

void SettingRow::placeControl() {
    // The control gets its ideal size in both forms and is never stretched to fill the row.
    const QSize control = control_->sizeHint();
    if (fitsOnOneLine(width()))
        control_->setGeometry(width() - control.width(), (height() - control.height()) / 2, control.width(), control.height());
    else
        control_->setGeometry(0, wrappedTitleHeight(width()) + stackedSpacing, control.width(), control.height());
    // The title may change form while the row keeps its size, as when the control's hint grows, so
    // the repaint is asked for explicitly.
    update();
}

void SettingRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(titleFont());
    painter.setPen(Theme::textPrimary.resolve(this));
    if (fitsOnOneLine(width()))
        painter.drawText(QRect(0, 0, titleIdealWidth() + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, title_);
    else
        painter.drawText(QRect(0, 0, width(), wrappedTitleHeight(width())), Qt::TextWordWrap | Qt::AlignLeft, title_);
}

SwitchRow::SwitchRow(const QString& title, bool on, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setCheckable(true);
    setChecked(on);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Connected after the initial setChecked(), so the starting state is not reported. The signal
    // fires for later setChecked() calls that change the state as well as for clicks.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (onToggled) onToggled(checked);
    });
}

QSize SwitchRow::sizeHint() const {
    const QFontMetrics metrics(TextStyles::font(TextStyle::body));
    // The 32 is the switch's width, which hitButton() and paintEvent() use as well.
    return {metrics.horizontalAdvance(text()) + SettingRow::gap + 32, qMax(metrics.height(), 18)};
}

bool SwitchRow::hitButton(const QPoint& pos) const {
    // Only the switch toggles, as a click on a label does not change a setting by surprise.
    return QRect(width() - 32, 0, 32, height()).contains(pos);
}

void SwitchRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(TextStyles::font(TextStyle::body));
    painter.setPen(Theme::textPrimary.resolve(this));
    painter.drawText(QRect(0, 0, width() - 32 - SettingRow::gap, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    SmallSwitch::paintSwitch(painter, QRectF(width() - 32, 0, 32, height()), isChecked(), this);
}

ValueMenu::ValueMenu(const QString& value, QWidget* parent) : QToolButton(parent), value_(value) {
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* menu = new QMenu(this);
    setMenu(menu);
    choices_ = new QActionGroup(this);
    choices_->setExclusive(true);
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::valueText);
    ThemeAccessibility::setValueText(this, value_);
    // triggered, unlike toggled, does not fire when addChoice() checks an action, so filling the
    // menu reports nothing. A pick leaves value_ alone; the shown text changes only through
    // setValue().
    connect(choices_, &QActionGroup::triggered, this, [this](QAction* action) {
        if (onChoose) onChoose(action->data());
    });
}

void ValueMenu::setValue(const QString& value) {
    value_ = value;
    ThemeAccessibility::setValueText(this, value_);
    // The size policy is fixed, so a longer value gets its room only once the layout reads the new
    // hint.
    updateGeometry();
    update();
}

// `selected` sets only the check mark; the text on the button is not touched.
void ValueMenu::addChoice(const QString& text, const QVariant& data, bool selected) {
    QAction* action = menu()->addAction(text);
    action->setCheckable(true);
    action->setChecked(selected);
    action->setData(data);
    choices_->addAction(action);
}

void ValueMenu::clearChoices() {
    // actions() returns a list of its own, so removing from the group does not disturb the loop.
    // Deletion is deferred because this may be called from onChoose, while the picked action is
    // still emitting its signal.
    for (QAction* action : choices_->actions()) {
        choices_->removeAction(action);
        menu()->removeAction(action);
        action->deleteLater();
    }
}

QSize ValueMenu::sizeHint() const {
    const QFontMetrics metrics(TextStyles::font(TextStyle::body));
    const int chevron = qRound(TextStyles::pixelSize(TextStyle::caption));
    // The gap of 6 before the chevron matches paintEvent(): text 60 wide and a chevron of 11 give
    // 60 + 6 + 11 + 2 = 79.
    return {metrics.horizontalAdvance(value_) + 6 + chevron + 2, qMax(metrics.height(), chevron) + 4};
}

void ValueMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = Theme::textPrimary.resolve(this);
    const QFont font = TextStyles::font(TextStyle::body);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    const int textWidth = metrics.horizontalAdvance(value_);
    // The extra pixel is slack beyond the measured advance; the chevron is placed from the advance
    // itself.
    painter.drawText(QRect(0, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, value_);
    const double chevron = TextStyles::pixelSize(TextStyle::caption);
    Symbol::paint(painter, QStringLiteral("chevron.up.chevron.down"),
                  QRectF(textWidth + 6, (height() - chevron) / 2, chevron, chevron), color);
}

}  // namespace whiskerly
