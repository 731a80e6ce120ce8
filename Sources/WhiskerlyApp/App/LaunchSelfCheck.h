#pragma once

#include "App/SelfCheckOutcome.h"
#include "App/UserNotice.h"
#include "CatLooks/InstalledLooksIndex.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace whiskerly {

class CatFrameReader;
class CatLookServices;
class SerialQueue;

// Checks at every launch, without bothering the user, that the cat can appear as it was left:
// the stored settings, the chosen downloaded look, the built-in look and the windows' page art.
// Repairs what it can (a broken downloaded look is removed and fetched again), records every
// outcome and picks the one notice to give. Main thread only; the look's verification and the
// art's decoding run on "Whiskerly.selfcheck", and their answers come back queued. Work still
// out when this object goes is dropped.
class LaunchSelfCheck final : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t maximumOutcomes = 50;
    // How long the launch and the wake re-check wait for a verification before going on.
    static constexpr int verificationBudgetMs = 200;

    // The installed-look check of the pack at `path` against its record; the problem's text on
    // failure. Runs on the queue.
    using Verify = std::function<std::expected<void, QString>(const InstalledLook& record, const QString& path)>;
    // Decodes one art file, keeping nothing; a null image when it does not load. Runs on the queue.
    using ReadArt = std::function<QImage(const QString& path)>;

    struct Environment {
        // The look services' installed-look check when unset.
        Verify verify;
        // The art kit's reader when unset.
        ReadArt readArt;
    };

    explicit LaunchSelfCheck(Environment environment = {}, QObject* parent = nullptr);
    ~LaunchSelfCheck() override;

    // Oldest first, the newest `maximumOutcomes`.
    const std::vector<SelfCheckOutcome>& outcomes() const { return outcomes_; }
    const std::set<UserNotice::Topic>& shownTopics() const { return shownTopics_; }
    // The downloaded look being verified; while it is the chosen one the built-in look stands in.
    const std::optional<QString>& checkingLookID() const { return checkingLookID_; }
    // True when every recorded outcome passed, and when none is recorded.
    bool allPassed() const;

    void checkSettings(bool recoveredFromCorruption);
    void checkBundledLook(bool found);
    void checkPageArt(const QStringList& missing);
    // Decodes each self-checked still's dark "@2x" file, from the first of `folders` that has a
    // readable one, on the queue; `done` gets the names that did not load, in order.
    void findMissingPageArt(const QStringList& folders, std::function<void(const QStringList& missing)> done);

    // Verifies the chosen look when it is a downloaded one. `then` runs exactly once: when the
    // verification ends or when `budgetMs` has passed, whichever is first; `checked` after a
    // verification has ended and its outcome is recorded (not for a look that needs none);
    // `done` last. Anything not a downloaded look passes at once.
    void checkChosenLook(const QString& id, CatLookServices* services, int budgetMs, std::function<void()> then,
                         std::function<void()> checked, std::function<void()> done = {});
    // Removes a broken downloaded look and, with a downloader, starts its fresh download when
    // the downloadable catalog lists it; records the repair.
    void repairChosenLook(const QString& id, const QString& problem, CatLookServices* services);
    void record(SelfCheckOutcome outcome);
    // The notice to give now, if any; each matter is considered once per launch. A chosen
    // look's notice is given only while the look is still missing and the downloadable catalog
    // lists it.
    std::optional<UserNotice> takeNotice(CatLookServices* services, const std::function<bool(const QString&)>& lookIsInstalled);
    // "all passed (3 checks)", or each failure as "<what>: <reason>" joined by "; ".
    QString diagnosticsLine() const;

private:
    SerialQueue& queue();

    Environment environment_;
    std::vector<SelfCheckOutcome> outcomes_;
    std::set<UserNotice::Topic> shownTopics_;
    std::optional<QString> checkingLookID_;
    // The reader goes after the queue, whose job in progress may still use it.
    std::unique_ptr<CatFrameReader> reader_;
    std::unique_ptr<SerialQueue> queue_;
};

}  // namespace whiskerly
