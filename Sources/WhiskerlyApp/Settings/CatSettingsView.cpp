/*
 * Builds the settings page for the chosen cat and keeps it in step with the view models. User
 * input goes into the model through a setter, mostly followed by a commit call, and the model's
 * change signals then run the follow methods, which copy its state back into the widgets. Every
 * change to the preview ends in applyPreview, which builds a full set of properties from the
 * models and two values held here: shownSize_, the size on screen during an animation, and
 * previewing_, the animation picked by a chip. The constructor has to create all widgets before it
 * connects signals and runs the follow methods, because most of those use the widgets without a
 * null check.
 */
#include "Settings/CatSettingsView.h"

#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatPreviewView.h"
#include "CatPacks/CatPreviewScale.h"
#include "Settings/AppPreferences.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/CatSettingsViewModel.h"
#include "Settings/CatSizeSlider.h"
#include "Settings/FlowChips.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Platform/Log.h"
#include "Settings/CatNameField.h"
#include "Settings/CatPickerView.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/IconBadge.h"
#include "Theme/IconSwitchRow.h"
#include "Theme/SettingRow.h"
#include "Theme/SettingsSection.h"
#include "Theme/Symbol.h"
#include "Theme/SymbolButton.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"
#include "Theme/ThemedDialogWindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

// One animation chip: a capsule with its symbol and title, filled with the accent while it plays.
class PreviewChip : public QAbstractButton {
public:
    PreviewChip(CatSettingsView::PreviewAnimation animation, QWidget* parent = nullptr)
        : QAbstractButton(parent), animation_(std::move(animation)) {
        setText(animation_.title);
        setToolTip(animation_.title);
        setAccessibleName(QStringLiteral("Play ") + animation_.title);
        // Being checkable lets refreshChips show the playing state through setChecked; a click
        // does not change that state, because nextCheckState does nothing.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }
    // Adds up the same measures that paintEvent draws with, so a change to the 12 or the 5 must be
    // made in both. With a font height of 14 and a title 30 wide, the chip asks for 12 + 14 + 5 +
    // 30 + 12 = 73 by 6 + 14 + 6 = 26.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const int symbol = metrics.height();
        return {12 + symbol + 5 + metrics.horizontalAdvance(text()) + 12, 6 + metrics.height() + 6};
    }
    // This hides QWidget::font() rather than overriding it, so only calls made through this class
    // get the caption font. Measuring and painting both use it and therefore agree.
    QFont font() const { return TextStyles::font(TextStyle::caption, QFont::Medium); }

protected:
    // Left empty so that a click only emits clicked(). The page decides which chip is checked,
    // since starting one animation must uncheck another and the end of an animation unchecks its
    // chip without a click.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) painter.setOpacity(0.45);
        const bool playing = isChecked();
        // The half-pixel inset puts the centre of the one-pixel outline inside the widget; on the
        // bare rect, half of the line would be cut off at the edges.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = box.height() / 2;
        painter.setPen(playing ? Qt::NoPen : QPen(Theme::faded(Theme::textSecondary, this, 0.25), 1));
        painter.setBrush(playing ? Theme::accent.resolve(this) : Theme::faded(Theme::textPrimary, this, 0.08));
        painter.drawRoundedRect(box, radius, radius);
        const QFontMetrics metrics(font());
        const double symbol = metrics.height();
        Symbol::paint(painter, animation_.symbol, QRectF(12, (height() - symbol) / 2, symbol, symbol),
                      playing ? Theme::onAccent.resolve(this) : animation_.color.resolve(this));
        painter.setFont(font());
        painter.setPen(playing ? Theme::onAccent.resolve(this) : Theme::textPrimary.resolve(this));
        // The text area runs to the right edge of the chip, without the right padding, so a title
        // slightly wider than measured still has room.
        painter.drawText(QRectF(12 + symbol + 5, 0, width() - 12 - symbol - 5, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text());
    }

private:
    CatSettingsView::PreviewAnimation animation_;
};


