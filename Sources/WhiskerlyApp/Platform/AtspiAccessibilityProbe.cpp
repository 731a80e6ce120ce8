/*
 * Asks other programs over AT-SPI, with asynchronous D-Bus calls, where the caret and the controls
 * are. start reads and watches the bus status; setTrusted then opens the accessibility bus and
 * listens for focus events, which keep focused_ current. readFocused goes from that element
 * through pidOf, readCaret and readFrame, while controlsAt finds the program, then its active
 * window, then samples the points one after another. Each kind of request has a generation
 * counter: a newer request or stop raises it, and replies to older ones end there without calling
 * `done`.
 */
#include "Platform/AtspiAccessibilityProbe.h"

#include "Platform/DBusCall.h"
#include "Platform/DBusNameOwner.h"
#include "Platform/Log.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QUuid>
#include <algorithm>

namespace whiskerly {

namespace {

const QString atspiBusPath = QStringLiteral("/org/a11y/bus");
const QString atspiBusInterface = QStringLiteral("org.a11y.Bus");
const QString atspiStatusInterface = QStringLiteral("org.a11y.Status");
const QString atspiPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString atspiRegistryName = QStringLiteral("org.a11y.atspi.Registry");
const QString atspiRegistryPath = QStringLiteral("/org/a11y/atspi/registry");
const QString atspiRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString atspiNullPath = QStringLiteral("/org/a11y/atspi/null");
const QString atspiAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString atspiComponent = QStringLiteral("org.a11y.atspi.Component");
const QString atspiText = QStringLiteral("org.a11y.atspi.Text");
const QString atspiFocusEvent = QStringLiteral("object:state-changed:focused");
constexpr uint atspiScreenCoordinates = 0;
// Tested against the first of the 32-bit words in a GetState reply.
constexpr uint atspiStateActiveBit = 1u << 1;
// Keeps descend finite when elements lead back to each other. Depths run from 0 to 12, so one
// point costs at most 13 GetAccessibleAtPoint calls.
constexpr int atspiMaxDepth = 12;

// Errors, timeouts included, fail on the type. The exact signature is what makes reading the
// arguments by position valid afterwards.
bool atspiIsReply(const QDBusMessage& reply, const char* signature) {
    return reply.type() == QDBusMessage::ReplyMessage && reply.signature() == QLatin1String(signature);
}

// The value of a Properties.Get reply, or an invalid variant.
QVariant atspiProperty(const QDBusMessage& reply) {
    if (!atspiIsReply(reply, "v")) return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().at(0)).variant();
}

// A rectangle with a real size; AT-SPI answers zeros or -1 when it has none.
std::optional<QRectF> atspiRect(int x, int y, int w, int h, bool zeroWidthAllowed) {
    // A caret may have no width but needs a height: 0 by 16 passes for a caret and fails for a
    // frame.
    if (h <= 0 || w < 0 || (w == 0 && !zeroWidthAllowed)) return std::nullopt;
    return QRectF(x, y, w, h);
}

std::optional<QRectF> atspiExtents(const QDBusMessage& reply) {
    if (!atspiIsReply(reply, "(iiii)")) return std::nullopt;
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(reply.arguments().at(0));
    int x = 0, y = 0, w = 0, h = 0;
    // The four numbers arrive as one structure, which has to be opened before they can be read.
    argument.beginStructure();
    argument >> x >> y >> w >> h;
    argument.endStructure();
    return atspiRect(x, y, w, h, false);
}

struct AtspiReference {
    QString service;
    QString path;
};

// A well-formed reply may still name an empty service or the null path; descend checks for both.
std::optional<AtspiReference> atspiReference(const QDBusMessage& reply) {
    if (!atspiIsReply(reply, "(so)")) return std::nullopt;
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(reply.arguments().at(0));
    QString service;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> service >> path;
    argument.endStructure();
    return AtspiReference{service, path.path()};
}

std::vector<AtspiReference> atspiReferences(const QDBusMessage& reply) {
    std::vector<AtspiReference> result;
    if (!atspiIsReply(reply, "a(so)")) return result;
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(reply.arguments().at(0));
    argument.beginArray();
    // Bounds the work that follows, as an entry can cost a call of its own. Entries past 512 are
    // left out.
    while (!argument.atEnd() && result.size() < 512) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        result.push_back({service, path.path()});
    }
    argument.endArray();
    return result;
}

}  // namespace

