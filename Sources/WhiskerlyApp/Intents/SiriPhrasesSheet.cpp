/*
 * Builds the list of voice commands once in the constructor, then only switches what is visible in
 * it. The buttons ask the model to add, refresh or open the folder; the model's signals lead back
 * to refreshFromModel, which sets each row and the status line from the model's current state. A
 * refresh is also asked for when the sheet is shown and when the application becomes active. rows_
 * follows the order of VoiceCommands::all(), and refreshFromModel depends on that.
 */
#include "Intents/SiriPhrasesSheet.h"

#include "Intents/VoiceCommands.h"
#include "Intents/VoiceCommandsModel.h"
#include "Theme/PillButton.h"
#include "Theme/SymbolView.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// The "Added" mark's green, a little lighter on dark backgrounds.
constexpr ThemeColor addedGreen{0x37A872, 1, 0x2E9E68, 1};

PillButton* quietPill(const QString& text, QWidget* parent) {
    auto* button = new PillButton(PillStyle::smallSecondaryPill, text, parent);
    button->setSelection(false, Theme::textPrimary, Theme::card);
    // Return belongs to "Done" wherever the focus is.
    button->setAutoDefault(false);
    return button;
}

// The symbol and label sit in one widget so that refreshFromModel can show or hide the mark as a
// whole.
QWidget* addedMark(const QString& phrase, QWidget* parent) {
    auto* mark = new QWidget(parent);
    auto* layout = new QHBoxLayout(mark);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), TextStyles::pixelSize(TextStyle::callout),
                                     addedGreen, mark));
    auto* label = new ThemeLabel(QStringLiteral("Added"), TextStyle::callout, addedGreen, mark);
    label->setLifted(true);
    // The visible word is the same in every row, so the accessible name says which phrase it
    // belongs to.
    label->setAccessibleName(phrase + QStringLiteral(" is added"));
    layout->addWidget(label);
    return mark;
}

}  // namespace

SiriPhrasesSheet::SiriPhrasesSheet(VoiceCommandsModel& model, std::function<void()> onDone, QWidget* parent)
    : ThemeBackground(parent), model_(model), onDone_(std::move(onDone)) {
    setObjectName(QStringLiteral("qa.voiceCommands"));
    setFixedWidth(sheetWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(14);

    auto* heading = new ThemeLabel(title, TextStyles::font(TextStyle::title2, QFont::Bold), Theme::textPrimary, this);
    layout->addWidget(heading);
    auto* intro = new ThemeLabel(introduction, TextStyle::callout, Theme::textSecondary, this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* list = new QVBoxLayout;
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    const auto& commands = VoiceCommands::all();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const VoiceCommands::Command& command = commands[i];
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 7, 0, 7);
        row->setSpacing(10);
        // A little larger than the text, as the row's mark.
        auto* symbol = new SymbolView(command.symbol, TextStyles::pixelSize(TextStyle::title3), Theme::accent, this);
        symbol->setFixedWidth(20);
        row->addWidget(symbol);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* phrase = new ThemeLabel(u'\u201C' + command.phrase + u'\u201D', TextStyle::body, Theme::textPrimary, this);
        phrase->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(phrase);
        texts->addWidget(new ThemeLabel(command.action, TextStyle::caption, Theme::textSecondary, this));
        row->addLayout(texts);
        row->addSpacing(12);
        row->addStretch(1);

        Row entry;
        // Each row gets both the mark and the button; refreshFromModel later shows exactly one of
        // them.
        entry.added = addedMark(command.phrase, this);
        entry.add = quietPill(QStringLiteral("Add"), this);
        entry.add->setAccessibleName(QStringLiteral("Add ") + command.phrase);
        // The lambda keeps its own copy of the phrase and looks the command up at the click; a
        // phrase that is not found does nothing. The result of add is dropped because the row
        // changes only when the model signals a change.
        connect(entry.add, &QPushButton::clicked, this, [this, phrase = command.phrase] {
            if (const VoiceCommands::Command* found = VoiceCommands::command(phrase)) (void)model_.add(*found);
        });
        row->addWidget(entry.added);
        row->addWidget(entry.add);
        list->addLayout(row);
        // With seven commands the last index is 6, and 7 < 7 fails, so the list ends without a
        // line and that row's divider stays null.
        if (i + 1 < commands.size()) {
            entry.divider = new ThemeDivider(this);
            list->addWidget(entry.divider);
        }
        rows_.push_back(entry);
    }
    layout->addLayout(list);

    status_ = new ThemeLabel(QString(), TextStyle::caption, Theme::textSecondary, this);
    layout->addWidget(status_);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    checkAgain_ = quietPill(QStringLiteral("Check Again"), this);
    openFolder_ = quietPill(QStringLiteral("Open Shortcuts\u2026"), this);
    done_ = new PillButton(PillStyle::pill, QStringLiteral("Done"), this);
    // Unlike an auto-default button, this one is the dialog's default from the start and does not
    // depend on having the focus.
    done_->setAutoDefault(false);
    done_->setDefault(true);
    footer->addWidget(checkAgain_);
    footer->addWidget(openFolder_);
    footer->addStretch(1);
    footer->addWidget(done_);
    layout->addLayout(footer);

    connect(checkAgain_, &QPushButton::clicked, this, [this] { model_.refresh(); });
    connect(openFolder_, &QPushButton::clicked, this, [this] { model_.openShortcuts(); });
    connect(done_, &QPushButton::clicked, this, [this] {
        // The callback may be empty; the button then does nothing.
        if (onDone_) onDone_();
    });
    // Both signals are needed: the status line changes when checking the folder starts or stops
    // failing, even if the set of added commands is the same.
    connect(&model_, &VoiceCommandsModel::installedChanged, this, &SiriPhrasesSheet::refreshFromModel);
    connect(&model_, &VoiceCommandsModel::listFailedChanged, this, &SiriPhrasesSheet::refreshFromModel);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &SiriPhrasesSheet::applicationStateChanged);
    // Has to come after rows_ and status_ are filled, since it sets both. It gives the rows a
    // correct state before contentHeight is asked for.
    refreshFromModel();
}

