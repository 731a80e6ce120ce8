#pragma once

#include "CatLooks/CatCatalog.h"
#include "CatLooks/CatLookDownloader.h"
#include "CatLooks/CustomCats.h"
#include "CatPacks/AppearStyle.h"
#include "CatPacks/CatSelection.h"
#include "Desktop/ActivityLevel.h"
#include "Desktop/OutOfTheWaySettings.h"
#include "Settings/CatTileBadge.h"
#include "Settings/MirrorBatch.h"

#include <QImage>
#include <functional>
#include <map>
#include <set>

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class AccessibilityProbe;
class CatLookServices;
class SerialQueue;
class CatPackCatalog;
class SettingsObservation;
class SettingsStore;
class SystemSettings;
struct AppPreferences;
struct CatPack;

using CatEntries = std::vector<CatCatalogEntry>;
using OptionalCatID = std::optional<QString>;

// The cat's settings as the cat page, the panel and the welcome window show and edit them, and
// the looks that can be chosen. Pages set a mirror and call its commit; each commit is one store
// update, and every mirror follows each update, whoever made it. Instances are independent; they
// meet only in the store. Main thread only.
class CatSettingsViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString catName READ catName WRITE setCatName NOTIFY catNameChanged)
    Q_PROPERTY(bool nameFollowsLook READ nameFollowsLook WRITE setNameFollowsLook NOTIFY nameFollowsLookChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(whiskerly::ActivityLevel activityLevel READ activityLevel WRITE setActivityLevel NOTIFY
                   activityLevelChanged)
    Q_PROPERTY(whiskerly::AppearStyle appearStyle READ appearStyle WRITE setAppearStyle NOTIFY appearStyleChanged)
    Q_PROPERTY(bool dockPerchingEnabled READ dockPerchingEnabled WRITE setDockPerchingEnabled NOTIFY
                   dockPerchingEnabledChanged)
    Q_PROPERTY(bool catShadow READ catShadow WRITE setCatShadow NOTIFY catShadowChanged)
    Q_PROPERTY(bool saveEnergyOnLowBattery READ saveEnergyOnLowBattery WRITE setSaveEnergyOnLowBattery NOTIFY
                   saveEnergyOnLowBatteryChanged)
    Q_PROPERTY(bool napWhenAway READ napWhenAway WRITE setNapWhenAway NOTIFY napWhenAwayChanged)
    Q_PROPERTY(bool calmWhenBusy READ calmWhenBusy WRITE setCalmWhenBusy NOTIFY calmWhenBusyChanged)
    Q_PROPERTY(bool showFeelings READ showFeelings WRITE setShowFeelings NOTIFY showFeelingsChanged)
    Q_PROPERTY(whiskerly::OutOfTheWaySettings outOfTheWay READ outOfTheWay WRITE setOutOfTheWay NOTIFY
                   outOfTheWayChanged)
    Q_PROPERTY(bool puffSound READ puffSound NOTIFY puffSoundChanged)
    Q_PROPERTY(whiskerly::CatEntries cats READ cats NOTIFY catsChanged)
    Q_PROPERTY(whiskerly::OptionalCatID selectedCatID READ selectedCatID NOTIFY selectedCatIDChanged)

public:
    // `store`, and `systemSettings` and `lookServices` when given, must outlive the model.
    // Without a catalogue there are no looks; without a probe the process counts as not
    // trusted; without look services nothing can be downloaded.
    CatSettingsViewModel(SettingsStore& store, CatPackCatalog* catalog, AccessibilityProbe* accessibility = nullptr,
                         const SystemSettings* systemSettings = nullptr, CatLookServices* lookServices = nullptr,
                         QObject* parent = nullptr);
    ~CatSettingsViewModel() override;

    const QString& catName() const { return catName_; }
    bool nameFollowsLook() const { return nameFollowsLook_; }
    double size() const { return size_; }
    ActivityLevel activityLevel() const { return activityLevel_; }
    AppearStyle appearStyle() const { return appearStyle_; }
    bool dockPerchingEnabled() const { return dockPerchingEnabled_; }
    bool catShadow() const { return catShadow_; }
    bool saveEnergyOnLowBattery() const { return saveEnergyOnLowBattery_; }
    bool napWhenAway() const { return napWhenAway_; }
    bool calmWhenBusy() const { return calmWhenBusy_; }
    bool showFeelings() const { return showFeelings_; }
    const OutOfTheWaySettings& outOfTheWay() const { return outOfTheWay_; }
    // Written by the application settings; read here.
    bool puffSound() const { return puffSound_; }
    // The usable looks in picker order.
    const CatEntries& cats() const { return cats_; }
    // The chosen look as shown: the stored one while it is usable, else the first; none only
    // while there are no looks.
    const OptionalCatID& selectedCatID() const { return selectedCatID_; }

    // The signed catalogue's looks that are not usable yet, in its order.
    const std::vector<CatCatalog::Look>& downloadable() const { return downloadable_; }
    // Installed looks whose catalogue pack differs from the installed one.
    const std::vector<CatCatalog::Look>& updatable() const { return updatable_; }
    // The downloader's per-look states.
    const std::map<QString, LookDownloadState>& downloadStates() const { return downloadStates_; }
    CatLookServices* lookServices() const { return lookServices_; }

    SettingsStore& store() const { return store_; }
    CatPackCatalog* catalog() const;

    void setCatName(const QString& name);
    void setNameFollowsLook(bool on);
    void setSize(double size);
    void setActivityLevel(ActivityLevel level);
    void setAppearStyle(AppearStyle style);
    void setDockPerchingEnabled(bool on);
    void setCatShadow(bool on);
    void setSaveEnergyOnLowBattery(bool on);
    void setNapWhenAway(bool on);
    void setCalmWhenBusy(bool on);
    void setShowFeelings(bool on);
    void setOutOfTheWay(const OutOfTheWaySettings& settings);

    // The name cut to its first 30 user-perceived characters.
    void commitName();
    // Switching on also takes the chosen look's name, in the same update.
    void commitNameFollowsLook();
    void commitSize();
    void commitActivityLevel();
    void commitAppearStyle();
    // Switching on without accessibility trust first opens the desktop's accessibility
    // settings; the write does not wait for the user.
    void commitDockPerchingEnabled();
    void commitCatShadow();
    // The three energy switches together.
    void commitEnergy();
    void commitShowFeelings();
    void commitOutOfTheWay();
    // Chooses a look; with the name following looks, its name goes into the same update.
    void selectCat(const QString& id);

    // --- look pictures, at device pixel ratio 2 ---
    static constexpr int previewPixels = 128;  // 64 points
    static constexpr int posePixels = 256;     // 128 points
    static constexpr int sharePixels = 600;
    static constexpr qint64 maxPreviewFileBytes = 16 * 1024 * 1024;
    static constexpr qint64 maxRemotePreviewBytes = 4 * 1024 * 1024;
    static constexpr int remotePreviewTimeoutMs = 20'000;

    // The chosen look for pictures: selectedCatID, or before the first looks arrive the one
    // the catalogue's current list resolves to.
    std::optional<QString> shownCatID() const;
    // The cached still of a look, or none while it is decoded or fetched (the picture then
    // comes with previewsChanged). A decode that failed is tried again after the next look
    // list, a remote preview that failed after the next catalogue.
    std::optional<QImage> previewImage(const QString& id);
    // One frame of a clip at `at` (0 to 1; not finite counts as 0), read at once and cached.
    std::optional<QImage> poseImage(const QString& id, const QString& clip, double at);
    // The chosen look, else Orange Tabby, at most 600 pixels; one pixel per point.
    std::optional<QImage> shareImage() const;
    // The picker's tiles: usable looks but custom cats, and the catalogue's looks to download.
    CatEntries tiles() const;
    std::optional<CatTileBadge> tileBadge(const QString& id) const;
    // A tap on a tile: chooses a usable look, or downloads a catalogue look and chooses it
    // once it arrives. Nothing while it downloads or while offline.
    void choose(const QString& id);
    // A tap on an update badge: downloads the newer pack; the choice stays.
    void update(const QString& id);
    // Only a downloaded look that is not the chosen one.
    bool canRemove(const QString& id) const;

    // --- custom cats ---
    static constexpr double messageSeconds = 6.0;
    static inline const QString welcomeLookID = QStringLiteral("orange-tabby");

    bool supportsCustomCats() const;
    // Oldest first.
    CatEntries customTiles() const;
    // From 0.05 up while one file is added; none otherwise.
    const std::optional<double>& addingCatProgress() const { return addingCatProgress_; }
    const std::optional<QString>& customCatMessage() const { return customCatMessage_; }
    // One at a time: a second file while one is added is dropped.
    void addCustomCat(const QString& path);
    void chooseCustom(const QString& id);
    // Removing the chosen cat chooses Orange Tabby first when it is there.
    void removeCustom(const QString& id);
    // Shows the text for 6 s, unless a newer text or a successful add comes first; none clears.
    void showCustomCatMessage(const std::optional<QString>& text);
    // The look that takes the chosen cat's place once it is removed: Orange Tabby when it is
    // there, else the one the selection falls to; none when `id` is not the chosen look or
    // nothing would be left.
    std::optional<QString> replacementName(const QString& id) const;
    static QString messageFor(CustomCatAddError error);

    // Runs `work` after `seconds` on the main thread; a timer unless replaced (tests).
    std::function<void(double seconds, std::function<void()> work)> schedule;
    // Adds one file; the custom cats store's add unless replaced (tests).
    std::function<void(const QString& path, CustomCats::Progress progress, CustomCats::Done done)> addCustomCatFile;

Q_SIGNALS:
    void catNameChanged();
    void nameFollowsLookChanged();
    void sizeChanged();
    void activityLevelChanged();
    void appearStyleChanged();
    void dockPerchingEnabledChanged();
    void catShadowChanged();
    void saveEnergyOnLowBatteryChanged();
    void napWhenAwayChanged();
    void calmWhenBusyChanged();
    void showFeelingsChanged();
    void outOfTheWayChanged();
    void puffSoundChanged();
    void catsChanged();
    void selectedCatIDChanged();
    void downloadableChanged();
    void updatableChanged();
    void downloadStatesChanged();
    // The online flag or the looks needing a fresh download changed: badges draw again.
    void badgesChanged();
    // A picture for `id` arrived; ask again.
    void previewsChanged(const QString& id);
    void addingCatProgressChanged();
    void customCatMessageChanged();
    // The custom cats store changed.
    void customCatsChanged();

private:
    using Batch = MirrorBatch<CatSettingsViewModel>;

    void packsArrived(const std::vector<CatPack>& packs);
    void refreshSelectedCat();
    void statesArrived(const std::map<QString, LookDownloadState>& states);
    void updateDownloadable();
    // The chosen look's name when the name follows looks and it differs from the shown one.
    std::optional<QString> lookNameToApply() const;
    void write(const std::function<void(AppPreferences&)>& change);

    std::optional<CatPack> packFor(const QString& id) const;
    std::set<QString> customIDs() const;
    void dropChangedPictures(const std::vector<CatPack>& packs);
    void warmPreviews();
    // Decodes `bytes()` off the main thread into the cache under `key`.
    void queueDecode(const QString& key, const QString& id, const QString& identity,
                     std::function<std::optional<QByteArray>()> bytes);
    void decoded(const QString& key, const QString& id, const QString& identity, std::optional<QImage> image);
    void fetchRemotePreview(const CatCatalog::Look& look);
    void remotePreviewArrived(const CatCatalog::Look& look, std::optional<QImage> image);
    void setAddingCatProgress(std::optional<double> progress);
    void setCustomCatMessage(std::optional<QString> message);

    SettingsStore& store_;
    QPointer<CatPackCatalog> catalog_;
    QPointer<AccessibilityProbe> accessibility_;
    const SystemSettings* systemSettings_;
    CatLookServices* lookServices_;

    QString catName_;
    bool nameFollowsLook_ = false;
    double size_ = 140;
    ActivityLevel activityLevel_ = ActivityLevel::normal;
    AppearStyle appearStyle_ = AppearStyle::jump;
    bool dockPerchingEnabled_ = true;
    bool catShadow_ = true;
    bool saveEnergyOnLowBattery_ = true;
    bool napWhenAway_ = true;
    bool calmWhenBusy_ = false;
    bool showFeelings_ = true;
    OutOfTheWaySettings outOfTheWay_;
    bool puffSound_ = true;
    CatEntries cats_;
    OptionalCatID selectedCatID_;
    // A look chosen while it still had to be downloaded; chosen once it is among the looks.
    std::optional<QString> pendingSelection_;
    std::vector<CatCatalog::Look> downloadable_;
    std::vector<CatCatalog::Look> updatable_;
    std::map<QString, LookDownloadState> downloadStates_;

    // Pictures: by look id, "custom-file:<preview file>", or "<id>#<clip>#<position>".
    std::map<QString, QImage> previews_;
    std::map<QString, QString> previewIdentities_;  // the pack identity an id's pictures came from
    std::set<QString> pendingPictures_;             // keys being decoded or fetched
    std::set<QString> failedPictures_;              // keys whose decode failed, until the next look list
    std::set<QString> failedPreviews_;              // catalogue looks whose remote preview failed
    std::map<QString, QPointer<QObject>> fetches_;  // remote previews in flight, by look id

    std::optional<double> addingCatProgress_;
    std::optional<QString> customCatMessage_;
    int messageToken_ = 0;

    int applying_ = 0;
    std::unique_ptr<SettingsObservation> observation_;
    // Last, so that it goes first: a decode in progress finishes before the cache does.
    std::unique_ptr<SerialQueue> pictureQueue_;
};

}  // namespace whiskerly
