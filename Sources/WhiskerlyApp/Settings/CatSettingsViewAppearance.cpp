/*
 * Builds and updates the part of the page where a look is picked, and handles adding and removing
 * cats. followAppearance reduces the model's state to a small shape number, rebuilds the widgets
 * only when that number changes, and then refreshPickers hands the pickers fresh data and
 * callbacks. User actions go back to the model or the downloader, not straight into the pickers.
 * Since widgets are replaced and dialogs finish later, callbacks guard the model with QPointer and
 * helpers test for null widgets.
 */
#include "Settings/CatSettingsView.h"

#include "CatLooks/CatLookDownloader.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/CustomCatFile.h"
#include "CatLooks/InstalledLooks.h"
#include "Settings/CatBreedsInfoView.h"
#include "Settings/CatPickerView.h"
#include "Settings/CatSettingsViewModel.h"
#include "Settings/CustomCatFileFilter.h"
#include "Settings/CustomCatInfoView.h"
#include "Theme/ArrowPopover.h"
#include "Theme/PillButton.h"
#include "Theme/SettingsSection.h"
#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace whiskerly {

namespace {

// "info.circle" at the title-3 size in the secondary colour.
class InfoButton : public QAbstractButton {
public:
    explicit InfoButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    QSize sizeHint() const override {
        // The extra 4 pixels are the 2-pixel margin that painting leaves on each side. If the text
        // size were 19.5 pixels, the side would be 20 + 4 = 24 and the symbol would get 20 by 20.
        const int side = static_cast<int>(std::ceil(TextStyles::pixelSize(TextStyle::title3))) + 4;
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbol::paint(painter, QStringLiteral("info.circle"), QRectF(rect()).adjusted(2, 2, -2, -2),
                      Theme::textSecondary.resolve(this));
    }
};

}  // namespace

QAbstractButton* CatSettingsView::infoButton(const QString& accessibleName) {
    auto* button = new InfoButton;
    button->setAccessibleName(accessibleName);
    return button;
}

bool CatSettingsView::showsCatGroups() const {
    // A running add counts even before any tile exists, so the first custom cat already has a
    // picker in which to show its progress. The test is whether progress has a value, so progress
    // of 0 counts too.
    return model_.supportsCustomCats() && (!model_.customTiles().empty() || model_.addingCatProgress().has_value());
}

// Creates only the empty section. Its content comes from followAppearance, which needs appearance_
// and appearanceLayout_ to be set first.
QWidget* CatSettingsView::buildAppearanceSection() {
    appearance_ = new SettingsSection(QStringLiteral("Appearance"));
    appearanceLayout_ = appearance_->contentLayout();
    appearance_->setAcceptDrops(true);
    // The filter brings the section's events, drops included, to the page without a subclass of
    // the section.
    appearance_->installEventFilter(this);
    return appearance_;
}

QWidget* CatSettingsView::groupHeading(const QString& title, QWidget* trailing, ThemeLabel** label) {
    auto* heading = new QWidget;
    auto* column = new QVBoxLayout(heading);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    auto* text = new ThemeLabel(title, TextStyle::subheadline, Theme::textSecondary);
    text->setAccessibleName(title);
    line->addWidget(text, 1, Qt::AlignVCenter);
    if (trailing) line->addWidget(trailing, 0, Qt::AlignVCenter);
    column->addLayout(line);
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(false);
    rule->setAttribute(Qt::WA_StyledBackground, true);
    QColor color = Theme::cardBorder.resolve(this);
    // Scales the theme's own transparency instead of replacing it: an alpha of 0.5 becomes 0.35.
    color.setAlphaF(color.alphaF() * 0.7f);
    // HexArgb keeps the alpha in the colour text. The default name format would drop it and draw
    // the line opaque.
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(color.name(QColor::HexArgb)));
    column->addWidget(rule);
    if (label) *label = text;
    return heading;
}

