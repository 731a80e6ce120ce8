/*
 * Decides when to check for a new version and what to tell the user. Timer and user requests both
 * go through runCheck, which lets one download run at a time, and end in checkFinished, which
 * records the time, plans the next check and then reports. Failures and "up to date" are shown
 * only to a user who asked, while a newer version is always offered. Without a usable key no
 * checker is created, and the methods that need one return early.
 */
#include "App/UpdateController.h"

#include "App/UpdateChecker.h"
#include "App/UpdateSchedule.h"
#include "Platform/BuildConfiguration.h"
#include "Platform/Clock.h"
#include "Platform/Crypto.h"
#include "Platform/Log.h"
#include "Platform/UserDefaults.h"
#include "Theme/ThemedDialogWindow.h"

#include <QPointer>

#include <cmath>

namespace whiskerly {

namespace {

constexpr qsizetype ed25519PublicKeyBytes = 32;

// Gives the decoded key only for an enabled configuration. Text that is not Base64, or that
// decodes to any other length than 32 bytes, counts as no key, which leaves the updater off.
std::optional<QByteArray> updatePublicKey(const UpdateConfiguration& configuration) {
    if (!configuration.isEnabled()) return std::nullopt;
    const auto key = Crypto::base64Decode(configuration.publicKey->toUtf8());
    if (!key || key->size() != ed25519PublicKeyBytes) return std::nullopt;
    return key;
}

ThemedDialog gotIt(QString title, QString message) {
    return ThemedDialog{QStringLiteral("popover-cat"), std::move(title), std::move(message), {},
                        {ThemedDialog::Action(QStringLiteral("Got It"), ThemedDialog::Role::primary)}};
}

}  // namespace

UpdateController::UpdateController(UpdateConfiguration configuration, Environment environment, QObject* parent)
    : QObject(parent), configuration_(std::move(configuration)), environment_(std::move(environment)) {
    const auto key = updatePublicKey(configuration_);
    if (!key) {
        // An enabled configuration that reaches this point has an unusable key, a build mistake
        // worth a critical entry; having no feed at all is a normal state.
        if (configuration_.isEnabled())
            qCCritical(Log::updates) << "Updater disabled (the public key is not 32 bytes of Base64)";
        else
            qCInfo(Log::updates) << "Updater disabled (no feed configured)";
        return;
    }
    // The checker has both a unique_ptr and a QObject parent. The member is destroyed before the
    // QObject base deletes its children, and the checker leaves the parent's list as it goes, so
    // it is deleted once.
    checker_ = std::make_unique<UpdateChecker>(configuration_, *key, environment_.transferTimeoutMs, this);
    // Must start before scheduleAutomaticCheck below, which measures the launch delay from it.
    launched_.start();
    connect(&checker_->automaticTimer(), &QTimer::timeout, this, [this] { runCheck(CheckKind::automatic); });
    qCInfo(Log::updates) << "Updater enabled";
    // The first value is published on the next turn, as observers of the updater expect it.
    QPointer<UpdateController> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self && self->checker_) self->setCanCheck(!self->checker_->isChecking());
    }, Qt::QueuedConnection);
    scheduleAutomaticCheck();
}

// Defined here because the header only forward-declares UpdateChecker, and the unique_ptr needs
// the complete type to delete it.
UpdateController::~UpdateController() = default;

void UpdateController::checkForUpdates() {
    if (!checker_) {
        showDialog(ThemedDialog{QStringLiteral("popover-cat"), QStringLiteral("Updates aren't on yet"),
                                QStringLiteral("This copy checks for updates once Mewtide is released."), {},
                                {ThemedDialog::Action(QStringLiteral("Got It"), ThemedDialog::Role::primary)}});
        return;
    }
    qCInfo(Log::updates) << "Update check requested";
    runCheck(CheckKind::requested);
}

void UpdateController::runCheck(CheckKind kind) {
    if (!checker_) return;
    if (checker_->isChecking()) {
        // The running check answers the user too.
        if (kind == CheckKind::requested) requestedWhileChecking_ = true;
        return;
    }
    requestedWhileChecking_ = kind == CheckKind::requested;
    // The timer is started again by checkFinished once the result is in.
    checker_->automaticTimer().stop();
    QPointer<UpdateController> self(this);
    checker_->check([self](const UpdateChecker::Result& result) {
        if (self) self->checkFinished(result);
    });
    setCanCheck(false);
}