// The column beside the preview: 440 points while side by side, the full width when stacked.
class DetailsSlot : public QWidget {
public:
    explicit DetailsSlot(int wideWidth, QWidget* parent = nullptr) : QWidget(parent), wideWidth_(wideWidth) {}

protected:
    // The width is worked out again when the environment changes, when the widget gets a new
    // parent and when it is shown, because the answer depends on the stack it currently sits in.
    // The event still goes on to QWidget.
    bool event(QEvent* event) override {
        if (event->type() == ThemeEnvironment::changedEventType() || event->type() == QEvent::ParentChange ||
            event->type() == QEvent::Show)
            follow();
        return QWidget::event(event);
    }

private:
    void follow() {
        if (ThemeEnvironment::isAdaptiveStackWide(this))
            setFixedWidth(wideWidth_);
        else {
            // setFixedWidth sets both the minimum and the maximum, so both must be released here;
            // otherwise the column would keep its wide width after the stack turns vertical.
            setMinimumWidth(0);
            setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
    int wideWidth_;
};

}  // namespace

// The order here is the order of the chips, and refreshChips pairs chip i with entry i. The list
// is built on the first call and lives until the program ends, so references to its entries stay
// valid.
const std::vector<CatSettingsView::PreviewAnimation>& CatSettingsView::previewAnimations() {
    static const std::vector<PreviewAnimation> animations{
        {CatState::walk, QStringLiteral("Walk"), QStringLiteral("figure.walk"), Theme::color(ReminderKind::stand).opaque()},
        {CatState::stretch, QStringLiteral("Stretch"), QStringLiteral("figure.flexibility"),
         Theme::color(ReminderKind::stretch).opaque()},
        {CatState::drink, QStringLiteral("Drink"), QStringLiteral("drop.fill"), Theme::color(ReminderKind::water).opaque()},
        {CatState::sit, QStringLiteral("Sit"), QStringLiteral("chair.lounge"), Theme::accent},
    };
    return animations;
}

// Makes the preview area wide enough for the largest size the user can choose, with 20 to spare on
// each side. If the largest allowed size were 180, the width would be 220.
double CatSettingsView::previewWidth() {
    const auto& sizes = AppPreferences::allowedCatSizes;
    // max_element returns the end iterator for an empty list, which must not be dereferenced.
    if (sizes.empty()) return 240;
    return *std::max_element(sizes.begin(), sizes.end()) + 40;
}

// Gives a name that fits inside a sentence: "  Milo " becomes "Milo", while an empty name or one
// of spaces only becomes "your cat".
QString CatSettingsView::catLabelName(const QString& catName) {
    const QString trimmed = catName.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("your cat") : trimmed;
}

// Raises only the first character and leaves the rest as typed, so "your cat" becomes "Your cat".
QString CatSettingsView::capitalized(const QString& text) {
    if (text.isEmpty()) return text;
    // A grapheme can span several QChars, such as a letter with a combining accent or a surrogate
    // pair. Cutting at the grapheme boundary keeps those together, and the lower bound of 1 covers
    // the -1 that the finder returns when it has no boundary.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype first = std::max<qsizetype>(finder.toNextBoundary(), 1);
    return text.left(first).toUpper() + text.mid(first);
}

QLineEdit* CatSettingsView::nameField() const { return nameBox_->field(); }
ThemeLabel* CatSettingsView::counter() const { return nameBox_->counter(); }
QAbstractButton* CatSettingsView::clearNameButton() const { return nameBox_->clearButton(); }

// The three model references are bound from env_, not from the moved-from parameter, so env_ has
// to be initialised before them. All three pointers must be non-null, and the models must outlive
// this view.
CatSettingsView::CatSettingsView(Environment environment, QWidget* parent)
    : QWidget(parent),
      env_(std::move(environment)),
      model_(*env_.model),
      appModel_(*env_.appModel),
      reminderModel_(*env_.reminderModel) {
    if (!env_.showDialog) env_.showDialog = [](ThemedDialog dialog) { ThemedDialogWindow::show(std::move(dialog)); };
    // Started before any widget is built, so the time logged by notePicturesShown includes
    // building the page.
    madeAt_.start();
    // Set this early because followSelection draws the preview before followSize has run.
    shownSize_ = model_.size();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    stack_ = new AdaptiveStack(breakpoint, 20, this);
    outer->addWidget(stack_);
    outer->addStretch(1);

    previewColumn_ = new QWidget;
    firstColumn_ = new QVBoxLayout(previewColumn_);
    firstColumn_->setContentsMargins(0, 0, 0, 0);
    firstColumn_->setSpacing(22);
    firstColumn_->addWidget(buildNameSection());
    firstColumn_->addWidget(buildPreviewCard());
    firstColumn_->addWidget(buildAppearanceSection());
    firstColumn_->addStretch(1);
    stack_->addFillingWidget(previewColumn_);

    detailsColumn_ = new DetailsSlot(detailsWidth);
    auto* details = new QVBoxLayout(detailsColumn_);
    details->setContentsMargins(0, 0, 0, 0);
    details->addWidget(buildDetailsCard());
    details->addStretch(1);
    stack_->addFillingWidget(detailsColumn_);

    using M = CatSettingsViewModel;
    // A change in the list can alter the selected entry's name and whether there are enough cats
    // to step through, so the selection is followed as well as the appearance section. Passing
    // this as context ends the connection with the view.
    connect(&model_, &M::catsChanged, this, [this] {
        followSelection();
        followAppearance();
    });
    connect(&model_, &M::selectedCatIDChanged, this, [this] {
        followSelection();
        refreshPickers();
    });
    connect(&model_, &M::downloadableChanged, this, &CatSettingsView::followAppearance);
    connect(&model_, &M::updatableChanged, this, &CatSettingsView::refreshPickers);
    connect(&model_, &M::downloadStatesChanged, this, &CatSettingsView::refreshPickers);
    connect(&model_, &M::badgesChanged, this, &CatSettingsView::refreshPickers);
    connect(&model_, &M::customCatsChanged, this, &CatSettingsView::followAppearance);
    connect(&model_, &M::addingCatProgressChanged, this, &CatSettingsView::followAppearance);
    connect(&model_, &M::customCatMessageChanged, this, &CatSettingsView::followCustomMessage);
    // Only the tile with this id needs a new picture, so the pickers are not applied again. Either
    // picker may be absent.
    connect(&model_, &M::previewsChanged, this, [this](const QString& id) {
        if (systemPicker_) systemPicker_->refreshPicture(id);
        if (customPicker_) customPicker_->refreshPicture(id);
        notePicturesShown();
    });
    connect(&model_, &M::catNameChanged, this, &CatSettingsView::followName);
    connect(&model_, &M::nameFollowsLookChanged, this, &CatSettingsView::followName);
    // Later size changes may animate, while the first call at the end of the constructor passes
    // false so that the page opens at its real size.
    connect(&model_, &M::sizeChanged, this, [this] { followSize(true); });
    connect(&model_, &M::catShadowChanged, this, [this] {
        shadowRow_->setOn(model_.catShadow());
        applyPreview();
    });
    connect(&model_, &M::appearStyleChanged, this, &CatSettingsView::applyPreview);
    connect(&model_, &M::puffSoundChanged, this, &CatSettingsView::applyPreview);
    connect(&appModel_, &AppSettingsViewModel::reduceMotionChanged, this, &CatSettingsView::followMotion);
    connect(&appModel_, &AppSettingsViewModel::systemReduceMotionChanged, this, &CatSettingsView::followMotion);

    sizeAnimation_.setDuration(200);
    sizeAnimation_.setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step moves shownSize_ and redraws. The model already holds the final size and
    // is not written to here.
    connect(&sizeAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shownSize_ = value.toDouble();
        applyPreview();
    });

