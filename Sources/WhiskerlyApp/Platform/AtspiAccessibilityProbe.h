#pragma once

#include "Platform/AccessibilityProbe.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QString>
#include <array>
#include <memory>

namespace whiskerly {

class DBusNameOwner;

// AT-SPI2: the accessibility bus found through org.a11y.Bus on the session bus; trusted while
// org.a11y.Status IsEnabled holds; the focused element followed from focus events, listened to
// only while trusted. Every call is asynchronous with a short time-out, and a check of the
// controls stops when its time budget is spent.
class AtspiAccessibilityProbe final : public AccessibilityProbe {
    Q_OBJECT
public:
    static inline const QString a11yBusName = QStringLiteral("org.a11y.Bus");
    static constexpr std::array<uint, 9> controlRoles{
        43,   // push button
        62,   // toggle button
        129,  // push button menu
        88,   // link
        79,   // entry
        40,   // password text
        61,   // text (editable text)
        7,    // check box
        11,   // combo box
    };

    // `ownPid` is this process, whose elements never count.
    AtspiAccessibilityProbe(QDBusConnection sessionBus, int callTimeoutMs = 100, int budgetMs = 200,
                            qint64 ownPid = -1, QObject* parent = nullptr);
    ~AtspiAccessibilityProbe() override;

    void start() override;
    void stop() override;
    bool isTrusted() const override { return trusted_; }
    void readFocused(std::function<void(FocusedText)> done) override;
    void controlsAt(std::vector<QPointF> points, qint64 frontmostPid,
                    std::function<void(std::vector<QRectF>)> done) override;

    // Whether the accessibility bus is connected (tests).
    // Whether focus events are listened to (tests).
    bool listensForFocus() const { return listening_; }

private Q_SLOTS:
    void statusChanged(const QDBusMessage& message);
    void focusChanged(const QDBusMessage& message);

private:
    struct Element {
        QString service;
        QString path;
        bool operator==(const Element&) const = default;
    };
    struct ControlsVisit;

    void setTrusted(bool trusted);
    void connectA11yBus();
    void listenForFocus(bool on);
    void call(const Element& element, const QString& interface, const QString& method, const QVariantList& args,
              std::function<void(const QDBusMessage&)> done);
    void pidOf(const QString& service, std::function<void(std::optional<qint64>)> done);
    void readCaret(int generation, Element element, std::shared_ptr<FocusedText> result,
                   std::function<void(FocusedText)> done);
    void readFrame(int generation, Element element, std::shared_ptr<FocusedText> result,
                   std::function<void(FocusedText)> done);
    void findActiveFrame(std::shared_ptr<ControlsVisit> visit);
    void samplePoint(std::shared_ptr<ControlsVisit> visit);
    void descend(std::shared_ptr<ControlsVisit> visit, Element at, int depth);
    void finishVisit(std::shared_ptr<ControlsVisit> visit);

    QDBusConnection session_;
    QDBusConnection a11y_{QStringLiteral("unset")};
    QString a11yConnectionName_;
    int callTimeoutMs_;
    int budgetMs_;
    qint64 ownPid_;
    DBusNameOwner* busOwner_ = nullptr;
    bool started_ = false;
    bool trusted_ = false;
    bool a11yConnected_ = false;
    bool connecting_ = false;
    bool listening_ = false;
    std::optional<Element> focused_;
    int focusGeneration_ = 0;
    int controlsGeneration_ = 0;
};

}  // namespace whiskerly