QWidget* CatSettingsView::buildCustomControls(bool withButton) {
    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    customMessage_ = new CardCaption(QString());
    legibleTint(customMessage_);
    customMessage_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    customMessage_->setMaximumWidth(260);
    row->addWidget(customMessage_, 1);
    customInfoButton_ = infoButton(QStringLiteral("About custom cats"));
    connect(customInfoButton_, &QAbstractButton::clicked, this, [this] { togglePopover(false); });
    row->addWidget(customInfoButton_);
    // Cleared first so that a build without the button doesn't leave a pointer to an earlier one.
    newCatButton_ = nullptr;
    if (withButton) {
        newCatButton_ = new PillButton(PillStyle::smallSecondaryPill, QStringLiteral("New Cat"));
        newCatButton_->setSymbol(QStringLiteral("plus"), 12);
        newCatButton_->setSelection(false, Theme::textPrimary, Theme::card);
        newCatButton_->setToolTip(addHelp);
        newCatButton_->setAccessibleName(QStringLiteral("Add your own cat"));
        connect(newCatButton_, &QAbstractButton::clicked, this, &CatSettingsView::chooseCustomCatFile);
        row->addWidget(newCatButton_);
    }
    // The model may already hold a message when the controls are rebuilt, so the new label has to
    // be filled at once instead of waiting for the next change.
    followCustomMessage();
    return controls;
}

void CatSettingsView::followAppearance() {
    // A single system look leaves nothing to choose between, so the system group needs at least
    // two.
    const bool hasSystem = model_.tiles().size() >= 2;
    const bool supports = model_.supportsCustomCats();
    const bool groups = showsCatGroups();
    // Groups imply support, so bit 4 never appears without bit 2. With three system looks and
    // support but no custom cats the shape is 1 + 2 = 3. Once an add starts it becomes 1 + 2 + 4 =
    // 7, and the next call rebuilds. A second custom cat keeps it at 7, so only the picker's data
    // changes.
    const int shape = (hasSystem ? 1 : 0) | (supports ? 2 : 0) | (groups ? 4 : 0);
    appearance_->setVisible(hasSystem || supports);
    if (shape != appearanceShape_) {
        appearanceShape_ = shape;
        rebuildAppearance();
    }
    // Runs after a possible rebuild because new pickers start without data, and also without one
    // because tiles, selection or progress may have changed inside the same shape.
    refreshPickers();
}

