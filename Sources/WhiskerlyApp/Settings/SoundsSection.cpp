/*
 * Builds a column with a volume block on top, one row per sound event and a footer note, and keeps
 * it in step with the model. The events_ table drives the rows: an entry holds pointers to the
 * model members that read and write one event's switch and sound, so buildRow and mirror need no
 * code per event. User input goes out through callbacks into the model, and the model's change
 * signals come back to mirror, which sets the controls again from the model's values. events_ and
 * rows_ are paired by index, so the rows have to be built in table order before mirror first runs.
 */
#include "Settings/SoundsSection.h"

#include "Settings/AppSettingsViewModel.h"
#include "Theme/ThemeDivider.h"
#include "Theme/SettingRow.h"
#include "Theme/Symbol.h"
#include "Theme/Theme.h"
#include "Theme/ThemeText.h"
#include "Theme/VolumeControl.h"

#include <QLabel>
#include <QMenu>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace whiskerly {

// Shared by the rows and open to other callers, so the spoken name is put together in one place
// from the event's title and the current choice.
QString soundMenuName(const QString& title, SoundChoice choice) {
    return title + QStringLiteral(" sound, ") + displayName(choice);
}

SoundsSection::SoundsSection(AppSettingsViewModel& model, Preview preview, QWidget* parent)
    : QWidget(parent), model_(model), preview_(std::move(preview)) {
    // The table's order is the order on screen. A further event needs an entry here and its change
    // signal in the list at the end of the constructor, or its row would not follow changes made
    // elsewhere.
    events_ = {
        {QStringLiteral("Pet sound"), QStringLiteral("When you click your cat."), &SoundChoices::pet,
         &AppSettingsViewModel::petSound, &AppSettingsViewModel::setPetSound},
        {QStringLiteral("Puff sound"), QStringLiteral("When your cat appears or vanishes in a puff."),
         &SoundChoices::puff, &AppSettingsViewModel::puffSound, &AppSettingsViewModel::setPuffSound},
        {QStringLiteral("Reminder sound"), QStringLiteral("When a reminder appears."), &SoundChoices::reminder,
         &AppSettingsViewModel::reminderSound, &AppSettingsViewModel::setReminderSound},
        {QStringLiteral("Focus chime"), QStringLiteral("When focus or a break starts."), &SoundChoices::focusChime,
         &AppSettingsViewModel::focusChime, &AppSettingsViewModel::setFocusChime},
        {QStringLiteral("Cheer sound"), QStringLiteral("When your cat cheers a streak or a record."),
         &SoundChoices::cheer, &AppSettingsViewModel::cheerSound, &AppSettingsViewModel::setCheerSound},
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* volumeBlock = new QVBoxLayout;
    volumeBlock->setSpacing(4);
    auto* volumeLine = new QHBoxLayout;
    volumeLine->setSpacing(10);
    volumeLine->addWidget(new ThemeLabel(QStringLiteral("Volume"), TextStyle::body, Theme::textPrimary, this));
    volumeLine->addSpacing(12);
    volume_ = new VolumeControl(model.soundVolume(), model.soundMuted(), false, this);
    volume_->setMaximumWidth(320);
    volumeLine->addWidget(volume_, 1);
    volumeBlock->addLayout(volumeLine);
    auto* caption = new CardCaption(volumeCaption, this);
    caption->setWordWrap(true);
    volumeBlock->addWidget(caption);
    layout->addLayout(volumeBlock);
    // Level changes and the commit reach the model separately, so a drag can update the level many
    // times before the value is committed once.
    volume_->onVolumeChanged = [this](double level) { model_.setSoundVolume(level); };
    volume_->onCommit = [this] { model_.commitSoundVolume(); };
    volume_->onToggleMute = [this] { model_.toggleMute(); };

    layout->addWidget(new ThemeDivider(this));
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (i > 0) layout->addWidget(new ThemeDivider(this));
        // buildRow also appends to rows_, so after this loop rows_[i] belongs to events_[i]; the
        // puff entry, for instance, is index 1 in both.
        layout->addWidget(buildRow(events_[i]));
    }
    layout->addWidget(new ThemeDivider(this));

    auto* footer = new QHBoxLayout;
    footer->setSpacing(6);
    auto* info = new QLabel(this);
    info->setPixmap(Symbol::pixmap(QStringLiteral("info.circle"), 11,
                                   Theme::textSecondary.resolve(this), devicePixelRatioF()));
    info->setAlignment(Qt::AlignTop);
    footer->addWidget(info, 0, Qt::AlignTop);
    auto* note = new CardCaption(footerText, this);
    note->setWordWrap(true);
    footer->addWidget(note, 1);
    layout->addLayout(footer);

    // The signals share one member pointer type, which lets a single loop connect them all to the
    // same slot.
    for (auto signal : {&AppSettingsViewModel::soundVolumeChanged, &AppSettingsViewModel::soundMutedChanged,
                        &AppSettingsViewModel::petSoundChanged, &AppSettingsViewModel::puffSoundChanged,
                        &AppSettingsViewModel::reminderSoundChanged, &AppSettingsViewModel::focusChimeChanged,
                        &AppSettingsViewModel::cheerSoundChanged, &AppSettingsViewModel::soundChoicesChanged})
        connect(&model, signal, this, &SoundsSection::mirror);
    // Fills in the real values, since the rows were built with placeholders: switches off, menus
    // without text. It has to come after the loop above because it indexes rows_ by event.
    mirror();
}