// The state of one controlsAt request. The callbacks share it by pointer, so it lives until the
// last of them is gone. `next` is the point being sampled, `app` the program's bus name, and
// `done` is emptied once it has been called.
struct AtspiAccessibilityProbe::ControlsVisit {
    int generation = 0;
    std::vector<QPointF> points;
    std::size_t next = 0;
    qint64 pid = 0;
    QString app;
    Element frame;
    std::vector<QRectF> found;
    std::function<void(std::vector<QRectF>)> done;
    QElapsedTimer clock;
};

// A negative `ownPid` stands for this process's real id; another value makes the probe treat that
// process as its own.
AtspiAccessibilityProbe::AtspiAccessibilityProbe(QDBusConnection sessionBus, int callTimeoutMs, int budgetMs,
                                                 qint64 ownPid, QObject* parent)
    : AccessibilityProbe(parent),
      session_(std::move(sessionBus)),
      callTimeoutMs_(callTimeoutMs),
      budgetMs_(budgetMs),
      ownPid_(ownPid >= 0 ? ownPid : QCoreApplication::applicationPid()) {}

AtspiAccessibilityProbe::~AtspiAccessibilityProbe() {
    // Before the bus is closed, because stop still sends the deregistration over it.
    stop();
    if (a11yConnected_) QDBusConnection::disconnectFromBus(a11yConnectionName_);
}

void AtspiAccessibilityProbe::start() {
    if (started_) return;
    started_ = true;
    if (!busOwner_) busOwner_ = new DBusNameOwner(session_, a11yBusName, this);
    // Subscribed before the status is asked for, so a change in between is not missed. No sender
    // is named, so statusChanged has to check who sent the signal.
    session_.connect(QString(), atspiBusPath, atspiPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                     SLOT(statusChanged(QDBusMessage)));
    QDBusMessage ask = QDBusMessage::createMethodCall(a11yBusName, atspiBusPath, atspiPropertiesInterface,
                                                      QStringLiteral("Get"));
    ask << atspiStatusInterface << QStringLiteral("IsEnabled");
    DBusCall::whenFinished(session_.asyncCall(ask, 2000), this, [this](const QDBusPendingCall& call) {
        // The reply may arrive after stop.
        if (!started_) return;
        const QVariant enabled = atspiProperty(call.reply());
        if (enabled.typeId() != QMetaType::Bool) {
            qCInfo(Log::outOfTheWay) << "Accessibility: no accessibility bus status; off";
            return;
        }
        // Tells busOwner_ who answers for the bus name, which statusChanged compares senders with.
        busOwner_->learnFromReply(call.reply().service());
        setTrusted(enabled.toBool());
    });
}

void AtspiAccessibilityProbe::stop() {
    if (!started_) return;
    started_ = false;
    session_.disconnect(QString(), atspiBusPath, atspiPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                        SLOT(statusChanged(QDBusMessage)));
    listenForFocus(false);
    // Requests still under way end at their next reply, and their `done` never runs. The
    // connection and trusted_ stay for a later start.
    ++focusGeneration_;
    ++controlsGeneration_;
}

void AtspiAccessibilityProbe::statusChanged(const QDBusMessage& message) {
    // The signature makes the two arguments read below certain to exist.
    if (message.signature() != QLatin1String("sa{sv}as") || !busOwner_->isOwner(message.service())) return;
    const QVariantList args = message.arguments();
    if (args.at(0).toString() != atspiStatusInterface) return;
    const auto changed = qdbus_cast<QVariantMap>(args.at(1));
    const auto enabled = changed.find(QStringLiteral("IsEnabled"));
    // A change that does not carry IsEnabled as a bool leaves the state as it was.
    if (enabled == changed.end() || enabled->typeId() != QMetaType::Bool) return;
    setTrusted(enabled->toBool());
}