    // Signals report only later changes, so the current state is read once by hand. This must stay
    // below the build calls, which create the labels, buttons and slider used here.
    followSelection();
    followName();
    followSize(false);
    followMotion();
    followAppearance();
    followDetails();
    followLines();
    notePicturesShown();
}

// Logged once: how long the tiles waited for their pictures after the page was made.
void CatSettingsView::notePicturesShown() {
    // Runs at the end of the constructor and after each arriving picture, so the flag turns later
    // calls into a quick return.
    if (picturesLogged_) return;
    // One tile without a picture puts the log off until a later call. An absent picker, or one
    // without tiles, does not hold it back.
    for (CatPickerView* picker : {systemPicker_, customPicker_}) {
        if (!picker) continue;
        for (const CatLookTile* tile : picker->tiles())
            if (!tile->showsPicture()) return;
    }
    picturesLogged_ = true;
    qCInfo(Log::performance).noquote()
        << QStringLiteral("My Cat tile pictures shown in %1 ms").arg(madeAt_.elapsed());
}

CatSettingsView::~CatSettingsView() {
    // deleteLater waits for the event loop, so a popover is not destroyed in the middle of one of
    // its own event handlers.
    if (breedsPopover_) breedsPopover_->deleteLater();
    if (customInfoPopover_) customInfoPopover_->deleteLater();
    // The preview is a child widget, and QWidget deletes children only after this class's members
    // are gone. Its onPreviewDone callback uses those members, so it is stopped while they still
    // exist.
    if (preview_) preview_->stop();
}

