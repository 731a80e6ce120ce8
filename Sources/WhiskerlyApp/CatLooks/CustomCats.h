#pragma once

#include "CatLooks/CatCatalog.h"
#include "CatLooks/CustomCatsIndex.h"
#include "CatLooks/FilePackSource.h"
#include "CatPacks/CatPack.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class CatFrameReader;
class Clock;
class SerialQueue;

enum class CustomCatAddError { damaged, wrongBuild, alreadyAdded, olderVersion, serverTrouble };
QString toString(CustomCatAddError error);

enum class CustomCatStatus { ready };

// The custom cats of one channel: their pack files, previews and "custom.json" in `root`, and
// one lazily opened source per pack file. State lives on the main thread; reading, checking and
// staging a file run on the "catlooks.custom" queue, and what they decided is decided again on
// the main thread before anything is stored.
class CustomCats final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QString root;
        // Both needed to list or add custom cats: the build's channel and its signing key.
        std::optional<CatCatalog::Channel> channel;
        std::optional<QByteArray> publicKey;
        const CatFrameReader* reader = nullptr;  // required; used off the main thread
        const Clock* clock = nullptr;            // required
    };

    using Progress = std::function<void(double fraction)>;
    using Done = std::function<void(const std::expected<QString, CustomCatAddError>& result)>;

    // Creates the folder, reads the index and deletes leftovers of interrupted adds.
    explicit CustomCats(Parts parts, QObject* parent = nullptr);
    ~CustomCats() override;

    const QString& root() const { return root_; }
    const CustomCatsIndex& index() const { return index_; }
    const std::map<QString, CustomCatStatus>& statuses() const { return statuses_; }
    bool supportsCustomCats() const { return parts_.channel && parts_.publicKey && parts_.reader && parts_.clock; }

    // Told after the set of custom cats may have changed.
    std::function<void()> onChange;

    // One pack per ready cat whose pack file exists; reads nothing else. Identity:
    // "custom:<pack file>". Empty in a build without a channel or key.
    std::vector<CatPack> packs();
    // Releases the opened files of every cat but `except`.
    void releaseAll(const std::optional<QString>& except);
    // Checks, stages and stores the file; `progress` (0.3, 0.65, 0.9) and `done` come on the
    // main thread. Nothing is stored or changed for a refused file. `done` is not called once
    // the store is gone.
    void add(const QString& path, Progress progress, Done done);
    // The record, its pack, preview and source; never fails, and always tells `onChange`.
    void remove(const QString& lookID);

    static QString packName(const CustomCatHeader& header);
    static QString previewName(const CustomCatHeader& header);

Q_SIGNALS:
    // The index or the statuses changed.
    void changed();

private:
    struct Staged;
    void decided(const std::shared_ptr<Staged>& staged, const Progress& progress, const Done& done);
    void store(const std::shared_ptr<Staged>& staged, const Progress& progress, const Done& done);
    bool writeIndex() const;
    void refreshStatuses(bool forced);

    Parts parts_;
    QString root_;
    CustomCatsIndex index_;
    std::map<QString, CustomCatStatus> statuses_;
    std::map<QString, std::shared_ptr<FilePackSource>> sources_;  // by pack file name
    std::unique_ptr<SerialQueue> queue_;
};

}  // namespace whiskerly
