#pragma once

#include "CatPacks/CatPack.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace whiskerly {

class ResourceBundle;
class SerialQueue;

// The observable list of valid looks in display order: the built-in looks found under the
// roots, then the downloaded and custom looks whose id is new. Main thread only; folders
// are read and validated on a background queue and the result is published here.
class CatPackCatalog : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasScanned READ hasScanned NOTIFY hasScannedChanged)

public:
    struct Settings {
        QStringList roots;                                // folders whose sub-folders are looks
        std::function<void()> prepare;                    // run first in every scan, off the main thread
        std::function<std::vector<CatPack>()> installed;  // downloaded and custom looks to merge in
        std::function<std::set<QString>()> hiddenBuiltIn;  // built-in looks to leave out
    };
    // Runs one scan's background work somewhere off the main thread.
    using Dispatch = std::function<void(std::function<void()>)>;

    explicit CatPackCatalog(Settings settings, QObject* parent = nullptr);
    CatPackCatalog(Settings settings, Dispatch dispatch, QObject* parent = nullptr);
    ~CatPackCatalog() override;

    // The built-in look folders: for each resource root its "Resources/Cats" or else "Cats".
    static QStringList bundledRoots(const ResourceBundle& bundle);

    // Starts a scan and returns at once. When scans overlap only the latest one publishes,
    // so an older list never replaces a newer one.
    void scan();

    const std::vector<CatPack>& packs() const { return packs_; }
    bool hasScanned() const { return hasScanned_; }
    // The first published look with exactly this id.
    std::optional<CatPack> pack(const QString& id) const;

    // Reads and validates the looks under the roots, in display order (any thread).
    static std::vector<CatPack> readFolders(const QStringList& roots);

signals:
    void packsChanged();
    void hasScannedChanged();

private:
    void publish(quint64 generation, std::vector<CatPack> packs);

    Settings settings_;
    std::unique_ptr<SerialQueue> queue_;
    Dispatch dispatch_;
    std::vector<CatPack> packs_;
    bool hasScanned_ = false;
    quint64 latestScan_ = 0;
    std::shared_ptr<CatPackCatalog*> alive_;
};

}  // namespace whiskerly
