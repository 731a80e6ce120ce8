/*
 * Lays out the desktop settings in two parts, the display map and a column of switches, and keeps
 * them in step with the model. A switch writes to the model through its onToggled callback. The
 * model's change signals lead back to the follow methods, which read the current values again
 * instead of relying on signal arguments. The constructor calls these methods once after all
 * widgets exist, because they use the widgets without checking them.
 */
#include "Settings/DesktopSettingsView.h"

#include "Settings/AppSettingsViewModel.h"
#include "Settings/DisplayMap.h"
#include "Settings/DisplayPicker.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/IconSwitchRow.h"
#include "Theme/SettingsSection.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"

#include <QVBoxLayout>

namespace whiskerly {

DesktopSettingsView::DesktopSettingsView(AppSettingsViewModel& model, ScreenGeometry* screens, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    stack_ = new AdaptiveStack(breakpoint, 20, this);
    outer->addWidget(stack_);
    // Takes up spare height below, so the stack stays at the top of a tall page.
    outer->addStretch(1);

    auto* display = new SettingsSection(QStringLiteral("Display"));
    displayContent_ = display->contentLayout();
    displayContent_->setSpacing(14);
    map_ = new DisplayMap(model_, mapHeight, mapFooter, screens);
    displayContent_->addWidget(map_);
    displayCaption_ = new CardCaption(QString());
    displayCaption_->setAlignment(Qt::AlignHCenter);
    displayContent_->addWidget(displayCaption_);
    stack_->addFillingWidget(display);

    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(22);

    auto* fullscreen = new SettingsSection(QStringLiteral("Full Screen"));
    fullscreenRow_ = new IconSwitchRow(QStringLiteral("arrow.up.left.and.arrow.down.right"), Theme::accent,
                                       QStringLiteral("Hide the cat during full-screen apps"), QString(),
                                       model_.hideInFullscreen());
    fullscreenRow_->onToggled = [this](bool on) { model_.setHideInFullscreen(on); };
    fullscreen->contentLayout()->addWidget(fullscreenRow_);
    columnLayout->addWidget(fullscreen);

    auto* motion = new SettingsSection(QStringLiteral("Motion and Desktops"));
    auto* motionLayout = motion->contentLayout();
    motionLayout->setSpacing(12);
    // The off state and empty caption are only placeholders; followMotion sets both at the end of
    // the constructor, as they depend on two model values.
    reduceMotionRow_ = new IconSwitchRow(QStringLiteral("figure.walk.motion"), Theme::color(ReminderKind::stand),
                                         QStringLiteral("Reduce motion"), QString(), false);
    reduceMotionRow_->onToggled = [this](bool on) { model_.setReduceMotion(on); };
    motionLayout->addWidget(reduceMotionRow_);
    motionLayout->addWidget(new ThemeDivider);
    workspaceRow_ = new IconSwitchRow(QStringLiteral("rectangle.3.group.fill"), Theme::color(ReminderKind::stretch),
                                      QStringLiteral("Stay on the current desktop"), workspaceCaption,
                                      model_.onlyActiveSpace());
    workspaceRow_->onToggled = [this](bool on) {
        // There is no separate confirm step on this page, so each toggle sets the value and
        // commits it straight away.
        model_.setOnlyActiveSpace(on);
        model_.commitOnlyActiveSpace();
    };
    motionLayout->addWidget(workspaceRow_);
    columnLayout->addWidget(motion);
    stack_->addFillingWidget(column);

    using M = AppSettingsViewModel;
    // The chosen display and the list of connected ones can change independently, and either can
    // decide whether the picker is needed, so all three signals run the same update.
    connect(&model_, &M::displaysChanged, this, &DesktopSettingsView::followDisplays);
    connect(&model_, &M::preferredDisplayIDChanged, this, &DesktopSettingsView::followDisplays);
    connect(&model_, &M::preferredDisplayNameChanged, this, &DesktopSettingsView::followDisplays);
    connect(&model_, &M::hideInFullscreenChanged, this, &DesktopSettingsView::followFullscreen);
    connect(&model_, &M::fullscreenMethodChanged, this, &DesktopSettingsView::followFullscreen);
    connect(&model_, &M::reduceMotionChanged, this, &DesktopSettingsView::followMotion);
    connect(&model_, &M::systemReduceMotionChanged, this, &DesktopSettingsView::followMotion);
    connect(&model_, &M::onlyActiveSpaceChanged, this, [this] { workspaceRow_->setOn(model_.onlyActiveSpace()); });
    // Signals report only later changes, so the first state has to be read here.
    followDisplays();
    followFullscreen();
    followMotion();
}

void DesktopSettingsView::showEvent(QShowEvent* event) {
    // Refreshed before the base class handles the event, so the rows can take up changed values as
    // the page appears.
    model_.refresh();
    QWidget::showEvent(event);
}

void DesktopSettingsView::followDisplays() {
    // A label for a disconnected preferred display means that the chosen screen is unplugged.
    const bool unplugged = model_.disconnectedPreferredLabel().has_value();
    // picker_ also records whether the picker is present. Several signals may arrive for one
    // change, and this test keeps a second one from adding another picker.
    if (unplugged && !picker_) {
        picker_ = new DisplayPicker(model_);
        // Inserting at the caption's index puts the picker between the map and the caption, which
        // is hidden for as long as the picker is there.
        displayContent_->insertWidget(displayContent_->indexOf(displayCaption_), picker_);
    } else if (!unplugged && picker_) {
        // Deleted later: the picker's own menu may be what led here.
        picker_->hide();
        picker_->deleteLater();
        // Cleared at once although the widget still lives until the event loop deletes it, so that
        // picker() no longer returns it and a later unplugging creates a new one.
        picker_ = nullptr;
    }
    displayCaption_->setVisible(!unplugged);
    // Two displays are the least that offer a choice; with one or none the caption asks for
    // another.
    displayCaption_->setText(model_.displays().size() < 2 ? oneDisplayCaption : severalDisplaysCaption);
}

void DesktopSettingsView::followFullscreen() {
    fullscreenRow_->setOn(model_.hideInFullscreen());
    fullscreenRow_->setCaption(model_.fullscreenMethod() == FullscreenMonitor::Method::accessibility
                                   ? accessibilityCaption
                                   : windowListCaption);
}

void DesktopSettingsView::followMotion() {
    const bool system = model_.systemReduceMotion();
    // The switch shows the effective result: it is on if either the app's or the system's setting
    // is. While the system's is on the row is disabled, because turning off the app's own setting
    // would not bring motion back.
    reduceMotionRow_->setOn(model_.reduceMotion() || system);
    reduceMotionRow_->setCaption(system ? systemReduceMotionCaption : reduceMotionCaption);
    reduceMotionRow_->setEnabled(!system);
}

}  // namespace whiskerly
