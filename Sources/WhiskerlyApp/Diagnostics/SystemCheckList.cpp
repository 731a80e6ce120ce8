/*
 * Builds the computer check's card from a probe's facts and swaps its content when the derived
 * rows change. Showing the list, or returning to its window or to the application, leads to
 * reload, which passes the probe's present facts through setFacts and does so again when the
 * probe's refresh ends. setFacts turns facts into rows, and rebuild picks one of three bodies: a
 * caption without a probe, a spinner before the first facts, or the grouped rows. showBody then
 * puts that body in the card in place of the old one. A click on a row's fix button travels back
 * through the list to the probe.
 */
#include "Diagnostics/SystemCheckList.h"

#include "Desktop/EnergyCauseColor.h"
#include "Diagnostics/SystemCheckProbe.h"
#include "Reminders/AccessibilityTexts.h"
#include "Theme/PillButton.h"
#include "Theme/SmallSpinner.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// One row: symbol, title and detail, then the fix button or the status badge. Read as one
// element: title, status word and detail.
class SystemCheckRowView final : public QWidget {
public:
    // Lays the row out from left to right and keeps no reference to `row`, whose data is copied
    // into the labels and the click handler. setFacts replaces the list's rows before the old row
    // widgets are deleted, so a kept reference would dangle.
    SystemCheckRowView(const SystemCheck::Row& row, bool showsFix, std::function<void(SystemCheck::Fix)> onFix,
                       QWidget* parent)
        : QWidget(parent) {
        const QString id = SystemCheck::toString(row.id);
        setObjectName(QStringLiteral("systemCheck.row.") + id);
        const ThemeColor tint = SystemCheckList::statusColor(row.status);
        const QString word = SystemCheckList::statusWord(row.status);
        // A row titled "Login" with status limited and detail "Off." is named "Login, Optional.
        // Off.", so the status is still spoken when a fix button takes the badge's place.
        setAccessibleName(row.title + QStringLiteral(", ") + word + QStringLiteral(". ") + row.detail);

        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 9, 0, 9);
        // Together with the 22-point symbol column this puts the start of every title 34 points
        // from the row's left edge.
        line->setSpacing(12);

        // The body-sized symbol, centred in a 22-point column so the titles line up.
        auto* symbolColumn = new QWidget(this);
        symbolColumn->setFixedWidth(22);
        auto* symbolLayout = new QHBoxLayout(symbolColumn);
        symbolLayout->setContentsMargins(0, 0, 0, 0);
        symbolLayout->addWidget(new SymbolView(SystemCheckList::symbol(row.id), TextStyles::pixelSize(TextStyle::body),
                                               tint, symbolColumn),
                                0, Qt::AlignCenter);
        line->addWidget(symbolColumn, 0, Qt::AlignVCenter);

        auto* column = new QWidget(this);
        auto* text = new QVBoxLayout(column);
        text->setContentsMargins(0, 0, 0, 0);
        text->setSpacing(3);
        auto* title = new ThemeLabel(row.title, TextStyle::body, Theme::textPrimary, column);
        title->setWordWrap(true);
        text->addWidget(title);
        text->addWidget(new CardCaption(row.detail, column));
        // The stretch of 1 gives the text all the spare width, which holds the button or badge at
        // the right edge and lets long details wrap.
        line->addWidget(column, 1);

        // Both conditions are needed: a row without a fix shows its badge even in the settings
        // context. A row with a button has no badge, and its status then shows in the symbol's
        // tint.
        if (showsFix && row.fix) {
            auto* button = new PillButton(PillStyle::smallSecondaryPill, SystemCheck::buttonTitle(*row.fix), this);
            button->setObjectName(QStringLiteral("systemCheck.fix.") + id);
            button->setSelection(false, Theme::textPrimary, Theme::card);
            // Return stays with the window's default button.
            button->setAutoDefault(false);
            // Several rows may carry similar button titles, so the row's title tells a screen
            // reader which one this button belongs to.
            button->setAccessibleDescription(row.title);
            QObject::connect(button, &QPushButton::clicked, this,
                             [onFix = std::move(onFix), fix = *row.fix] {
                                 // The handler owns copies of the callback and the fix, so it
                                 // depends on neither the constructor's arguments nor the row
                                 // list.
                                 if (onFix) onFix(fix);
                             });
            line->addWidget(button, 0, Qt::AlignVCenter);
        } else {
            auto* badge = new QWidget(this);
            badge->setObjectName(QStringLiteral("systemCheck.status.") + id);
            // Fixed in both directions, the badge stays at its size hint and leaves the remaining
            // width to the text column.
            badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            auto* badgeLayout = new QHBoxLayout(badge);
            badgeLayout->setContentsMargins(0, 0, 0, 0);
            badgeLayout->setSpacing(4);
            badgeLayout->addWidget(new SymbolView(SystemCheckList::statusSymbol(row.status),
                                                  TextStyles::pixelSize(TextStyle::subheadline), tint, badge),
                                   0, Qt::AlignVCenter);
            badgeLayout->addWidget(new ThemeLabel(word, TextStyle::subheadline, tint, badge), 0, Qt::AlignVCenter);
            line->addWidget(badge, 0, Qt::AlignVCenter);
        }
    }
};