void CatSettingsView::rebuildAppearance() {
    // The popovers are anchored to buttons that are about to be deleted, so they close before
    // their anchors go.
    if (breedsPopover_) breedsPopover_->close();
    if (customInfoPopover_) customInfoPopover_->close();
    if (appearanceContent_) {
        // Hiding takes the old content out of the layout's space immediately, while deleteLater
        // keeps it alive until control returns to the event loop. A handler of one of its children
        // that is still running can then finish.
        appearanceContent_->hide();
        appearanceContent_->deleteLater();
    }
    // On the card, the button is not a child of the old content and needs its own deletion. Inside
    // the System heading it goes with that content. This must be checked before the pointer is
    // cleared below.
    if (breedsButton_ && breedsButton_->parent() == appearance_->card()) breedsButton_->deleteLater();
    // The branches below set only the widgets they create. Whatever stays null tells
    // refreshPickers, followCustomMessage and togglePopover that the part is absent.
    systemPicker_ = customPicker_ = nullptr;
    customBlock_ = nullptr;
    customHeading_ = systemHeading_ = nullptr;
    breedsButton_ = customInfoButton_ = nullptr;
    newCatButton_ = nullptr;
    customMessage_ = nullptr;

    const bool hasSystem = model_.tiles().size() >= 2;
    const bool supports = model_.supportsCustomCats();
    const bool groups = showsCatGroups();
    appearanceContent_ = new QWidget;
    auto* column = new QVBoxLayout(appearanceContent_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (supports) {
        customBlock_ = new QWidget;
        auto* block = new QVBoxLayout(customBlock_);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(8);
        if (groups) {
            // No New Cat button here, since the custom picker below shows an add tile.
            block->addWidget(groupHeading(QStringLiteral("Custom"), buildCustomControls(false), &customHeading_));
            customPicker_ = new CatPickerView;
            block->addWidget(customPicker_);
        } else {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->addSpacing(8);
            row->addStretch(1);
            row->addWidget(buildCustomControls(true));
            block->addLayout(row);
        }
        column->addWidget(customBlock_);
    }
    if (hasSystem) {
        auto openBreeds = [this] { togglePopover(true); };
        if (groups) {
            column->addSpacing(14);
            breedsButton_ = infoButton(QStringLiteral("Which cat is which breed?"));
            connect(breedsButton_, &QAbstractButton::clicked, this, openBreeds);
            column->addWidget(groupHeading(QStringLiteral("System"), breedsButton_, &systemHeading_));
        } else {
            // Over the card's top trailing corner, 4 points from its right edge.
            breedsButton_ = infoButton(QStringLiteral("Which cat is which breed?"));
            // The button is in no layout, so it needs a parent, a size and a position set by hand.
            breedsButton_->setParent(appearance_->card());
            connect(breedsButton_, &QAbstractButton::clicked, this, openBreeds);
            const QSize hint = breedsButton_->sizeHint();
            breedsButton_->resize(hint);
            // On a card 500 wide with a button 24 wide, x is 500 - 24 - 4 = 472, which puts the
            // button's right edge at 496.
            breedsButton_->move(appearance_->card()->width() - hint.width() - 4, 4);
            // A child added to a parent that is already visible stays hidden until shown. Raising
            // it then keeps it above the card's other children.
            breedsButton_->show();
            breedsButton_->raise();
            // The position above uses the card's width at this moment, and no layout moves the
            // button later, so the page listens to the card's events. Repeated rebuilds don't
            // stack filters: Qt keeps one entry for the same filter object.
            appearance_->card()->installEventFilter(this);
        }
        systemPicker_ = new CatPickerView;
        column->addWidget(systemPicker_);
    }
    appearanceLayout_->addWidget(appearanceContent_);
}

void CatSettingsView::refreshPickers() {
    // The pickers keep these callbacks after this function returns. Through the QPointer, a call
    // made after the model is gone finds null and does nothing or returns an empty value.
    const QPointer<CatSettingsViewModel> model(&model_);
    auto preview = [model](const QString& id) -> std::optional<QImage> {
        return model ? model->previewImage(id) : std::nullopt;
    };
    if (systemPicker_) {
        CatPickerView::Properties p;
        p.cats = model_.tiles();
        p.selectedID = model_.selectedCatID();
        p.preview = preview;
        p.onSelect = [model](const QString& id) {
            if (model) model->choose(id);
        };
        p.columns = 5;
        p.nameFontSize = 12;
        p.badge = [model](const QString& id) { return model ? model->tileBadge(id) : std::nullopt; };
        // A system look is removable only if the model says so, whereas the custom picker below
        // allows it for every tile.
        p.canRemove = [model](const QString& id) { return model && model->canRemove(id); };
        // Runs without a question, unlike removal in the custom picker, which goes through a
        // dialog.
        p.onRemove = [this](const QString& id) { removeDownloadedLook(id); };
        p.onUpdate = [model](const QString& id) {
            if (model) model->update(id);
        };
        p.removeTitle = QStringLiteral("Remove Download");
        systemPicker_->apply(std::move(p));
    }
    if (customPicker_) {
        CatPickerView::Properties p;
        p.cats = model_.customTiles();
        p.selectedID = model_.selectedCatID();
        p.preview = preview;
        p.onSelect = [model](const QString& id) {
            if (model) model->chooseCustom(id);
        };
        p.columns = 5;
        p.nameFontSize = 12;
        p.canRemove = [](const QString&) { return true; };
        p.onRemove = [this](const QString& id) { askToRemoveCustomCat(id); };
        p.removeTitle = QStringLiteral("Remove…");
        p.keepsColumnWidth = true;
        p.trashOnHover = true;
        p.addingProgress = model_.addingCatProgress();
        // The add tile is left out while an add is running, so the picker shows progress or the
        // tile, not both.
        if (!model_.addingCatProgress())
            p.addTile = CatPickerView::AddTile{addHelp, [this] { chooseCustomCatFile(); }};
        customPicker_->apply(std::move(p));
    }
}

void CatSettingsView::followCustomMessage() {
    // Without custom cat support no label is built, so a message change can arrive with nothing to
    // update.
    if (!customMessage_) return;
    const auto& message = model_.customCatMessage();
    setLabelText(customMessage_, message.value_or(QString()));
    setShownIfChanged(customMessage_, message.has_value());
}

// The result says whether the drop was taken, not whether a cat was added. One unsupported file
// still returns true, because it is answered with a message; an empty list returns false.
bool CatSettingsView::dropCustomCat(const QList<QUrl>& urls) {
    if (!model_.supportsCustomCats()) return false;
    // Several files at once are refused as a whole.
    if (urls.size() != 1) return false;
    const QUrl& url = urls.front();
    // Only the name is judged here; the file's contents are the store's business.
    if (url.isLocalFile() && CustomCatFile::isCustomCatFile(url.toLocalFile()))
        model_.addCustomCat(url.toLocalFile());
    else
        model_.showCustomCatMessage(unsupportedFile);
    return true;
}

void CatSettingsView::chooseCustomCatFile() {
    const QPointer<CatSettingsViewModel> model(&model_);
    auto chosen = [model](const QString& path) {
        // An empty path counts as no choice, so a replacement panel may report a cancel that way.
        if (model && !path.isEmpty()) model->addCustomCat(path);
    };
    if (env_.chooseFile) {
        env_.chooseFile(this, std::move(chosen));
        return;
    }
    auto* dialog = new QFileDialog(window(), QStringLiteral("Choose a custom cat"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own panel: only it takes a proxy model that greys out every other file.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Has to come after DontUseNativeDialog is set, because QFileDialog ignores a proxy model
    // while it uses the native panel.
    dialog->setProxyModel(new CustomCatFileFilter(dialog));
    dialog->setWindowModality(Qt::WindowModal);
    // With the page as context, the connection ends if the page is destroyed first. Cancelling
    // emits no fileSelected, so nothing is added.
    connect(dialog, &QFileDialog::fileSelected, this, chosen);
    dialog->open();
}

void CatSettingsView::askToRemoveCustomCat(const QString& id) {
    const CatEntries custom = model_.customTiles();
    const auto it = std::find_if(custom.begin(), custom.end(), [&](const CatCatalogEntry& e) { return e.id == id; });
    removingCat_ = it == custom.end() ? std::nullopt : std::optional<CatCatalogEntry>(*it);
    // The dialog's callback keeps this copy, so clearing removingCat_ or a change in the model's
    // tiles can't alter which cat gets removed.
    const std::optional<CatCatalogEntry> entry = removingCat_;
    // If the id is no longer among the custom tiles, the question still appears with this general
    // name, and confirming it removes nothing.
    const QString name = entry ? entry->displayName : QStringLiteral("this cat");
    const QPointer<CatSettingsViewModel> model(&model_);
    const std::optional<QString> replacement = entry ? model_.replacementName(entry->id) : std::nullopt;
    ThemedDialog dialog = AppDialogs::removeCustomCat(name, replacement, [model, entry] {
        if (model && entry) model->removeCustom(entry->id);
    });
    // Either button closes the question.
    const QPointer<CatSettingsView> self(this);
    for (ThemedDialog::Action& action : dialog.actions)
        action.run = [self, run = std::move(action.run)] {
            if (run) run();
            if (self) self->removingCat_.reset();
        };
    env_.showDialog(std::move(dialog));
}

void CatSettingsView::removeDownloadedLook(const QString& id) {
    CatLookServices* services = model_.lookServices();
    CatLookDownloader* downloader = services ? services->downloader() : nullptr;
    // Without look services or a downloader there is nothing to remove, so the request is dropped
    // silently.
    if (!downloader) return;
    // An update still downloading would otherwise install the look again when it ends.
    downloader->cancel(id);
    downloader->installed().remove(id);
    downloader->clearState(id);
    // The callback used for installs also runs after a removal, so its handler must accept an id
    // that is no longer installed. It comes last, once the files and the download state have been
    // dealt with.
    if (downloader->onInstalled) downloader->onInstalled(id);
}

void CatSettingsView::togglePopover(bool breeds) {
    // A reference, so the assignment further down stores the new popover in the matching member.
    QPointer<ArrowPopover>& slot = breeds ? breedsPopover_ : customInfoPopover_;
    if (slot) {
        slot->close();
        return;
    }
    QAbstractButton* anchor = breeds ? breedsButton_ : customInfoButton_;
    // The chosen button may not exist in the current arrangement, and a popover needs one to point
    // at.
    if (!anchor) return;
    // The cast gives both branches a common type, as two unrelated widget pointers can't meet in
    // one conditional. The content is created on each opening, so the breeds list reflects the
    // tiles of that moment.
    QWidget* content = breeds ? static_cast<QWidget*>(new CatBreedsInfoView(model_.tiles()))
                              : new CustomCatInfoView(env_.site, env_.supportEmail, env_.opener);
    auto* popover = new ArrowPopover(anchor, content);
    slot = popover;
    popover->present();
}

}  // namespace whiskerly