void UpdateController::checkFinished(const UpdateChecker::Result& result) {
    // Read and reset before signals and dialogs run, since either may lead to a new check that
    // sets the flag again.
    const bool requested = requestedWhileChecking_;
    requestedWhileChecking_ = false;
    // A failed check leaves nothing stored; it waits a day in memory, so a broken feed is not
    // asked again at once.
    const Date now = environment_.clock ? environment_.clock->now() : SystemClock().now();
    lastAttempt_ = now;
    // Any verified feed counts as a successful check, even one that offers nothing newer.
    if (result && environment_.defaults) environment_.defaults->set(lastCheckKey, now.secondsSinceReferenceDate);
    setCanCheck(true);
    // Has to follow the update of lastAttempt_, or the next delay would be worked out from the
    // previous check.
    scheduleAutomaticCheck();

    const QString current = BuildConfiguration::version();
    if (!result) {
        qCWarning(Log::updates).noquote() << "Update check failed:" << result.error();
        if (requested) showDialog(gotIt(QStringLiteral("Couldn't check for updates"), result.error()));
        return;
    }
    if (!result->isNewerThan(current)) {
        qCInfo(Log::updates).noquote() << "Up to date: the feed offers" << result->version << "and this is" << current;
        if (requested)
            showDialog(gotIt(QStringLiteral("You're up to date"),
                             QStringLiteral("Mewtide %1 is the newest version.").arg(current)));
        return;
    }
    qCInfo(Log::updates).noquote() << "Update available:" << result->version;
    // The page and opener are copied into the button's action, because the result is only borrowed
    // for this call and the dialog can outlive it.
    const QUrl page = result->page;
    const AppDialogs::UrlOpener open = environment_.openPage ? environment_.openPage : AppDialogs::systemOpener();
    showDialog(ThemedDialog{
        QStringLiteral("popover-cat"), QStringLiteral("Mewtide %1 is available").arg(result->version),
        QStringLiteral("This copy is version %1. The download page has the new one.").arg(current), {},
        {ThemedDialog::Action(QStringLiteral("Not Now"), ThemedDialog::Role::cancel),
         ThemedDialog::Action(QStringLiteral("Open Download Page"), ThemedDialog::Role::primary, [open, page] {
             if (!open(page)) qCWarning(Log::updates) << "The download page could not be opened";
         })}});
}

bool UpdateController::automaticallyChecksForUpdates() const {
    if (!checker_) return false;
    // With no stored choice the switch is on; only an explicitly stored false turns it off.
    if (!environment_.defaults || !environment_.defaults->contains(automaticChecksKey)) return true;
    return environment_.defaults->boolean(automaticChecksKey);
}

void UpdateController::setAutomaticallyChecksForUpdates(bool on) {
    // Comparing with the effective value means that switching on what is already on by default
    // stores nothing and emits nothing.
    if (!checker_ || on == automaticallyChecksForUpdates()) return;
    if (environment_.defaults) environment_.defaults->set(automaticChecksKey, on);
    // Stops the timer when switched off and plans a check when switched on; a download already
    // running is left to finish.
    scheduleAutomaticCheck();
    // Reads the value back, so without a defaults store observers are told that it is still on.
    emit automaticallyChecksForUpdatesChanged(automaticallyChecksForUpdates());
}

QString UpdateController::diagnosticsValue() const {
    // Checks isEnabled() before dereferencing the feed address, and reports only its host, not the
    // full address.
    if (!configuration_.isEnabled() || configuration_.feedURL->host().isEmpty()) return QStringLiteral("off");
    return QStringLiteral("on (host %1, automatic checks %2)")
        .arg(configuration_.feedURL->host(),
             automaticallyChecksForUpdates() ? QStringLiteral("on") : QStringLiteral("off"));
}

void UpdateController::setCanCheck(bool canCheck) {
    if (canCheck_ == canCheck) return;
    canCheck_ = canCheck;
    emit canCheckForUpdatesChanged(canCheck_);
}

void UpdateController::scheduleAutomaticCheck() {
    // Replaces any planned check with one computed from the current state, so it can be called
    // after every change. It leaves the timer stopped while the switch is off or a download runs;
    // in the latter case checkFinished calls it again.
    if (!checker_) return;
    QTimer& timer = checker_->automaticTimer();
    timer.stop();
    if (!automaticallyChecksForUpdates() || checker_->isChecking()) return;
    const Date now = environment_.clock ? environment_.clock->now() : SystemClock().now();
    std::optional<Date> last;
    if (environment_.defaults) {
        // A stored value that is missing, infinite or not a number is treated as no earlier check.
        if (const auto seconds = environment_.defaults->number(lastCheckKey); seconds && std::isfinite(*seconds))
            last = Date(*seconds);
    }
    // A stored time in the future counts as due, so only a sound one competes with this launch's attempt.
    if (last && *last > now) last.reset();
    // The later time wins: with a stored success at 900 and a failed attempt at 950, the wait
    // counts from 950, so a failure also postpones the next try.
    if (lastAttempt_ && (!last || *lastAttempt_ > *last)) last = lastAttempt_;
    // What is left of the launch delay, in seconds: with 60,000 ms configured and 45,000 ms
    // elapsed it is 15, and after the delay has passed it stays 0.
    const double settling = std::max(0.0, (environment_.launchDelayMs - launched_.elapsed()) / 1000.0);
    const double delay = UpdateSchedule::delayUntilNextCheck(last, now, settling);
    // QTimer takes an int of milliseconds, so longer delays are capped at about 24.8 days instead
    // of overflowing.
    timer.start(int(std::min(delay * 1000.0, double(std::numeric_limits<int>::max()))));
}

void UpdateController::showDialog(ThemedDialog dialog) const {
    if (environment_.showDialog) environment_.showDialog(std::move(dialog));
    else ThemedDialogWindow::show(std::move(dialog));
}

}  // namespace whiskerly