// A missing count means the folder could not be read, which is different from a count of 0. With
// seven commands, no count gives the failure line, 0 gives "0 of 7 added." and 7 gives "All 7
// added."
QString SiriPhrasesSheet::statusLine(const VoiceCommandsModel& model) {
    const std::optional<int> added = model.addedCount();
    const int total = int(VoiceCommands::all().size());
    if (!added) return failedLine;
    if (*added < total) return QStringLiteral("%1 of %2 added.").arg(*added).arg(total);
    return QStringLiteral("All %1 added.").arg(total);
}

QLabel* SiriPhrasesSheet::status() const { return status_; }

int SiriPhrasesSheet::contentHeight() const {
    // The wrapped introduction takes more lines the narrower it is, so the height is asked for at
    // the sheet's fixed width. The plain size hint serves only a layout whose height does not
    // depend on width.
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(sheetWidth) : layout()->totalSizeHint().height();
}

void SiriPhrasesSheet::refreshFromModel() {
    const auto& commands = VoiceCommands::all();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Row i belongs to command i because the constructor adds one row for each command in this
        // same order.
        const bool added = model_.isInstalled(commands[i].phrase);
        setShownIfChanged(rows_[i].added, added);
        setShownIfChanged(rows_[i].add, !added);
    }
    setLabelText(status_, statusLine(model_));
}

void SiriPhrasesSheet::showEvent(QShowEvent* event) {
    ThemeBackground::showEvent(event);
    // Spontaneous show events come from the window system, such as when a minimised window is
    // restored; only a showing by the program checks the folder here.
    if (!event->spontaneous()) model_.refresh();
}

void SiriPhrasesSheet::applicationStateChanged(Qt::ApplicationState state) {
    // The signal is the application's, not this window's, so it also arrives while the sheet is
    // hidden; the folder is left alone then.
    if (state == Qt::ApplicationActive && isVisible()) model_.refresh();
}

void SiriPhrasesSheet::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries the keypad modifier, so that one is masked out before the
    // test for no modifiers. Shift+Return or Ctrl+Return fails the test and goes on to the base
    // class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Goes through click() so that the same connected handler runs as for the mouse.
        done_->click();
        return;
    }
    ThemeBackground::keyPressEvent(event);
}

}  // namespace whiskerly