// Margins and spacing are zero so that the gaps are exactly those groupsBody adds: 4 under a
// heading, 14 between the groups and 12 above the summary.
QVBoxLayout* stackIn(QWidget* widget) {
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->setAlignment(Qt::AlignTop);
    return stack;
}

}  // namespace

// Only builds the frame and the first body. No facts are read here; that waits for showEvent, so a
// list that is never shown doesn't make the probe refresh.
SystemCheckList::SystemCheckList(SystemCheckProbe* probe, SystemCheck::Context context, QWidget* parent)
    : QWidget(parent), probe_(probe), context_(context) {
    setObjectName(QStringLiteral("systemCheck.list"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    card_ = new ThemeCard(16, this);
    card_->contentLayout()->setSpacing(0);
    stack->addWidget(card_);
    // Room beyond the rows stays below the card: a card stretched past its content shows an
    // empty band (a scroll view hands its whole height to its widget).
    stack->addStretch(1);
    // qGuiApp is null when no application object exists, and the list then does without this
    // trigger.
    if (QGuiApplication* application = qGuiApp)
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // Back from the desktop's settings: what was granted there shows without reopening.
            if (state == Qt::ApplicationActive && isVisible()) reload();
        });
    // There are no facts yet, so this shows the spinner, or the unavailable caption when there is
    // no probe.
    rebuild();
}

// The switch has no default, so a compiler that checks enum switches can point out a new row id
// without a symbol. The empty string after it covers only values outside the enumerators.
QString SystemCheckList::symbol(SystemCheck::RowID id) {
    switch (id) {
    case SystemCheck::RowID::macOS: return QStringLiteral("display");
    case SystemCheck::RowID::chip: return QStringLiteral("square.on.square");
    case SystemCheck::RowID::accessibility: return QStringLiteral("dock.rectangle");
    case SystemCheck::RowID::notifications: return QStringLiteral("bell.badge");
    case SystemCheck::RowID::doNotDisturb: return QStringLiteral("moon.fill");
    case SystemCheck::RowID::aiLines: return QStringLiteral("sparkles");
    case SystemCheck::RowID::loginItem: return QStringLiteral("power");
    case SystemCheck::RowID::voiceCommands: return QStringLiteral("mic.fill");
    }
    return {};
}

// The word is used twice: as the badge's text and inside the row's accessible name.
QString SystemCheckList::statusWord(SystemCheck::Status status) {
    switch (status) {
    case SystemCheck::Status::ready: return QStringLiteral("Ready");
    case SystemCheck::Status::limited: return QStringLiteral("Optional");
    case SystemCheck::Status::later: return QStringLiteral("Next steps");
    case SystemCheck::Status::unsupported: return QStringLiteral("Not supported");
    }
    return {};
}

QString SystemCheckList::statusSymbol(SystemCheck::Status status) {
    switch (status) {
    case SystemCheck::Status::ready: return QStringLiteral("checkmark.circle.fill");
    case SystemCheck::Status::limited: return QStringLiteral("exclamationmark.triangle.fill");
    case SystemCheck::Status::later: return QStringLiteral("clock.fill");
    case SystemCheck::Status::unsupported: return QStringLiteral("xmark.octagon.fill");
    }
    return {};
}

// One colour tints both the row's symbol and its badge, so the two always agree. Values outside
// the enumerators fall back to the secondary text colour.
ThemeColor SystemCheckList::statusColor(SystemCheck::Status status) {
    switch (status) {
    case SystemCheck::Status::ready: return Theme::success;
    // The orange of the kit's power-saving cause, so both read as "works, with less".
    case SystemCheck::Status::limited: return Theme::color(EnergyCause::lowPowerMode());
    case SystemCheck::Status::later: return Theme::accent;
    case SystemCheck::Status::unsupported: return Theme::warning;
    }
    return Theme::textSecondary;
}

void SystemCheckList::reload() {
    // Cleared before anything is read, so a return already handled through the application's state
    // doesn't reload again if the window's activation arrives afterwards.
    leftWindow_ = false;
    if (!probe_) return;
    // The first pass replaces the spinner without waiting for the refresh. The completion below
    // reads the probe afresh instead of carrying facts along, so overlapping reloads may finish in
    // either order and still show the probe's present state.
    setFacts(probe_->facts());
    QPointer<SystemCheckList> self(this);
    // The probe outlives the list, but the list may go before the refresh ends.
    probe_->refresh([self] {
        if (self && self->probe_) self->setFacts(self->probe_->facts());
    });
}

void SystemCheckList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The list can be moved to another window between two shows, so the filter follows it. window_
    // is a QPointer and reads as null if the old window has been destroyed, which skips the
    // removal.
    if (window() != window_) {
        if (window_) window_->removeEventFilter(this);
        window_ = window();
        window_->installEventFilter(this);
        // Having left the previous window says nothing about the new one.
        leftWindow_ = false;
    }
    // The window system's own show that follows (mapping, restoring) is not a new appearance;
    // coming back to the application is followed through its state instead.
    if (!event->spontaneous()) reload();
}