void AtspiAccessibilityProbe::setTrusted(bool trusted) {
    // Only asks for the address, so the first time a11yConnected_ is still false on the next line
    // and listening begins in the reply. Requests made until then get an empty answer.
    if (trusted) connectA11yBus();
    // Stands before the early return so that a start after stop listens again, although trusted_
    // has not changed.
    listenForFocus(trusted && a11yConnected_);
    if (trusted == trusted_) return;
    trusted_ = trusted;
    // With no more focus events the remembered element would go stale.
    if (!trusted_) focused_.reset();
    // Last, so a receiver that asks at once meets the new state.
    Q_EMIT trustChanged(trusted_);
}

void AtspiAccessibilityProbe::connectA11yBus() {
    // connecting_ keeps a second status change from asking again while the first address is still
    // on its way.
    if (a11yConnected_ || connecting_) return;
    connecting_ = true;
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(a11yBusName, atspiBusPath, atspiBusInterface, QStringLiteral("GetAddress"));
    DBusCall::whenFinished(session_.asyncCall(ask, 2000), this, [this](const QDBusPendingCall& call) {
        connecting_ = false;
        if (!started_ || !atspiIsReply(call.reply(), "s")) return;
        const QString address = call.reply().arguments().at(0).toString();
        // Qt finds connections by name, so a name of its own keeps one probe from sharing, or
        // closing, another's connection.
        a11yConnectionName_ = QStringLiteral("whiskerly-a11y-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        a11y_ = QDBusConnection::connectToBus(address, a11yConnectionName_);
        if (!a11y_.isConnected()) {
            qCInfo(Log::outOfTheWay) << "Accessibility: the accessibility bus does not answer";
            // The failed connection is taken off Qt's list. a11yConnected_ stays false, so the
            // next setTrusted(true) tries again.
            QDBusConnection::disconnectFromBus(a11yConnectionName_);
            return;
        }
        a11yConnected_ = true;
        // Uses trusted_ as it is now, as the status may have gone off while the address was
        // awaited.
        listenForFocus(trusted_);
    });
}

void AtspiAccessibilityProbe::listenForFocus(bool on) {
    // Returning when nothing changes keeps registrations and deregistrations in pairs.
    if (on == listening_ || !a11yConnected_) return;
    listening_ = on;
    // Only focus changes are matched, so that other state changes never wake us.
    const QStringList focusOnly{QStringLiteral("focused")};
    if (on)
        a11y_.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                      QStringLiteral("StateChanged"), focusOnly, QString(), this, SLOT(focusChanged(QDBusMessage)));
    else
        a11y_.disconnect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                         QStringLiteral("StateChanged"), focusOnly, QString(), this, SLOT(focusChanged(QDBusMessage)));
    // Programs send focus events only while someone has asked the registry for them.
    QDBusMessage registration = QDBusMessage::createMethodCall(
        atspiRegistryName, atspiRegistryPath, atspiRegistryName,
        on ? QStringLiteral("RegisterEvent") : QStringLiteral("DeregisterEvent"));
    registration << atspiFocusEvent;
    // The reply is not waited for; a registration that fails shows only in focus events that do
    // not come.
    a11y_.asyncCall(registration, 2000);
}

void AtspiAccessibilityProbe::focusChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    // Any program can send this signal, so the count and types are checked before use.
    if (args.size() < 3 || args.at(0).typeId() != QMetaType::QString || args.at(1).typeId() != QMetaType::Int) return;
    if (args.at(0).toString() != QLatin1String("focused")) return;
    const Element element{message.service(), message.path()};
    // A loss counts only for the element held. When focus moves from A to B and B's gain arrives
    // first, A's late loss must not clear B.
    if (args.at(1).toInt() == 1)
        focused_ = element;
    else if (focused_ == element)
        focused_.reset();
}

