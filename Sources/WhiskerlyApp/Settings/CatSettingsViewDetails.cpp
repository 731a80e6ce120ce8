/*
 * Builds the behavior, stepping-aside, energy and lines sections of the cat settings and keeps
 * them in step with two view models. A user's choice goes from a widget callback to a model setter
 * and then to its commit, in that order, because the commit stores what the setter left in the
 * model. Changes travel the other way through model signals, which rerun followDetails or
 * followLines to copy the model's values into the widgets. Both follow methods do nothing until
 * buildDetailsCard has created the menus, and several captions stay empty until they run.
 */
#include "Settings/CatSettingsView.h"

#include "Desktop/ActivityLevel.h"
#include "Lines/AILineAvailability.h"
#include "Lines/LineTone.h"
#include "Lines/LineVoiceName.h"
#include "Settings/AppPreferences.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/AsideRow.h"
#include "Settings/CatSettingsViewModel.h"
#include "Settings/PerchingAccessibilityNote.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Settings/SettingsStore.h"
#include "Theme/IconBadge.h"
#include "Theme/IconSwitchRow.h"
#include "Theme/SettingRow.h"
#include "Theme/SettingsSection.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"

#include <QVBoxLayout>

namespace whiskerly {

namespace {

// Gives followDetails both the text of each choice and the menu's current value, so the two read
// the same.
QString activityName(ActivityLevel level) {
    switch (level) {
    case ActivityLevel::low: return QStringLiteral("Low");
    case ActivityLevel::normal: return QStringLiteral("Normal");
    case ActivityLevel::high: return QStringLiteral("High");
    }
    // Reached when the value matches no enumerator, and the null string leaves the text blank.
    // With no default label in the switch, compilers can warn when a new level lacks a case.
    return {};
}

// A level added to activityName but not here would show its name with an empty caption under it.
QString activityCaptionFor(ActivityLevel level) {
    switch (level) {
    case ActivityLevel::low: return QStringLiteral("Mostly rests, short strolls.");
    case ActivityLevel::normal: return QStringLiteral("A balanced mix of walking, jumping, and idle animations.");
    case ActivityLevel::high: return QStringLiteral("Busy and curious, walks more.");
    }
    return {};
}

// A new style needs an entry here, in appearCaptionFor and in AppearStyles::allCases, from which
// the menu is built.
QString appearName(AppearStyle style) {
    switch (style) {
    case AppearStyle::puff: return QStringLiteral("Puff");
    case AppearStyle::pop: return QStringLiteral("Pop");
    case AppearStyle::jump: return QStringLiteral("Jump");
    }
    return {};
}

// Each text covers arriving and leaving, since one style governs both.
QString appearCaptionFor(AppearStyle style) {
    switch (style) {
    case AppearStyle::puff: return QStringLiteral("A puff of cloud as your cat comes and goes.");
    case AppearStyle::pop: return QStringLiteral("Your cat pops out of the cloud, and leaves a few sparkles when it goes.");
    case AppearStyle::jump:
        return QStringLiteral("Your cat jumps out of the cloud and lands, and jumps forward into the cloud when it goes.");
    }
    return {};
}

// Tones have no caption function beside this one; followLines shows a sample line in that place
// instead.
QString toneName(LineTone tone) {
    switch (tone) {
    case LineTone::calm: return QStringLiteral("Calm");
    case LineTone::friendly: return QStringLiteral("Friendly");
    case LineTone::buddy: return QStringLiteral("Buddy");
    case LineTone::bestie: return QStringLiteral("Bestie");
    }
    return {};
}

// A badge row holding a value menu with its title, and the caption under it.
QWidget* menuRow(const QString& symbol, ThemeColor tint, const QString& title, ValueMenu** menu, CardCaption** caption) {
    // Both out pointers are set before the return, so a member passed by address, such as
    // activityMenu_, can be wired right after the call. The menu has no text of its own yet, hence
    // the title as its accessible name.
    auto* row = new IconRow(symbol, tint);
    *menu = new ValueMenu(QString());
    (*menu)->setAccessibleName(title);
    row->contentLayout()->addWidget(new SettingRow(title, *menu));
    *caption = new CardCaption(QString());
    row->contentLayout()->addWidget(*caption);
    return row;
}

}  // namespace

// Creates the widgets and wires them, but leaves the menus without choices for followDetails and
// followLines to fill. The card is returned without a parent, so the caller has to give it one or
// delete it. Meant to run once per view: a second call would append the sections again, repeat the
// signal connections and point the members at the new widgets.
QWidget* CatSettingsView::buildDetailsCard() {
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    const ThemeColor stretchColor = Theme::color(ReminderKind::stretch).opaque();
    const ThemeColor waterColor = Theme::color(ReminderKind::water).opaque();

    auto* behavior = new SettingsSection(QStringLiteral("Behavior"));
    auto* b = behavior->contentLayout();
    b->setSpacing(12);
    b->addWidget(menuRow(QStringLiteral("hare"), Theme::accent, QStringLiteral("Activity level"), &activityMenu_,
                         &activityCaption_));
    // The value is an index into allCases, as followDetails handed it to addChoice.
    // QVariant::toInt gives 0 for a value it can't convert, which would pick the first level.
    activityMenu_->onChoose = [this](const QVariant& value) {
        model_.setActivityLevel(ActivityLevels::allCases[static_cast<size_t>(value.toInt())]);
        model_.commitActivityLevel();
        // The marked choice, the shown value and the caption all depend on the level, so the menu
        // is refreshed after a choice.
        followDetails();
    };
    b->addWidget(new ThemeDivider);
    b->addWidget(menuRow(QStringLiteral("sparkles"), Theme::accent, QStringLiteral("Appear and disappear"), &appearMenu_,
                         &appearCaption_));
    // Uses the same index scheme as the activity menu, so a choice added with value 1 comes back
    // as AppearStyles::allCases[1].
    appearMenu_->onChoose = [this](const QVariant& value) {
        model_.setAppearStyle(AppearStyles::allCases[static_cast<size_t>(value.toInt())]);
        model_.commitAppearStyle();
        followDetails();
    };
    b->addWidget(new ThemeDivider);
    feelingsRow_ = new IconSwitchRow(QStringLiteral("cloud.rain"), Theme::feelings,
                                     QStringLiteral("Show feelings when I skip"), QString(), model_.showFeelings());
    // Needs no refresh call of its own, unlike the menus: the caption of this row depends on the
    // cat's name and not on the switch.
    feelingsRow_->onToggled = [this](bool on) {
        model_.setShowFeelings(on);
        model_.commitShowFeelings();
    };
    b->addWidget(feelingsRow_);
    column->addWidget(behavior);
    // Sections are recorded in the order in which they stand in the column.
    detailSections_.push_back(behavior);

    auto* aside = new SettingsSection(QStringLiteral("Getting out of the way"));
    auto* a = aside->contentLayout();
    a->setSpacing(12);
    const OutOfTheWaySettings& way = model_.outOfTheWay();
    // The empty caption is filled by followDetails, because its text contains the cat's name. The
    // same holds for the pointer row.
    typingRow_ = new AsideRow(QStringLiteral("character.cursor.ibeam"), stretchColor,
                              QStringLiteral("Move away from my typing"), QString(), QStringLiteral("Checks every"),
                              way.typingEnabled(), way.typingDelay());
    pointerRow_ = new AsideRow(QStringLiteral("cursorarrow"), waterColor, QStringLiteral("Move away from my pointer"),
                               QString(), QStringLiteral("After"), way.pointerEnabled(), way.pointerDelay());
    // Either row writes the one value, and every change stores all four fields together.
    auto store = [this](const std::function<void(OutOfTheWaySettings&)>& change) {
        // Working on a copy of the current value keeps the fields this change leaves alone.
        // Choosing a new typing delay, for example, carries both pointer fields and the typing
        // switch over unchanged.
        OutOfTheWaySettings settings = model_.outOfTheWay();
        change(settings);
        model_.setOutOfTheWay(settings);
        model_.commitOutOfTheWay();
    };
    // Each handler holds its own copy of the store lambda, so the handlers go on working after
    // this function returns. That lambda keeps the view's pointer and no reference to a local.
    typingRow_->onToggled = [store](bool on) { store([on](OutOfTheWaySettings& s) { s.setTypingEnabled(on); }); };
    typingRow_->onDelayChosen = [store](double d) { store([d](OutOfTheWaySettings& s) { s.setTypingDelay(d); }); };
    pointerRow_->onToggled = [store](bool on) { store([on](OutOfTheWaySettings& s) { s.setPointerEnabled(on); }); };
    pointerRow_->onDelayChosen = [store](double d) { store([d](OutOfTheWaySettings& s) { s.setPointerDelay(d); }); };
    a->addWidget(typingRow_);
    a->addWidget(new ThemeDivider);
    a->addWidget(pointerRow_);
    a->addWidget(new ThemeDivider);
    dockRow_ = new IconSwitchRow(QStringLiteral("dock.rectangle"), waterColor,
                                 QStringLiteral("Let your cat perch on the Dock"),
                                 QStringLiteral("Lets the cat jump onto the Dock. With perching off, the Dock's sides "
                                                "work as walls."),
                                 model_.dockPerchingEnabled());
    // Turning this on without accessibility permission makes the commit try to open the system's
    // accessibility settings, and the choice is stored either way.
    dockRow_->onToggled = [this](bool on) {
        model_.setDockPerchingEnabled(on);
        model_.commitDockPerchingEnabled();
    };
    a->addWidget(dockRow_);
    a->addWidget(new PerchingAccessibilityNote(appModel_));
    column->addWidget(aside);
    detailSections_.push_back(aside);

    auto* energy = new SettingsSection(QStringLiteral("Energy"));
    auto* e = energy->contentLayout();
    e->setSpacing(12);
    // The argument replaces %1 and leaves the percent sign behind it, so the caption reads "at 20%
    // or less". The number here is text and sets no threshold, so it must be kept equal to the
    // limit that applies.
    batteryRow_ = new IconSwitchRow(QStringLiteral("battery.25percent"), Theme::accent,
                                    QStringLiteral("Save energy on low battery"),
                                    QStringLiteral("Calm poses and a slower frame rate on battery at %1% or less, or in "
                                                   "power saver mode. Turn off to keep full animation.")
                                        .arg(20),
                                    model_.saveEnergyOnLowBattery());
    napRow_ = new IconSwitchRow(QStringLiteral("moon.zzz"), Theme::accent, QStringLiteral("Nap while I'm away"),
                                QString(), model_.napWhenAway());
    calmRow_ = new IconSwitchRow(QStringLiteral("keyboard"), Theme::accent, QStringLiteral("Stay calm while I'm busy"),
                                 QString(), model_.calmWhenBusy());
    // The three energy handlers share one commit, which stores all three switches from the model.
    // Each handler therefore sets just its own value first.
    batteryRow_->onToggled = [this](bool on) {
        model_.setSaveEnergyOnLowBattery(on);
        model_.commitEnergy();
    };
    napRow_->onToggled = [this](bool on) {
        model_.setNapWhenAway(on);
        model_.commitEnergy();
    };
    calmRow_->onToggled = [this](bool on) {
        model_.setCalmWhenBusy(on);
        model_.commitEnergy();
    };
    e->addWidget(batteryRow_);
    e->addWidget(napRow_);
    e->addWidget(calmRow_);
    column->addWidget(energy);
    detailSections_.push_back(energy);

    auto* lines = new SettingsSection(QStringLiteral("Lines"));
    auto* l = lines->contentLayout();
    l->setSpacing(12);
    l->addWidget(menuRow(QStringLiteral("quote.bubble"), Theme::textSecondary, QStringLiteral("Line tone"), &toneMenu_,
                         &toneCaption_));
    // Tone and the other line settings live in the reminder model, so this refreshes with
    // followLines and leaves the cat's own rows alone.
    toneMenu_->onChoose = [this](const QVariant& value) {
        reminderModel_.setLineTone(LineTones::allCases[static_cast<size_t>(value.toInt())]);
        reminderModel_.commitLineTone();
        followLines();
    };
    l->addWidget(new ThemeDivider);
    auto* onDeviceRow = new IconRow(QStringLiteral("sparkles"), Theme::textSecondary);
    // Starts blank and off, since its label needs the cat's name and its state depends on whether
    // on-device lines are available. followLines supplies both.
    onDevice_ = new SwitchRow(QString(), false);
    onDevice_->onToggled = [this](bool on) {
        reminderModel_.setAILinesEnabled(on);
        reminderModel_.commitAILines();
    };
    onDeviceRow->contentLayout()->addWidget(onDevice_);
    onDeviceCaption_ = new CardCaption(QString());
    onDeviceRow->contentLayout()->addWidget(onDeviceCaption_);
    l->addWidget(onDeviceRow);
    l->addWidget(new ThemeDivider);
    auto* wrapUpRow = new IconRow(QStringLiteral("text.bubble"), Theme::textSecondary);
    // Can take its state from the model at once, because neither its title nor its caption changes
    // later.
    wrapUp_ = new SwitchRow(QStringLiteral("Daily wrap-up"), reminderModel_.dailyWrapUpEnabled());
    wrapUp_->onToggled = [this](bool on) {
        reminderModel_.setDailyWrapUpEnabled(on);
        reminderModel_.commitDailyWrapUp();
    };
    wrapUpRow->contentLayout()->addWidget(wrapUp_);
    wrapUpRow->contentLayout()->addWidget(new CardCaption(wrapUpCaption));
    l->addWidget(wrapUpRow);
    column->addWidget(lines);
    detailSections_.push_back(lines);

    using M = CatSettingsViewModel;
    // The connections come last, when the widgets exist: followDetails tests activityMenu_ alone
    // and then uses the other rows unchecked. Listing the signals in one braced list works because
    // their pointer types are identical; a signal with other parameters would need its own
    // connect.
    for (auto signal : {&M::activityLevelChanged, &M::appearStyleChanged, &M::showFeelingsChanged,
                        &M::outOfTheWayChanged, &M::dockPerchingEnabledChanged, &M::saveEnergyOnLowBatteryChanged,
                        &M::napWhenAwayChanged, &M::calmWhenBusyChanged})
        connect(&model_, signal, this, &CatSettingsView::followDetails);
    using R = ReminderSettingsViewModel;
    // These changes touch the Lines section alone, so they skip the larger refresh.
    for (auto signal : {&R::lineToneChanged, &R::aiLinesEnabledChanged, &R::aiAvailabilityChanged,
                        &R::dailyWrapUpEnabledChanged})
        connect(&reminderModel_, signal, this, &CatSettingsView::followLines);
    return card;
}

void CatSettingsView::followDetails() {
    // This one pointer stands for the whole card. Before buildDetailsCard has run there is nothing
    // to fill.
    if (!activityMenu_) return;
    // The label form of the name goes into the middle of sentences below, so the one caption that
    // begins with it capitalizes it first.
    const QString name = catLabelName(model_.catName());
    // Choices are rebuilt from nothing, as adding them again on each refresh would otherwise pile
    // up duplicates.
    activityMenu_->clearChoices();
    // The index serves as the choice's value, which onChoose turns back into a level. The last
    // argument marks the level the model holds now.
    for (size_t i = 0; i < ActivityLevels::allCases.size(); ++i)
        activityMenu_->addChoice(activityName(ActivityLevels::allCases[i]), static_cast<int>(i),
                                 ActivityLevels::allCases[i] == model_.activityLevel());
    activityMenu_->setValue(activityName(model_.activityLevel()));
    setLabelText(activityCaption_, activityCaptionFor(model_.activityLevel()));
    appearMenu_->clearChoices();
    for (size_t i = 0; i < AppearStyles::allCases.size(); ++i)
        appearMenu_->addChoice(appearName(AppearStyles::allCases[i]), static_cast<int>(i),
                               AppearStyles::allCases[i] == model_.appearStyle());
    appearMenu_->setValue(appearName(model_.appearStyle()));
    setLabelText(appearCaption_, appearCaptionFor(model_.appearStyle()));
    feelingsRow_->setOn(model_.showFeelings());
    feelingsRow_->setCaption(capitalized(name) +
                             QStringLiteral(" looks sad for a moment when you skip or snooze a reminder, or put off a "
                                            "break. At most once every 30 minutes."));
    // Both rows are refreshed from this one value, whichever of its fields changed.
    const OutOfTheWaySettings& way = model_.outOfTheWay();
    typingRow_->setOn(way.typingEnabled());
    typingRow_->setDelay(way.typingDelay());
    typingRow_->setCaption(QStringLiteral("When you type where ") + name + QStringLiteral(" sits, it walks or hops aside."));
    pointerRow_->setOn(way.pointerEnabled());
    pointerRow_->setDelay(way.pointerDelay());
    pointerRow_->setCaption(QStringLiteral("When the pointer rests on ") + name +
                            QStringLiteral(" without a click, it steps aside."));
    dockRow_->setOn(model_.dockPerchingEnabled());
    batteryRow_->setOn(model_.saveEnergyOnLowBattery());
    napRow_->setOn(model_.napWhenAway());
    calmRow_->setOn(model_.calmWhenBusy());
    // The idle limit comes from the store's schedule and not from a mirror in the model. A limit
    // of 10 gives "After 10 minutes without the mouse or keyboard".
    const qint64 idle = model_.store().preferences().schedule.idleThresholdMinutes;
    napRow_->setCaption(QStringLiteral("After ") + QString::number(idle) +
                        QStringLiteral(" minutes without the mouse or keyboard, ") + name +
                        QStringLiteral(" naps and stops animating."));
    calmRow_->setCaption(QStringLiteral("While you type or use the mouse a lot, ") + name +
                         QStringLiteral(" stays in place. Only counts are used, never what you type."));
    // The on-device label contains the cat's name as well, so a full refresh has to reach the
    // Lines section too.
    followLines();
}

void CatSettingsView::followLines() {
    // Tested separately from followDetails, because the reminder model's signals and the tone menu
    // call this method directly.
    if (!toneMenu_) return;
    toneMenu_->clearChoices();
    for (size_t i = 0; i < LineTones::allCases.size(); ++i)
        toneMenu_->addChoice(toneName(LineTones::allCases[i]), static_cast<int>(i),
                             LineTones::allCases[i] == reminderModel_.lineTone());
    toneMenu_->setValue(toneName(reminderModel_.lineTone()));
    // Looked up once, on the first call that gets this far, and kept for the life of the process,
    // so the sample keeps the same name as the tone changes.
    static const QString firstName = LineVoiceName::first();
    setLabelText(toneCaption_, QStringLiteral("“") + sample(reminderModel_.lineTone(), firstName) + QStringLiteral("”"));
    // Any state other than available counts as unavailable, so a new reason needs no change here.
    const bool available = reminderModel_.aiAvailability() == AILineAvailability::available;
    onDevice_->setText(QStringLiteral("Let ") + catLabelName(model_.catName()) +
                       QStringLiteral(" write its own lines (on-device)"));
    // Copied from the finished label, so that a screen reader hears the current cat's name.
    onDevice_->setAccessibleName(onDevice_->text());
    onDevice_->setEnabled(available);
    {
        // Signals are blocked while the switch follows the model, so this change is not reported
        // as a choice by the user.
        const QSignalBlocker block(onDevice_);
        // With AI lines enabled but unavailable the switch shows off, while the model keeps its
        // true. Once they become available, the next refresh shows it on again.
        onDevice_->setChecked(available && reminderModel_.aiLinesEnabled());
    }
    // The change above was made with signals blocked, so a repaint is requested outright.
    onDevice_->update();
    setLabelText(onDeviceCaption_, available ? QString() : onDeviceUnavailable);
    // The caption holds the reason for a disabled switch, and is hidden as well as emptied when
    // there is none, so that no blank line remains.
    setShownIfChanged(onDeviceCaption_, !available);
    {
        // Blocked for the same reason as above. This switch has no availability to consider and
        // shows the stored value as it is.
        const QSignalBlocker block(wrapUp_);
        wrapUp_->setChecked(reminderModel_.dailyWrapUpEnabled());
    }
}

}  // namespace whiskerly