// Either setting is enough: the app's own switch or the one of the system.
bool CatSettingsView::reducesMotion() const { return appModel_.reduceMotion() || appModel_.systemReduceMotion(); }

// Holds the chosen animation back while motion is reduced, without clearing previewing_ itself.
std::optional<CatState> CatSettingsView::previewHandedOn() const {
    return reducesMotion() ? std::nullopt : previewing_;
}

// --- name ---

QWidget* CatSettingsView::buildNameSection() {
    nameSection_ = new SettingsSection(QStringLiteral("Name"));
    auto* content = nameSection_->contentLayout();
    content->setSpacing(10);
    nameBox_ = new CatNameField;
    // textEdited fires for typing but not for setText, so text put into the field by the program
    // does not come back here as an edit. Each keystroke is set and committed at once, and
    // followName is called directly instead of relying on a signal from the model.
    connect(nameBox_->field(), &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setCatName(text);
        model_.commitName();
        followName();
    });
    // Clearing with the button changes the text without typing, so the empty name is written to
    // the model here along the same path as an edit.
    connect(nameBox_->clearButton(), &QAbstractButton::clicked, this, [this] {
        model_.setCatName(QString());
        model_.commitName();
        followName();
    });
    content->addWidget(nameBox_);
    followLook_ = new SwitchRow(QStringLiteral("Use the appearance's name"), model_.nameFollowsLook());
    followLook_->onToggled = [this](bool on) {
        model_.setNameFollowsLook(on);
        model_.commitNameFollowsLook();
        followName();
    };
    content->addWidget(followLook_);
    return nameSection_;
}

// Brings everything that depends on the name up to date: the field, the switch, the caption of the
// size control and the details.
void CatSettingsView::followName() {
    const QString& name = model_.catName();
    const bool following = model_.nameFollowsLook();
    nameBox_->mirror(name, following);
    if (followLook_->isChecked() != following) {
        // The switch is only mirroring the model here, so its signals are blocked to keep this
        // from looking like a toggle by the user.
        const QSignalBlocker block(followLook_);
        followLook_->setChecked(following);
    }
    if (sizeCaption_) setLabelText(sizeCaption_, CatSizeSlider::caption(name));
    followDetails();
}

// --- preview card ---