// Sends one call on the accessibility bus with the probe's timeout. Errors are not filtered:
// `done` gets the raw reply and has to check it.
void AtspiAccessibilityProbe::call(const Element& element, const QString& interface, const QString& method,
                                   const QVariantList& args, std::function<void(const QDBusMessage&)> done) {
    QDBusMessage message = QDBusMessage::createMethodCall(element.service, element.path, interface, method);
    message.setArguments(args);
    DBusCall::whenFinished(a11y_.asyncCall(message, callTimeoutMs_), this,
                           [done = std::move(done)](const QDBusPendingCall& pending) { done(pending.reply()); });
}

// Asks the bus itself, not the program, so a program that hangs does not hold up the answer. None
// means the bus gave no id.
void AtspiAccessibilityProbe::pidOf(const QString& service, std::function<void(std::optional<qint64>)> done) {
    call({QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus")},
         QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"), {service},
         [done = std::move(done)](const QDBusMessage& reply) {
             if (!atspiIsReply(reply, "u")) return done(std::nullopt);
             done(qint64(reply.arguments().at(0).toUInt()));
         });
}

void AtspiAccessibilityProbe::readFocused(std::function<void(FocusedText)> done) {
    // Raised before the early return, so an unfinished older read is dropped even when this one
    // answers at once with nothing.
    const int generation = ++focusGeneration_;
    if (!trusted_ || !a11yConnected_ || !focused_) return done({});
    // A copy, since focusChanged may replace focused_ while the replies are awaited.
    const Element element = *focused_;
    pidOf(element.service, [this, generation, element, done](std::optional<qint64> pid) {
        if (generation != focusGeneration_) return;
        // The cat's own panels and windows never count.
        if (pid && *pid == ownPid_) return done({});
        readCaret(generation, element, std::make_shared<FocusedText>(), done);
    });
}

// Asks for the caret's offset, the text's length and one character's box in turn. A step that
// fails leaves the caret out or goes on without its value, and the chain still reaches readFrame,
// so `done` gets its answer.
void AtspiAccessibilityProbe::readCaret(int generation, Element element, std::shared_ptr<FocusedText> result,
                                        std::function<void(FocusedText)> done) {
    const QVariantList textProperty{atspiText, QStringLiteral("CaretOffset")};
    call(element, atspiPropertiesInterface, QStringLiteral("Get"), textProperty,
         [=, this](const QDBusMessage& offsetReply) {
             if (generation != focusGeneration_) return;
             const QVariant offset = atspiProperty(offsetReply);
             // No text interface, or no caret in it: the frame alone can still be had.
             if (offset.typeId() != QMetaType::Int || offset.toInt() < 0)
                 return readFrame(generation, element, result, done);
             const int caret = offset.toInt();
             call(element, atspiPropertiesInterface, QStringLiteral("Get"),
                  {atspiText, QStringLiteral("CharacterCount")}, [=, this](const QDBusMessage& countReply) {
                      if (generation != focusGeneration_) return;
                      const QVariant count = atspiProperty(countReply);
                      // After the last character the caret stands at that character's right edge.
                      const bool atEnd = count.typeId() == QMetaType::Int && caret >= count.toInt() && caret > 0;
                      // With 5 characters and the caret at 5, character 4 is asked for; a box at x
                      // 100 with width 8 puts the caret at 108. In an empty text the caret is 0,
                      // so atEnd is false and character 0 is asked for.
                      call(element, atspiText, QStringLiteral("GetCharacterExtents"),
                           {atEnd ? caret - 1 : caret, atspiScreenCoordinates}, [=, this](const QDBusMessage& reply) {
                               if (generation != focusGeneration_) return;
                               // Four separate numbers here, unlike GetExtents, which answers with
                               // one structure.
                               if (atspiIsReply(reply, "iiii")) {
                                   const QVariantList box = reply.arguments();
                                   const int x = box.at(0).toInt(), y = box.at(1).toInt();
                                   const int w = box.at(2).toInt(), h = box.at(3).toInt();
                                   // The width is tested here because atspiRect is handed 0 in its
                                   // place; a negative one would move the caret to the left.
                                   result->caret = atEnd ? (w >= 0 ? atspiRect(x + w, y, 0, h, true) : std::nullopt)
                                                         : atspiRect(x, y, w, h, true);
                               }
                               readFrame(generation, element, result, done);
                           });
                  });
         });
}

// The last step of a read. `done` runs even when neither caret nor frame was found.
void AtspiAccessibilityProbe::readFrame(int generation, Element element, std::shared_ptr<FocusedText> result,
                                        std::function<void(FocusedText)> done) {
    call(element, atspiComponent, QStringLiteral("GetExtents"), {atspiScreenCoordinates},
         [=, this](const QDBusMessage& reply) {
             if (generation != focusGeneration_) return;
             result->frame = atspiExtents(reply);
             done(*result);
         });
}

void AtspiAccessibilityProbe::controlsAt(std::vector<QPointF> points, qint64 frontmostPid,
                                         std::function<void(std::vector<QRectF>)> done) {
    // Separate from the focus counter, so the two kinds of request do not cancel each other.
    const int generation = ++controlsGeneration_;
    if (!trusted_ || !a11yConnected_ || frontmostPid == ownPid_ || points.empty()) return done({});
    auto visit = std::make_shared<ControlsVisit>();
    visit->generation = generation;
    visit->points = std::move(points);
    visit->pid = frontmostPid;
    visit->done = std::move(done);
    // Finding the program and its window uses up the budget too, though it is first checked in
    // samplePoint.
    visit->clock.start();
    // The frontmost program among those the registry knows, by process id.
    call({atspiRegistryName, atspiRootPath}, atspiAccessible, QStringLiteral("GetChildren"), {},
         [this, visit](const QDBusMessage& reply) {
             if (visit->generation != controlsGeneration_) return;
             const auto apps = atspiReferences(reply);
             if (apps.empty()) return finishVisit(visit);
             // Replies come in any order, so each has its own slot, and the last one to arrive
             // does the choosing.
             auto pids = std::make_shared<std::vector<std::optional<qint64>>>(apps.size());
             auto waiting = std::make_shared<std::size_t>(apps.size());
             for (std::size_t i = 0; i < apps.size(); ++i) {
                 pidOf(apps[i].service, [this, visit, apps, pids, waiting, i](std::optional<qint64> pid) {
                     if (visit->generation != controlsGeneration_) return;
                     (*pids)[i] = pid;
                     if (--*waiting > 0) return;
                     // Goes by the registry's order, not by who answered first. A program whose id
                     // is unknown never matches, and without a match the visit ends with no
                     // controls.
                     for (std::size_t j = 0; j < apps.size(); ++j)
                         if ((*pids)[j] == visit->pid) {
                             visit->app = apps[j].service;
                             return findActiveFrame(visit);
                         }
                     finishVisit(visit);
                 });
             }
         });
}

// Picks the window to sample among the children of the program's root: the first whose state says
// active. Without one the visit ends empty.
void AtspiAccessibilityProbe::findActiveFrame(std::shared_ptr<ControlsVisit> visit) {
    call({visit->app, atspiRootPath}, atspiAccessible, QStringLiteral("GetChildren"), {},
         [this, visit](const QDBusMessage& reply) {
             if (visit->generation != controlsGeneration_) return;
             std::vector<AtspiReference> frames = atspiReferences(reply);
             // Children that live under another bus name are not this program's own.
             std::erase_if(frames, [&](const AtspiReference& f) { return f.service != visit->app; });
             if (frames.empty()) return finishVisit(visit);
             auto active = std::make_shared<std::vector<bool>>(frames.size(), false);
             auto waiting = std::make_shared<std::size_t>(frames.size());
             for (std::size_t i = 0; i < frames.size(); ++i) {
                 call({frames[i].service, frames[i].path}, atspiAccessible, QStringLiteral("GetState"), {},
                      [this, visit, frames, active, waiting, i](const QDBusMessage& state) {
                          if (visit->generation != controlsGeneration_) return;
                          // A state that cannot be read counts as inactive but is still counted
                          // off below, so one silent window does not stall the visit.
                          if (atspiIsReply(state, "au")) {
                              const QDBusArgument argument = qvariant_cast<QDBusArgument>(state.arguments().at(0));
                              QList<uint> words;
                              argument >> words;
                              (*active)[i] = !words.isEmpty() && (words.at(0) & atspiStateActiveBit);
                          }
                          if (--*waiting > 0) return;
                          const auto first = std::find(active->begin(), active->end(), true);
                          if (first == active->end()) return finishVisit(visit);
                          const auto& frame = frames[std::size_t(first - active->begin())];
                          visit->frame = {frame.service, frame.path};
                          samplePoint(visit);
                      });
             }
         });
}

void AtspiAccessibilityProbe::samplePoint(std::shared_ptr<ControlsVisit> visit) {
    // Running out of time is not a failure: the controls found so far are handed over.
    if (visit->next >= visit->points.size() || visit->clock.elapsed() >= budgetMs_) return finishVisit(visit);
    descend(visit, visit->frame, 0);
}

// Asks the element for what lies under the point and repeats with the answer until nothing deeper
// comes. Each step runs in the reply to the one before, so at most one call of the sampling is
// under way.
void AtspiAccessibilityProbe::descend(std::shared_ptr<ControlsVisit> visit, Element at, int depth) {
    if (visit->clock.elapsed() >= budgetMs_) return finishVisit(visit);
    // In range, because samplePoint has checked `next` and it moves only between points.
    const QPointF point = visit->points[visit->next];
    call(at, atspiComponent, QStringLiteral("GetAccessibleAtPoint"),
         {qRound(point.x()), qRound(point.y()), atspiScreenCoordinates}, [=, this](const QDBusMessage& reply) {
             if (visit->generation != controlsGeneration_) return;
             const auto child = atspiReference(reply);
             // The descent ends when the reply is unusable, names nothing, or names the element
             // that was asked.
             const bool deeper = child && !child->service.isEmpty() && child->path != atspiNullPath &&
                                 !(child->service == at.service && child->path == at.path);
             // At the depth limit the element reached is judged as if it were the deepest.
             if (deeper && depth < atspiMaxDepth) return descend(visit, {child->service, child->path}, depth + 1);
             // Every outcome for a point has to end here or in finishVisit, or the visit would
             // stop without calling `done`.
             const auto nextSample = [this, visit] {
                 ++visit->next;
                 samplePoint(visit);
             };
             // Only the frontmost program's own elements count, and never the frame itself.
             if (depth == 0 || at.service != visit->app) return nextSample();
             // The role is asked first, so only elements in controlRoles cost a second call for
             // their rectangle.
             call(at, atspiAccessible, QStringLiteral("GetRole"), {}, [=, this](const QDBusMessage& role) {
                 if (visit->generation != controlsGeneration_) return;
                 if (!atspiIsReply(role, "u") ||
                     std::find(controlRoles.begin(), controlRoles.end(), role.arguments().at(0).toUInt()) ==
                         controlRoles.end())
                     return nextSample();
                 call(at, atspiComponent, QStringLiteral("GetExtents"), {atspiScreenCoordinates},
                      [=, this](const QDBusMessage& extents) {
                          if (visit->generation != controlsGeneration_) return;
                          // Several points on one button give the same rectangle, which is kept
                          // once. Rectangles are compared, not elements, so two controls with
                          // equal ones count as one.
                          if (const auto rect = atspiExtents(extents))
                              if (std::find(visit->found.begin(), visit->found.end(), *rect) == visit->found.end())
                                  visit->found.push_back(*rect);
                          nextSample();
                      });
             });
         });
}

void AtspiAccessibilityProbe::finishVisit(std::shared_ptr<ControlsVisit> visit) {
    // An outdated visit stays silent, and an emptied `done` keeps a visit from answering twice.
    if (visit->generation != controlsGeneration_ || !visit->done) return;
    // Taken out before it is called, so the visit is already closed if the receiver starts a new
    // controlsAt from inside it.
    auto done = std::move(visit->done);
    visit->done = nullptr;
    done(std::move(visit->found));
}

}  // namespace whiskerly
