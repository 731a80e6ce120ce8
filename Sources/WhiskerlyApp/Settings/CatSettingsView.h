/*
 * Lays out a settings page as one widget whose children are kept in raw pointers, while every
 * value shown comes from the models. The build functions create widgets, and the follow and
 * refresh functions bring existing ones into line with the models. The appearance part differs
 * from a fixed layout: its content is torn down and built again when the set of groups to show
 * changes. Its pointers are therefore replaced during the page's life, and several are null in
 * some arrangements.
 */
#pragma once

#include "CatPacks/CatSelection.h"
#include "CatPacks/CatState.h"
#include "Theme/AppDialogs.h"
#include "Theme/Theme.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QUrl>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;

namespace whiskerly {

// Only pointers and references to these types appear below, so a declaration is enough here. Types
// held by value, such as CatState and CatCatalogEntry, need their full definitions from the
// includes above.
class AdaptiveStack;
class AppSettingsViewModel;
class ArrowPopover;
class AsideRow;
class CardCaption;
class CatNameField;
class CatPickerView;
class CatPreviewView;
class CatSettingsViewModel;
class CatSizeSlider;
class FlowChips;
class IconSwitchRow;
class PillButton;
class ReminderSettingsViewModel;
class SettingsSection;
class SwitchRow;
class ThemeCard;
class ThemeLabel;
class ValueMenu;

// The My Cat page: the chosen look live with a few animations to play, stepping through the
// usable looks, the name, size and shadow, the look pickers with custom cats, and how the cat
// behaves. It keeps no settings of its own: every value is read from and written through the
// three models, each change stored at once.
class CatSettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr double breakpoint = 800;
    static constexpr int detailsWidth = 440;
    static constexpr double previewBox = 320;

    struct PreviewAnimation {
        CatState state;
        QString title;
        QString symbol;
        ThemeColor color;
    };
    static const std::vector<PreviewAnimation>& previewAnimations();
    // The largest allowed size plus 40 points.
    static double previewWidth();

    static inline const QString reduceMotionCaption = QStringLiteral("Reduce motion is on, so the preview stays still.");
    // Handed to the model as its custom cat message when a single dropped URL is not a local
    // custom cat file.
    static inline const QString unsupportedFile = QStringLiteral("Unsupported file.");
    // Shared by the New Cat button's tooltip and the picker's add tile, the two entry points that
    // replace each other as the layout changes.
    static inline const QString addHelp = QStringLiteral("Add your own cat from its .mycat file");
    static inline const QString wrapUpCaption =
        QStringLiteral("Lines are picked on this computer from Mewtide's own set. Nothing leaves your computer.");
    static inline const QString onDeviceUnavailable =
        QStringLiteral("On-device lines aren't available on this computer.");

    struct Environment {
        CatSettingsViewModel* model = nullptr;  // required, as are the two below
        AppSettingsViewModel* appModel = nullptr;
        ReminderSettingsViewModel* reminderModel = nullptr;
        // Shows a dialog; in its own window unless replaced.
        std::function<void(ThemedDialog)> showDialog;
        // Passed with site and supportEmail to the custom cat information popover each time that
        // popover is created.
        AppDialogs::UrlOpener opener = AppDialogs::systemOpener();
        // Runs the file panel for one custom cat file and calls back with the file chosen;
        // Qt's own window-modal panel unless replaced.
        std::function<void(QWidget* parent, std::function<void(const QString&)> chosen)> chooseFile;
        // May be empty. The value is forwarded as an optional, so the information view receives
        // the absence too.
        std::optional<QUrl> site;
        std::optional<QString> supportEmail;
    };

    explicit CatSettingsView(Environment environment, QWidget* parent = nullptr);
    ~CatSettingsView() override;

    // Moves to the usable look `delta` away, wrapping at both ends.
    void step(int delta);
    // The card's drop: answers whether it is taken. Refused: no custom cats, not one URL.
    bool dropCustomCat(const QList<QUrl>& urls);
    // With the built-in panel this returns before a file is chosen. The choice arrives later
    // through a signal, so a caller can't expect the cat to be added on return.
    void chooseCustomCatFile();
    // A custom cat's remove button or menu: asks first.
    void askToRemoveCustomCat(const QString& id);
    // A downloaded look's "Remove Download": at once, its download stopped first.
    void removeDownloadedLook(const QString& id);

    static QString catLabelName(const QString& catName);
    // The first character upper-cased.
    static QString capitalized(const QString& text);

