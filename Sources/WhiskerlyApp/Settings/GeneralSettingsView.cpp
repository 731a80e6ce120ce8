/*
 * Builds the general settings page as two columns in an adaptive stack and wires its controls to
 * the view model. A control's callback writes to the model, and the model's change signals lead to
 * mirror, which copies the current values back into the controls. The handlers in the environment
 * decide which help rows exist, and buildHelp can run again to replace them. Both columns must be
 * built before the first call of mirror, which uses the tray, clock and theme controls without a
 * null check.
 */
#include "Settings/GeneralSettingsView.h"

#include "App/UpdateController.h"
#include "Platform/UserDefaults.h"
#include "Reminders/ReminderKind.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/LoginItemSection.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/IconBadge.h"
#include "Theme/PageArt.h"
#include "Theme/PillButton.h"
#include "Theme/ThemeDivider.h"
#include "Theme/SettingRow.h"
#include "Theme/SettingsSection.h"
#include "Theme/ThemeText.h"
#include "Theme/ThemedDialogWindow.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace whiskerly {

namespace {


// The callers cast this widget's layout back to QVBoxLayout without a check, so a different layout
// type here would have to be changed there too.
QWidget* column(QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(22);
    layout->setAlignment(Qt::AlignTop);
    return widget;
}

// Rows inside a section stand 12 points apart, closer than the 22 points that column() puts
// between sections.
SettingsSection* section(const QString& title, std::optional<QString> id, QWidget* parent) {
    auto* built = new SettingsSection(title, std::move(id), parent);
    built->contentLayout()->setSpacing(12);
    return built;
}

}  // namespace

// The text column has the only stretch, so it takes the spare width and its wrapped caption can
// grow downward, while badge and button keep to their own widths. The new row parents what it
// contains, and the caller only has to add it to a layout.
QWidget* actionRow(const QString& title, const QString& caption, const QString& symbol, ThemeColor tint,
                   const QString& button, bool destructive, std::function<void()> action, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new IconBadge(symbol, tint, row));
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(new ThemeLabel(title, TextStyle::body, Theme::textPrimary, row));
    auto* note = new CardCaption(caption, row);
    note->setWordWrap(true);
    text->addWidget(note);
    line->addLayout(text, 1);
    auto* press = new PillButton(PillStyle::smallSecondaryPill, button, row);
    // `destructive` changes nothing but a colour passed to the button. Asking the user first is
    // left to the action, as confirmReset does.
    press->setSelection(false, destructive ? Theme::warning : Theme::textPrimary, Theme::card);
    // The row is the connection's context, so the handler goes away with it. An empty action is
    // allowed and gives a button that does nothing.
    QObject::connect(press, &QPushButton::clicked, row, [action = std::move(action)] {
        if (action) action();
    });
    line->addWidget(press);
    return row;
}