QWidget* CatSettingsView::buildPreviewCard() {
    previewCard_ = new ThemeCard(20);
    previewCard_->setFillHeight(false);
    auto* content = previewCard_->contentLayout();
    content->setSpacing(14);
    content->setAlignment(Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    auto* previous = new SymbolButton(QStringLiteral("chevron.left"), TextStyles::pixelSize(TextStyle::title3),
                                      Theme::textPrimary);
    previous->setAccessibleName(QStringLiteral("Previous cat"));
    connect(previous, &QAbstractButton::clicked, this, [this] { step(-1); });
    previous_ = previous;
    row->addWidget(previous, 0, Qt::AlignVCenter);
    previewArea_ = new QWidget;
    // The area keeps a fixed size whatever the cat's size, so the arrows and the controls below do
    // not shift while the slider moves. The height is rounded up so that a fractional value is not
    // cut short.
    previewArea_->setFixedSize(static_cast<int>(previewWidth()), static_cast<int>(std::ceil(CatPreviewScale::areaHeight)));
    // The preview is in no layout; applyPreview sets its geometry by hand within the area.
    preview_ = new CatPreviewView(previewArea_);
    row->addWidget(previewArea_, 0, Qt::AlignVCenter);
    auto* next = new SymbolButton(QStringLiteral("chevron.right"), TextStyles::pixelSize(TextStyle::title3),
                                  Theme::textPrimary);
    next->setAccessibleName(QStringLiteral("Next cat"));
    connect(next, &QAbstractButton::clicked, this, [this] { step(1); });
    next_ = next;
    row->addWidget(next, 0, Qt::AlignVCenter);
    row->addStretch(1);
    content->addLayout(row);

    // Each call makes a new divider, since one widget can have only one place in a layout. The
    // holder provides the side margins.
    auto divider = [] {
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(8, 0, 8, 0);
        line->addWidget(new ThemeDivider);
        return holder;
    };
    content->addWidget(divider());
    chips_ = new FlowChips;
    for (const PreviewAnimation& animation : previewAnimations()) {
        auto* chip = new PreviewChip(animation);
        const CatState state = animation.state;
        connect(chip, &QAbstractButton::clicked, this, [this, state] {
            // A click on the playing chip stops it, and a click on another switches to that one.
            // With walk playing, walk gives an empty value and sit gives sit. An empty previewing_
            // equals no state, so the first click always starts.
            previewing_ = previewing_ == state ? std::nullopt : std::optional<CatState>(state);
            refreshChips();
            applyPreview();
        });
        // Must be filled in the order of previewAnimations(), because refreshChips matches the two
        // by index.
        chipButtons_.push_back(chip);
        chips_->addChip(chip);
    }
    content->addWidget(chips_);
    reduceMotionLabel_ = new CardCaption(reduceMotionCaption);
    reduceMotionLabel_->setAlignment(Qt::AlignHCenter);
    content->addWidget(reduceMotionLabel_);
    content->addWidget(divider());
    auto* controls = new QWidget;
    auto* controlsLayout = new QVBoxLayout(controls);
    controlsLayout->setContentsMargins(4, 0, 4, 0);
    controlsLayout->addWidget(buildDesktopControls());
    content->addWidget(controls);

    // A child of the card but not part of its layout: the name floats in the top right corner, so
    // its length does not push the preview aside.
    lookNameBox_ = new QWidget(previewCard_);
    // Mouse events pass through the box to the controls it may cover.
    lookNameBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new QVBoxLayout(lookNameBox_);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(1);
    auto* caption = new ThemeLabel(QStringLiteral("Appearance name"), TextStyles::font(TextStyle::caption2, QFont::Light),
                                   Theme::textSecondary);
    caption->setAlignment(Qt::AlignRight);
    label->addWidget(caption);
    lookName_ = new ThemeLabel(QString(), TextStyle::headline, Theme::textPrimary);
    lookName_->setAlignment(Qt::AlignRight);
    label->addWidget(lookName_);
    // The card's resize and show events are what keep the floating name in its corner.
    previewCard_->installEventFilter(this);
    return previewCard_;
}

// The box is first fitted to its text, because its x depends on its width. In a card 400 wide with
// an inset of 20, a box 90 wide lands at x = 400 - 20 - 90 = 290 and y = 20. Raising it keeps it
// above its sibling widgets.
void CatSettingsView::placeLookName() {
    if (!lookNameBox_) return;
    lookNameBox_->adjustSize();
    const double inset = previewCard_->inset();
    lookNameBox_->move(static_cast<int>(previewCard_->width() - inset - lookNameBox_->width()), static_cast<int>(inset));
    lookNameBox_->raise();
}

// Serves the preview card, the appearance section and that section's card. Resize and show events
// are only observed and carry on to their widget; just the drag enter and drop on the appearance
// section are consumed by returning true.
bool CatSettingsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == previewCard_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) placeLookName();
    // move() takes coordinates of the parent, so the button is placed only while the card itself
    // is its parent. In a card 500 wide, a button 24 wide goes to x = 500 - 24 - 4 = 472.
    if (appearance_ && watched == appearance_->card() && event->type() == QEvent::Resize && breedsButton_ &&
        breedsButton_->parent() == watched)
        breedsButton_->move(appearance_->card()->width() - breedsButton_->width() - 4, 4);
    if (watched == appearance_) {
        if (event->type() == QEvent::DragEnter) {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            // Accepts only a drag with exactly one URL, and only if the model supports custom
            // cats. The enter event has to be accepted for a drop to follow.
            if (model_.supportsCustomCats() && drag->mimeData()->hasUrls() && drag->mimeData()->urls().size() == 1)
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            // The result of dropCustomCat decides whether the drag source is told that the drop
            // was taken.
            if (dropCustomCat(drop->mimeData()->urls()))
                drop->acceptProposedAction();
            else
                drop->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Updates what depends on which cat is selected. With no selection, or an id that is not in the
// list, the label falls back to "Your cat"; with fewer than two cats both arrows are disabled.
void CatSettingsView::followSelection() {
    const CatEntries& cats = model_.cats();
    const auto selected = model_.selectedCatID();
    const auto it = std::find_if(cats.begin(), cats.end(), [&](const CatCatalogEntry& e) { return e.id == selected; });
    setLabelText(lookName_, it != cats.end() ? it->displayName : QStringLiteral("Your cat"));
    // A new name changes the width of the label without resizing the card, so no event would move
    // it.
    placeLookName();
    previous_->setEnabled(cats.size() >= 2);
    next_->setEnabled(cats.size() >= 2);
    applyPreview();
}

// Builds all properties afresh on each call, so callers only change their own piece of state and
// then call this. It also runs on each step of the size animation.
void CatSettingsView::applyPreview() {
    if (!preview_) return;
    const CatEntries& cats = model_.cats();
    const auto selected = model_.selectedCatID();
    const auto it = std::find_if(cats.begin(), cats.end(), [&](const CatCatalogEntry& e) { return e.id == selected; });
    CatPreviewView::Properties properties;
    // Without a selection or a catalog, the pack keeps its default value.
    if (selected && model_.catalog()) properties.pack = model_.catalog()->pack(*selected);
    properties.animating = false;
    // The cat at its desktop size, standing on the bottom edge of the fixed area.
    properties.size = shownSize_;
    properties.catDisplayName = it != cats.end() ? it->displayName : QStringLiteral("your cat");
    properties.preview = previewHandedOn();
    // When an animation ends by itself, the choice is cleared and its chip unchecked, so the next
    // click on that chip starts it again instead of stopping it.
    properties.onPreviewDone = [this] {
        previewing_.reset();
        refreshChips();
    };
    properties.showsShadow = model_.catShadow();
    properties.puffOnAppear = !reducesMotion();
    properties.puffOnSwitch = !reducesMotion();
    properties.puffSound = model_.puffSound();
    properties.appearStyle = model_.appearStyle();
    preview_->apply(properties);
    const int side = static_cast<int>(std::lround(shownSize_));
    // Centres the square and puts its lower edge on the bottom of the area, so the cat grows
    // upwards. In an area 240 wide and 200 high, a side of 120 gives x = 60 and y = 80.
    preview_->setGeometry((previewArea_->width() - side) / 2, previewArea_->height() - side, side, side);
}

// Makes the chips show previewing_, with at most one checked, and disables them while motion is
// reduced. setChecked does not emit clicked(), so this never starts or stops an animation.
void CatSettingsView::refreshChips() {
    const auto& animations = previewAnimations();
    for (size_t i = 0; i < chipButtons_.size(); ++i) {
        chipButtons_[i]->setChecked(previewing_ == animations[i].state);
        chipButtons_[i]->setEnabled(!reducesMotion());
    }
}

void CatSettingsView::followMotion() {
    setShownIfChanged(reduceMotionLabel_, reducesMotion());
    refreshChips();
    applyPreview();
}

// Moves through the list and wraps at both ends. It only asks the model to select; the page
// follows when selectedCatIDChanged arrives.
void CatSettingsView::step(int delta) {
    const CatEntries& cats = model_.cats();
    const int count = static_cast<int>(cats.size());
    if (count < 2) return;
    const auto selected = model_.selectedCatID();
    const auto it = std::find_if(cats.begin(), cats.end(), [&](const CatCatalogEntry& e) { return e.id == selected; });
    // A selection missing from the list counts as the first entry, so stepping forward from it
    // goes to the second.
    const int index = it == cats.end() ? 0 : static_cast<int>(it - cats.begin());
    // In C++ the remainder of a negative number is negative or zero, hence the added count. With 5
    // cats, going back from 0 gives (-1 + 5) % 5 = 4, and going on from 4 gives (0 + 5) % 5 = 0.
    const int next = ((index + delta) % count + count) % count;
    model_.selectCat(cats[static_cast<size_t>(next)].id);
}

// --- size and shadow ---

QWidget* CatSettingsView::buildDesktopControls() {
    auto* controls = new QWidget;
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* sizeBlock = new QVBoxLayout;
    sizeBlock->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new IconBadge(QStringLiteral("arrow.up.left.and.arrow.down.right"), Theme::accent), 0,
                    Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new ThemeLabel(QStringLiteral("Size"), TextStyle::body, Theme::textPrimary));
    titleRow->addStretch(1);
    sizeName_ = new ThemeLabel(QString(), TextStyle::body, Theme::textSecondary);
    sizeName_->setAccessibleName(QString());
    titleRow->addWidget(sizeName_);
    texts->addLayout(titleRow);
    sizeCaption_ = new CardCaption(CatSizeSlider::caption(model_.catName()));
    texts->addWidget(sizeCaption_);
    head->addLayout(texts, 1);
    sizeBlock->addLayout(head);
    sizeSlider_ = new CatSizeSlider(model_.size());
    // Each change of the slider is set and committed at once. The preview is not touched here; it
    // follows through sizeChanged and followSize.
    sizeSlider_->onSizeChanged = [this](double size) {
        model_.setSize(size);
        model_.commitSize();
    };
    sizeBlock->addWidget(sizeSlider_);
    column->addLayout(sizeBlock);
    column->addWidget(new ThemeDivider);
    shadowRow_ = new IconSwitchRow(QStringLiteral("circle.bottomhalf.filled"), Theme::quietIcon,
                                   QStringLiteral("Shadow under your cat"), QString(), model_.catShadow());
    shadowRow_->onToggled = [this](bool on) {
        model_.setCatShadow(on);
        model_.commitCatShadow();
    };
    column->addWidget(shadowRow_);
    return controls;
}

// Shows the model's size in the label, the slider and the preview. The first two change at once,
// while the preview may glide to the new size.
void CatSettingsView::followSize(bool animate) {
    const double size = model_.size();
    setLabelText(sizeName_, CatSizeSlider::name(size));
    // Skipped when the slider already holds this size, so a change that came from the slider is
    // not written back into it.
    if (sizeSlider_->size() != size) sizeSlider_->setSize(size);
    // The size jumps at once when asked to, while the page is not visible, or when motion is
    // reduced by the settings or the theme environment.
    if (!animate || !isVisible() || reducesMotion() || ThemeEnvironment::reducesMotion(this)) {
        // An animation still running would otherwise overwrite shownSize_ on its next step.
        sizeAnimation_.stop();
        shownSize_ = size;
        applyPreview();
        return;
    }
    sizeAnimation_.stop();
    // Starts from the size on screen, not from the model's previous one. If a move from 120 to 200
    // is interrupted at 150 by a change to 80, the cat shrinks from 150 without a jump.
    sizeAnimation_.setStartValue(shownSize_);
    sizeAnimation_.setEndValue(size);
    sizeAnimation_.start();
}

}  // namespace whiskerly