    // What the page shows, for tests and the bench.
    AdaptiveStack* stack() const { return stack_; }
    QWidget* previewColumn() const { return previewColumn_; }
    QWidget* detailsColumn() const { return detailsColumn_; }
    SettingsSection* nameSection() const { return nameSection_; }
    ThemeCard* previewCard() const { return previewCard_; }
    SettingsSection* appearanceSection() const { return appearance_; }
    QAbstractButton* previousButton() const { return previous_; }
    QAbstractButton* nextButton() const { return next_; }
    CatPreviewView* preview() const { return preview_; }
    ThemeLabel* lookNameLabel() const { return lookName_; }
    FlowChips* chips() const { return chips_; }
    CardCaption* reduceMotionLabel() const { return reduceMotionLabel_; }
    const std::optional<CatState>& previewing() const { return previewing_; }
    std::optional<CatState> previewHandedOn() const;
    QLineEdit* nameField() const;
    ThemeLabel* counter() const;
    QAbstractButton* clearNameButton() const;
    SwitchRow* followLookSwitch() const { return followLook_; }
    CatSizeSlider* sizeSlider() const { return sizeSlider_; }
    CardCaption* sizeCaptionLabel() const { return sizeCaption_; }
    ThemeLabel* sizeNameLabel() const { return sizeName_; }
    IconSwitchRow* shadowRow() const { return shadowRow_; }
    // These appearance accessors return whatever the latest rebuild made. Fetch them again after a
    // model change instead of keeping the result, since a rebuild schedules the old widgets for
    // deletion. The system picker is null with fewer than two system looks, and the custom picker
    // is null unless groups are shown.
    CatPickerView* systemPicker() const { return systemPicker_; }
    CatPickerView* customPicker() const { return customPicker_; }
    QWidget* customBlock() const { return customBlock_; }
    ThemeLabel* customHeading() const { return customHeading_; }
    ThemeLabel* systemHeading() const { return systemHeading_; }
    QAbstractButton* breedsButton() const { return breedsButton_; }
    QAbstractButton* customInfoButton() const { return customInfoButton_; }
    // Null while groups are shown, because the custom picker then offers adding through a tile of
    // its own.
    PillButton* newCatButton() const { return newCatButton_; }
    CardCaption* customMessage() const { return customMessage_; }
    // True when custom cats are supported and there is either a custom tile or an add in progress.
    bool showsCatGroups() const;
    // Null before the first opening and again once the popover has been destroyed.
    ArrowPopover* breedsPopover() const { return breedsPopover_; }
    ArrowPopover* customInfoPopover() const { return customInfoPopover_; }
    const std::optional<CatCatalogEntry>& removingCat() const { return removingCat_; }
    // The details card.
    const std::vector<SettingsSection*>& detailSections() const { return detailSections_; }
    ValueMenu* activityMenu() const { return activityMenu_; }
    CardCaption* activityCaption() const { return activityCaption_; }
    ValueMenu* appearMenu() const { return appearMenu_; }
    CardCaption* appearCaption() const { return appearCaption_; }
    IconSwitchRow* feelingsRow() const { return feelingsRow_; }
    AsideRow* typingRow() const { return typingRow_; }
    AsideRow* pointerRow() const { return pointerRow_; }
    IconSwitchRow* dockRow() const { return dockRow_; }
    IconSwitchRow* batteryRow() const { return batteryRow_; }
    IconSwitchRow* napRow() const { return napRow_; }
    IconSwitchRow* calmRow() const { return calmRow_; }
    ValueMenu* toneMenu() const { return toneMenu_; }
    CardCaption* toneCaption() const { return toneCaption_; }
    SwitchRow* onDeviceSwitch() const { return onDevice_; }
    CardCaption* onDeviceCaption() const { return onDeviceCaption_; }
    SwitchRow* wrapUpSwitch() const { return wrapUp_; }

    const std::vector<QAbstractButton*>& chipButtons() const { return chipButtons_; }

protected:
    // Receives the appearance section's events, and those of its card once the breeds button has
    // been placed directly on that card.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildNameSection();
    QWidget* buildPreviewCard();
    QWidget* buildDesktopControls();
    QWidget* buildAppearanceSection();
    QWidget* buildDetailsCard();
    // Builds the message, the information button and, if asked, the New Cat button, replacing the
    // members that point to them. The result has no parent, so the caller must put it in a layout.
    QWidget* buildCustomControls(bool withButton);
    // Both `trailing` and `label` may be null. A non-null `label` receives the text widget, which
    // the returned heading owns.
    QWidget* groupHeading(const QString& title, QWidget* trailing, ThemeLabel** label);
    QAbstractButton* infoButton(const QString& accessibleName);