GeneralSettingsView::GeneralSettingsView(AppSettingsViewModel& model, Environment environment, QWidget* parent)
    : QWidget(parent), model_(model), environment_(std::move(environment)) {
    // Filling in the default here means confirmReset can call showDialog without testing it;
    // calling an empty std::function would throw.
    if (!environment_.showDialog)
        environment_.showDialog = [](ThemedDialog dialog) { ThemedDialogWindow::show(std::move(dialog)); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new AdaptiveStack(820, 20, this);
    stack_->addWidget(firstColumn());
    stack_->addWidget(secondColumn());
    layout->addWidget(stack_);

    // The braced list works only while these signals share one signature. Whichever of them fires,
    // mirror reads every value again, so it does not need to know what changed.
    for (auto signal : {&AppSettingsViewModel::showMenuBarIconChanged, &AppSettingsViewModel::appearanceChanged,
                        &AppSettingsViewModel::clockFormatChanged, &AppSettingsViewModel::clockShowsSecondsChanged,
                        &AppSettingsViewModel::automaticUpdateChecksChanged,
                        &AppSettingsViewModel::canCheckForUpdatesChanged})
        connect(&model, signal, this, &GeneralSettingsView::mirror);
    // This first call also sets what building left open: whether the tray note shows and whether
    // the update button can be pressed.
    mirror();
}

QWidget* GeneralSettingsView::firstColumn() {
    QWidget* first = column(this);
    auto* layout = static_cast<QVBoxLayout*>(first->layout());

    auto* general = section(QStringLiteral("General"), std::nullopt, first);
    auto* login = new IconRow(QStringLiteral("power"), Theme::color(ReminderKind::stand), general);
    // The login item section gets the model itself and is not kept in a member, so mirror leaves
    // it alone.
    login->contentLayout()->addWidget(new LoginItemSection(model_, login));
    general->contentLayout()->addWidget(login);
    general->contentLayout()->addWidget(new ThemeDivider(general));
    auto* tray = new IconRow(QStringLiteral("menubar.rectangle"), Theme::textSecondary, general);
    trayToggle_ = new SwitchRow(QStringLiteral("Show tray icon"), model_.showMenuBarIcon(), tray);
    // Setting and committing are separate calls on the model, and a toggle is a finished choice,
    // so both are made at once, the value first.
    trayToggle_->onToggled = [this](bool on) {
        model_.setShowMenuBarIcon(on);
        model_.commitShowMenuBarIcon();
    };
    trayNote_ = new CardCaption(trayCaption, tray);
    trayNote_->setWordWrap(true);
    tray->contentLayout()->addWidget(trayToggle_);
    tray->contentLayout()->addWidget(trayNote_);
    general->contentLayout()->addWidget(tray);
    layout->addWidget(general);

    auto* appearance = section(QStringLiteral("Appearance"), QStringLiteral("appearance"), first);
    auto* theme = new IconRow(QStringLiteral("circle.lefthalf.filled"), Theme::textSecondary, appearance);
    themeMenu_ = new ValueMenu(displayName(model_.appearance()), theme);
    themeMenu_->setAccessibleName(QStringLiteral("Theme"));
    // The enum value travels in the entry's data as an int, and onChoose casts it back, so both
    // ends must use the same conversion. No entry is marked as selected here; mirror later sets
    // only the text the menu shows.
    for (AppAppearance choice : AppAppearances::allCases) themeMenu_->addChoice(displayName(choice), int(choice), false);
    themeMenu_->onChoose = [this](const QVariant& data) {
        model_.setAppearance(AppAppearance(data.toInt()));
        model_.commitAppearance();
    };
    theme->contentLayout()->addWidget(new SettingRow(QStringLiteral("Theme"), themeMenu_, theme));
    appearance->contentLayout()->addWidget(theme);
    appearance->contentLayout()->addWidget(new ThemeDivider(appearance));
    auto* clock = new IconRow(QStringLiteral("clock"), Theme::textSecondary, appearance);
    clockMenu_ = new ValueMenu(displayName(model_.clockFormat()), clock);
    clockMenu_->setAccessibleName(QStringLiteral("Time format"));
    for (ClockFormat choice : ClockFormats::allCases) clockMenu_->addChoice(displayName(choice), int(choice), false);
    // The time format and the seconds toggle have separate setters but share commitClock, so a
    // change to that commit affects both controls.
    clockMenu_->onChoose = [this](const QVariant& data) {
        model_.setClockFormat(ClockFormat(data.toInt()));
        model_.commitClock();
    };
    clock->contentLayout()->addWidget(new SettingRow(QStringLiteral("Time format"), clockMenu_, clock));
    appearance->contentLayout()->addWidget(clock);
    appearance->contentLayout()->addWidget(new ThemeDivider(appearance));
    auto* seconds = new IconRow(QStringLiteral("stopwatch"), Theme::textSecondary, appearance);
    secondsToggle_ = new SwitchRow(QStringLiteral("Show seconds"), model_.clockShowsSeconds(), seconds);
    secondsToggle_->onToggled = [this](bool on) {
        model_.setClockShowsSeconds(on);
        model_.commitClock();
    };
    seconds->contentLayout()->addWidget(secondsToggle_);
    appearance->contentLayout()->addWidget(seconds);
    layout->addWidget(appearance);

    auto* soundsSection = section(QStringLiteral("Sounds"), QStringLiteral("sounds"), first);
    sounds_ = new SoundsSection(model_, environment_.preview, soundsSection);
    soundsSection->contentLayout()->addWidget(sounds_);
    layout->addWidget(soundsSection);
    // The stretch takes up the spare height when the column is taller than its sections, which
    // keeps them together at the top.
    layout->addStretch(1);
    return first;
}

QWidget* GeneralSettingsView::secondColumn() {
    QWidget* second = column(this);
    auto* layout = static_cast<QVBoxLayout*>(second->layout());
    layout->addWidget(new WideOnly(new PageArt(QStringLiteral("settings-cat"), 170, 3), second));

    // Without updates this section is not built at all, which is why mirror tests autoUpdates_ and
    // checkNow_ before using them.
    if (model_.updatesEnabled()) {
        updates_ = section(QStringLiteral("Updates"), std::nullopt, second);
        auto* row = new IconRow(QStringLiteral("arrow.triangle.2.circlepath"), Theme::color(ReminderKind::water),
                                updates_);
        autoUpdates_ = new SwitchRow(QStringLiteral("Automatically check for updates"),
                                     model_.automaticUpdateChecks(), row);
        // Unlike the tray, theme and clock controls, this one makes a single call with no commit
        // after it.
        autoUpdates_->onToggled = [this](bool on) { model_.setAutomaticUpdateChecks(on); };
        row->contentLayout()->addWidget(autoUpdates_);
        auto* caption = new CardCaption(QStringLiteral("Checks once a day. Mewtide only contacts its update server."), row);
        caption->setWordWrap(true);
        row->contentLayout()->addWidget(caption);
        auto* check = new PillButton(PillStyle::smallSecondaryPill, QStringLiteral("Check for Updates…"), row);
        check->setSelection(false, Theme::textPrimary, Theme::card);
        connect(check, &QPushButton::clicked, this, [this] { model_.checkForUpdates(); });
        row->contentLayout()->addSpacing(4);
        row->contentLayout()->addWidget(check, 0, Qt::AlignLeft);
        checkNow_ = check;
        updates_->contentLayout()->addWidget(row);
        layout->addWidget(updates_);
    }

    help_ = section(QStringLiteral("Help"), std::nullopt, second);
    // buildHelp fills the section in help_, so the section has to exist first. Later calls replace
    // its contents but keep the section and its place in the column.
    buildHelp();
    layout->addWidget(help_);

    auto* reset = section(QStringLiteral("Reset"), std::nullopt, second);
    reset->contentLayout()->addWidget(actionRow(QStringLiteral("Reset Preferences"), resetCaption,
                                                QStringLiteral("arrow.counterclockwise"), Theme::warning,
                                                QStringLiteral("Reset…"), true, [this] { confirmReset(); }, reset));
    layout->addWidget(reset);
    layout->addStretch(1);
    return second;
}

// Empties the help section and fills it again from the handlers now set and the state of the tip.
// Rows are collected before any is added, so dividers can go strictly between them: three rows get
// two dividers, and a single row gets none.
void GeneralSettingsView::buildHelp() {
    QVBoxLayout* content = help_->contentLayout();
    // takeAt hands over the layout item, which must be deleted here. The widget still belongs to
    // its parent and goes separately, through the event loop.
    while (QLayoutItem* item = content->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    std::vector<QWidget*> rows;
    if (environment_.reportProblem) {
        // The name is read when the row is built. With the name Miso the caption ends in "Miso
        // adds the details we need."; an empty name would leave that sentence without a subject,
        // so it gets its own wording.
        const QString name = model_.catName();
        const QString clause =
            name.isEmpty() ? QStringLiteral("We'll add the details we need.") : name + QStringLiteral(" adds the details we need.");
        rows.push_back(actionRow(QStringLiteral("Report a Problem"), QStringLiteral("Tell us what went wrong. ") + clause,
                                 QStringLiteral("exclamationmark.bubble"), Theme::accent, QStringLiteral("Report…"),
                                 false, environment_.reportProblem, help_));
    }
    if (environment_.checkComputer)
        rows.push_back(actionRow(QStringLiteral("Check My Computer"),
                                 QStringLiteral("See what your computer supports and how to turn on anything that's missing."),
                                 QStringLiteral("checkmark.shield"), Theme::color(ReminderKind::stand),
                                 QStringLiteral("Check…"), false, environment_.checkComputer, help_));
    // The handler's presence decides here whether the row exists, but the click reads it from the
    // model again. A handler replaced after the build is therefore the one called, and one that
    // was cleared is skipped.
    if (model_.onShowWelcome)
        rows.push_back(actionRow(QStringLiteral("Welcome tour"), QStringLiteral("See the welcome steps again."),
                                 QStringLiteral("hand.wave.fill"), Theme::level, QStringLiteral("Show…"), false,
                                 [this] {
                                     if (model_.onShowWelcome) model_.onShowWelcome();
                                 },
                                 help_));
    // Read once, so the caption, the link below and the section's visibility agree within one
    // build.
    const bool dismissed = siriTipDismissed();
    if (environment_.voiceCommands) {
        QString caption = QStringLiteral("Commands you can give your cat from a key or a terminal.");
        // This sentence is added only while the tip is dismissed, the same condition under which
        // the link to bring it back appears.
        if (dismissed) caption += QStringLiteral(" The tip on Home is hidden.");
        rows.push_back(actionRow(QStringLiteral("Voice Commands"), caption, QStringLiteral("questionmark.circle"),
                                 Theme::accent, QStringLiteral("Commands…"), false, environment_.voiceCommands, help_));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) content->addWidget(new ThemeDivider(help_));
        content->addWidget(rows[i]);
    }
    if (dismissed) {
        auto* link = new QPushButton(QStringLiteral("Show the tip on Home again"), help_);
        link->setObjectName(QStringLiteral("general.showTipAgain"));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setFont(TextStyles::font(TextStyle::caption));
        QPalette palette = link->palette();
        palette.setColor(QPalette::ButtonText, Theme::accentText.resolve(this));
        link->setPalette(palette);
        connect(link, &QPushButton::clicked, this, [this] {
            // The flag is cleared before the rebuild is queued, so buildHelp reads the new state
            // and leaves the link out. Without a store there is nothing to write, and the rebuild
            // still runs.
            if (environment_.defaults) environment_.defaults->set(siriTipKey, false);
            // Queued because buildHelp removes the very link whose click is being handled. With
            // this page as the context, the call is dropped if the page is destroyed first.
            QMetaObject::invokeMethod(this, [this] { buildHelp(); }, Qt::QueuedConnection);
        });
        content->addWidget(link);
        content->setAlignment(link, Qt::AlignLeft);
        link->setContentsMargins(44, 0, 0, 0);
    }
    // No row has a target yet and the tip is shown: nothing to list.
    help_->setVisible(!rows.empty() || dismissed);
}

// Without a settings store the tip counts as not dismissed, so neither the extra sentence nor the
// link appears.
bool GeneralSettingsView::siriTipDismissed() const {
    return environment_.defaults && environment_.defaults->object(siriTipKey).toBool();
}

// Nothing is reset here: the dialog is only filled and handed over, and the reset runs from its
// second action. Cancel carries no callback.
void GeneralSettingsView::confirmReset() {
    ThemedDialog dialog;
    dialog.title = resetTitle;
    dialog.message = resetMessage;
    dialog.actions.emplace_back(QStringLiteral("Cancel"), ThemedDialog::Role::cancel);
    // The callback may run after the model has been destroyed, so it holds a guarded pointer that
    // turns null then. It does not capture this page, which may also be gone by that time.
    QPointer<AppSettingsViewModel> model(&model_);
    dialog.actions.emplace_back(QStringLiteral("Restore Defaults"), ThemedDialog::Role::destructive, [model] {
        if (model) model->resetPreferences();
    });
    environment_.showDialog(std::move(dialog));
}

void GeneralSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show made by the application itself refreshes the model.
    if (!event->spontaneous()) model_.refresh();
}

void GeneralSettingsView::mirror() {
    {
        // With its signals blocked, the toggle can take the model's value without reporting it as
        // a user's choice and sending it back to the model. Each blocker ends with its own braces,
        // so later clicks are heard again.
        const QSignalBlocker quiet(trayToggle_);
        trayToggle_->setChecked(model_.showMenuBarIcon());
    }
    // The note is shown only while the tray icon is turned off.
    trayNote_->setVisible(!model_.showMenuBarIcon());
    {
        const QSignalBlocker quiet(secondsToggle_);
        secondsToggle_->setChecked(model_.clockShowsSeconds());
    }
    themeMenu_->setValue(displayName(model_.appearance()));
    clockMenu_->setValue(displayName(model_.clockFormat()));
    if (autoUpdates_) {
        const QSignalBlocker quiet(autoUpdates_);
        autoUpdates_->setChecked(model_.automaticUpdateChecks());
    }
    // The button follows the model's permission to check, which has its own change signal among
    // those connected in the constructor.
    if (checkNow_) checkNow_->setEnabled(model_.canCheckForUpdates());
}

}  // namespace whiskerly