// Watches the window, not the list itself. The activation that comes with the first show finds
// leftWindow_ false and is ignored, because showEvent has already reloaded. Events are passed on
// and never consumed here.
bool SystemCheckList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && isVisible()) {
        // Another window of ours, or another program, had the user meanwhile.
        if (event->type() == QEvent::WindowDeactivate) leftWindow_ = true;
        // Without a deactivation seen before it, an activation brings no news and costs no
        // refresh.
        if (event->type() == QEvent::WindowActivate && leftWindow_) reload();
    }
    return QWidget::eventFilter(watched, event);
}

void SystemCheckList::setFacts(const SystemCheck::Facts& facts) {
    // Taken before facts_ is set. The first facts must rebuild even if they gave no rows: empty
    // would equal the initial empty rows_, and the spinner would stay.
    const bool first = !facts_;
    facts_ = facts;
    std::vector<SystemCheck::Row> rows = SystemCheck::rows(facts, context_, AccessPermission::path());
    // Unchanged rows keep their widgets, and with them the focus and any press in progress.
    if (first || rows != rows_) {
        rows_ = std::move(rows);
        rebuild();
    }
    // Sent even when the rows are unchanged, and after the rebuild, so a listener that measures
    // the list, as the sheet does, sees the new body.
    emit factsChanged();
}

// The order of the checks matters: without a probe facts_ stays absent, so testing it first would
// leave a spinner turning forever.
void SystemCheckList::rebuild() {
    if (!probe_) {
        auto* caption = new CardCaption(unavailableText, card_);
        caption->setObjectName(QStringLiteral("systemCheck.unavailable"));
        showBody(caption);
        return;
    }
    if (!facts_) {
        auto* holder = new QWidget(card_);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new SmallSpinner(holder);
        spinner->setObjectName(QStringLiteral("systemCheck.spinner"));
        line->addWidget(spinner, 0, Qt::AlignCenter);
        showBody(holder);
        return;
    }
    showBody(groupsBody());
}

// Takes a body already parented to the card and makes it the only one. The first call finds body_
// null and has nothing to remove.
void SystemCheckList::showBody(QWidget* body) {
    if (body_) {
        card_->contentLayout()->removeWidget(body_);
        body_->hide();
        // Out of the tree at once, but deleted later: a fix button's own click may be what
        // brought new facts.
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    body_ = body;
    card_->contentLayout()->addWidget(body_);
    // Shown now rather than a turn later, so the frame drawn next already holds the rows.
    body_->show();
    // Tells the surrounding layouts that the size hint may have changed with the new body.
    updateGeometry();
}

QWidget* SystemCheckList::groupsBody() {
    auto* body = new QWidget(card_);
    QVBoxLayout* stack = stackIn(body);
    // A replaced body is detached from the list and deleted later, so its buttons can briefly
    // outlive the list; the handler therefore holds a guarded pointer.
    QPointer<SystemCheckList> self(this);
    const auto onFix = [self](SystemCheck::Fix chosen) {
        if (self) self->fix(chosen);
    };
    const bool showsFix = context_ == SystemCheck::Context::settings;
    // Filters rows_ by `required` and keeps their order within the group. The heading is added
    // even if no row matches. Capturing by reference is fine because the lambda is called only
    // inside this function.
    const auto addGroup = [&](const QString& title, bool required, const QString& name) {
        auto* group = new QWidget(body);
        group->setObjectName(QStringLiteral("systemCheck.group.") + name);
        QVBoxLayout* lines = stackIn(group);
        auto* heading = new ThemeLabel(title, TextStyles::font(TextStyle::subheadline, QFont::DemiBold),
                                       Theme::textSecondary, group);
        ThemeAccessibility::mark(heading, ThemeAccessibility::Kind::heading);
        lines->addWidget(heading);
        lines->addSpacing(4);
        bool firstRow = true;
        for (const SystemCheck::Row& row : rows_) {
            if (row.required != required) continue;
            // Dividers stand only between rows: three rows in a group get two, a single row none.
            if (!firstRow) lines->addWidget(new ThemeDivider(group));
            firstRow = false;
            lines->addWidget(new SystemCheckRowView(row, showsFix, onFix, group));
        }
        stack->addWidget(group);
    };
    addGroup(neededTitle, true, QStringLiteral("needed"));
    stack->addSpacing(14);
    addGroup(optionalTitle, false, QStringLiteral("optional"));
    stack->addSpacing(12);
    auto* summary = new CardCaption(SystemCheck::summary(rows_), body);
    summary->setObjectName(QStringLiteral("systemCheck.summary"));
    stack->addWidget(summary);
    return body;
}

// Nothing is reloaded here. What the user changes after opening the target is picked up by a later
// show or activation.
void SystemCheckList::fix(SystemCheck::Fix fix) {
    if (probe_) probe_->open(fix);
}

}  // namespace whiskerly