    bool reducesMotion() const;
    void followSelection();
    void followName();
    void followSize(bool animate);
    void followMotion();
    void applyPreview();
    void refreshChips();
    // The entry point for model changes that affect the looks: it rebuilds when the arrangement
    // differs and refreshes the pickers either way.
    void followAppearance();
    void refreshPickers();
    void followCustomMessage();
    void followDetails();
    void followLines();
    // True selects the breeds popover and false the custom cat one. Each has its own slot, so
    // toggling one doesn't close the other.
    void togglePopover(bool breeds);
    void placeLookName();
    void rebuildAppearance();
    void notePicturesShown();

    Environment env_;
    // Declared after env_, so the constructor can bind these references from it: members are
    // initialised in declaration order. A reference can't become null, so callbacks that might run
    // later take a QPointer to the model instead.
    CatSettingsViewModel& model_;
    AppSettingsViewModel& appModel_;
    ReminderSettingsViewModel& reminderModel_;

    QElapsedTimer madeAt_;
    bool picturesLogged_ = false;
    std::optional<CatState> previewing_;
    // The cat the removal question is about. It is set before the dialog is shown, cleared after
    // one of the dialog's actions has run, and empty if the id matched no custom tile.
    std::optional<CatCatalogEntry> removingCat_;
    // QPointer turns null when a popover is destroyed, which lets the toggle tell an existing
    // popover from a finished one.
    QPointer<ArrowPopover> breedsPopover_;
    QPointer<ArrowPopover> customInfoPopover_;

    AdaptiveStack* stack_ = nullptr;
    QWidget* previewColumn_ = nullptr;
    QWidget* detailsColumn_ = nullptr;
    QVBoxLayout* firstColumn_ = nullptr;
    SettingsSection* nameSection_ = nullptr;
    ThemeCard* previewCard_ = nullptr;
    SettingsSection* appearance_ = nullptr;
    QAbstractButton* previous_ = nullptr;
    QAbstractButton* next_ = nullptr;
    QWidget* previewArea_ = nullptr;
    CatPreviewView* preview_ = nullptr;
    QWidget* lookNameBox_ = nullptr;
    ThemeLabel* lookName_ = nullptr;
    FlowChips* chips_ = nullptr;
    std::vector<QAbstractButton*> chipButtons_;
    CardCaption* reduceMotionLabel_ = nullptr;
    CatNameField* nameBox_ = nullptr;
    SwitchRow* followLook_ = nullptr;
    CatSizeSlider* sizeSlider_ = nullptr;
    CardCaption* sizeCaption_ = nullptr;
    ThemeLabel* sizeName_ = nullptr;
    IconSwitchRow* shadowRow_ = nullptr;
    double shownSize_ = 0;
    QVariantAnimation sizeAnimation_;

    // Belongs to the section and survives rebuilds; only appearanceContent_ inside it is replaced.
    QVBoxLayout* appearanceLayout_ = nullptr;
    QWidget* customBlock_ = nullptr;
    QWidget* appearanceContent_ = nullptr;
    // The arrangement last built, as bits: 1 for system looks, 2 for custom cat support, 4 for
    // groups. The starting -1 equals no real combination, so the first comparison always leads to
    // a build.
    int appearanceShape_ = -1;
    CatPickerView* systemPicker_ = nullptr;
    CatPickerView* customPicker_ = nullptr;
    ThemeLabel* customHeading_ = nullptr;
    ThemeLabel* systemHeading_ = nullptr;
    // Sits either in the System heading or directly on the card. The parent decides how a rebuild
    // must delete it.
    QAbstractButton* breedsButton_ = nullptr;
    QAbstractButton* customInfoButton_ = nullptr;
    PillButton* newCatButton_ = nullptr;
    CardCaption* customMessage_ = nullptr;

    std::vector<SettingsSection*> detailSections_;
    ValueMenu* activityMenu_ = nullptr;
    CardCaption* activityCaption_ = nullptr;
    ValueMenu* appearMenu_ = nullptr;
    CardCaption* appearCaption_ = nullptr;
    IconSwitchRow* feelingsRow_ = nullptr;
    AsideRow* typingRow_ = nullptr;
    AsideRow* pointerRow_ = nullptr;
    IconSwitchRow* dockRow_ = nullptr;
    IconSwitchRow* batteryRow_ = nullptr;
    IconSwitchRow* napRow_ = nullptr;
    IconSwitchRow* calmRow_ = nullptr;
    ValueMenu* toneMenu_ = nullptr;
    CardCaption* toneCaption_ = nullptr;
    SwitchRow* onDevice_ = nullptr;
    CardCaption* onDeviceCaption_ = nullptr;
    SwitchRow* wrapUp_ = nullptr;
};

}  // namespace whiskerly