// Builds one event's widgets, wires them to the model and records them in rows_. Nothing here
// reads the current settings; that is left to mirror.
QWidget* SoundsSection::buildRow(const Event& event) {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(new ThemeLabel(event.title, TextStyle::body, Theme::textPrimary, row));
    auto* caption = new CardCaption(event.caption, row);
    caption->setWordWrap(true);
    text->addWidget(caption);
    line->addLayout(text, 1);

    Row built{event.title};
    built.menu = new ValueMenu(QString(), row);
    // The enum value travels with the entry as an int, which onChoose turns back into a
    // SoundChoice and mirror compares to find the entry to tick.
    for (SoundChoice choice : SoundChoiceCases::catSounds) built.menu->addChoice(displayName(choice), int(choice), false);
    built.menu->menu()->addSeparator();
    for (SoundChoice choice : SoundChoiceCases::systemSounds)
        built.menu->addChoice(displayName(choice), int(choice), false);
    // The member pointer is copied out so that the callbacks below capture a plain value instead
    // of a reference to the event.
    const auto member = event.member;
    built.menu->onChoose = [this, member](const QVariant& data) {
        model_.setSoundChoice(member, SoundChoice(data.toInt()));
    };
    line->addWidget(built.menu);

    auto* play = new QToolButton(row);
    play->setAutoRaise(true);
    play->setIcon(QIcon(Symbol::pixmap(QStringLiteral("play.circle.fill"), 20, Theme::accent.resolve(row),
                                       row->devicePixelRatioF())));
    play->setIconSize(QSize(20, 20));
    play->setToolTip(QStringLiteral("Play"));
    play->setAccessibleName(QStringLiteral("Play ") + event.title);
    play->setCursor(Qt::PointingHandCursor);
    // The slider's level, committed or not; the mute and the switch do not silence a preview.
    connect(play, &QToolButton::clicked, this, [this, member] {
        // The choice and level are read at the click, so a sound picked after the row was built is
        // the one played. An empty preview_ makes the button do nothing.
        if (preview_) preview_(model_.soundChoices().*member, float(model_.soundVolume()));
    });
    built.play = play;
    line->addWidget(play);

    built.toggle = new SwitchRow(event.title, false, row);
    // The title already stands at the left of the row, so the switch's own text is cleared; the
    // accessible name keeps the switch identifiable to a screen reader.
    built.toggle->setText(QString());
    built.toggle->setAccessibleName(event.title);
    built.toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const auto set = event.set;
    // Calls the setter the table named for this event, so one lambda serves every row.
    built.toggle->onToggled = [this, set](bool on) { (model_.*set)(on); };
    line->addWidget(built.toggle);

    rows_.push_back(built);
    return row;
}

// Copies the model's state onto the controls. It refreshes all rows whichever signal arrived, so
// it may run at any time after construction and repeating it does no harm.
void SoundsSection::mirror() {
    volume_->setVolume(model_.soundVolume());
    volume_->setMuted(model_.soundMuted());
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event& event = events_[i];
        Row& row = rows_[i];
        const bool on = (model_.*event.flag)();
        {
            // Holds back the signals setChecked would emit, so showing the model's value is not
            // taken for a user's toggle and written back.
            const QSignalBlocker quiet(row.toggle);
            row.toggle->setChecked(on);
        }
        const SoundChoice choice = model_.soundChoices().*event.member;
        row.menu->setValue(displayName(choice));
        // The menu also holds a separator, which is not checkable and carries no choice, so it is
        // skipped. Comparing the stored ints leaves just the current choice ticked.
        for (QAction* action : row.menu->menu()->actions())
            if (action->isCheckable()) action->setChecked(action->data().toInt() == int(choice));
        row.menu->setAccessibleName(soundMenuName(event.title, choice));
        // Switching an event off locks its sound menu but leaves the preview button alone, which
        // depends on the volume being above zero.
        row.menu->setEnabled(on);
        row.play->setEnabled(model_.soundVolume() > 0);
    }
}

}  // namespace whiskerly
