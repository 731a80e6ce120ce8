/*
 * Drives the probe over a real private D-Bus daemon against fakes that live in the test process.
 * SetUp publishes three of them, each on its own connection: the status service that hands out the
 * bus address, the registry that lists programs, and one program with its windows. The probe finds
 * the program through the registry, walks down its tree by point and hears of focus through
 * signals. Tests swap single handlers or properties in the fake trees and then ask again. They
 * wait for ready() before sending focus signals or asking for controls, except where distrust is
 * the subject.
 */
#include "Platform/AtspiAccessibilityProbe.h"

#include "AppTestSupport.h"
#include "Platform/FakeAccessibilityServices.h"
#include "Platform/FakeSessionServices.h"
#include "Platform/PrivateBus.h"

#include <QCoreApplication>
#include <QRect>
#include <gtest/gtest.h>
#include <memory>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Used twice: the registry's object at this path lists programs, and the program's object at the
// same path lists its windows.
const QString atspiTestRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
// The program's answer for "no child at this point", which ends a walk down the tree.
const QString atspiTestNullPath = QStringLiteral("/org/a11y/atspi/null");

// One private bus is the session bus and, through GetAddress, the accessibility bus too. A fake
// program shows a window with a panel holding a button and a text field.
class AtspiAccessibilityProbeTest : public PrivateBusSuite<AtspiAccessibilityProbeTest> {
protected:
    // The types are registered before anything is published, because the fake replies carry them.
    // Each party gets a connection of its own, and so a unique bus name of its own, which is what
    // lets the probe tell the real sender of a signal from the impostor.
    void SetUp() override {
        ASSERT_TRUE(bus->isRunning());
        registerFakeAtspiTypes();
        services = bus->connect();
        registry = bus->connect();
        app = bus->connect();
        client = bus->connect();
        impostor = bus->connect();

        // The accessibility bus address handed out is the address of this same bus, so a single
        // daemon plays both parts.
        status.method(QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus.GetAddress"),
                      [](const QDBusMessage&) { return QVariantList{bus->address()}; });
        status.property(QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Status.IsEnabled"), true);
        ASSERT_TRUE(status.publish(services, {QStringLiteral("/org/a11y/bus")}));
        ASSERT_TRUE(services.registerService(QStringLiteral("org.a11y.Bus")));

        const auto empty = [](const QDBusMessage&) { return QVariantList{}; };
        registryTree.method(QStringLiteral("/org/a11y/atspi/registry"), QStringLiteral("org.a11y.atspi.Registry.RegisterEvent"), empty);
        registryTree.method(QStringLiteral("/org/a11y/atspi/registry"), QStringLiteral("org.a11y.atspi.Registry.DeregisterEvent"), empty);
        const QString appName = app.baseService();
        // The first entry names a program that is not on the bus. The probe has to get past it to
        // reach the real one behind it.
        registryTree.method(atspiTestRootPath, QStringLiteral("org.a11y.atspi.Accessible.GetChildren"), [appName](const QDBusMessage&) {
            return QVariantList{fakeAtspiRefs({{QStringLiteral(":1.9999"), QDBusObjectPath(atspiTestRootPath)},
                                               {appName, QDBusObjectPath(atspiTestRootPath)}})};
        });
        ASSERT_TRUE(registryTree.publish(registry, {QStringLiteral("/org/a11y/atspi/registry"), atspiTestRootPath}));
        ASSERT_TRUE(registry.registerService(QStringLiteral("org.a11y.atspi.Registry")));

        buildApp(appName);
        ASSERT_TRUE(appTree.publish(app, {atspiTestRootPath, QStringLiteral("/f1"), QStringLiteral("/f2"), QStringLiteral("/p"),
                                          QStringLiteral("/b"), QStringLiteral("/t")}));
    }

    // The probe goes first because it was built on the client connection. The connections are then
    // closed in the reverse of the order in which SetUp opened them.
    void TearDown() override {
        probe.reset();
        for (QDBusConnection* c : {&impostor, &client, &app, &registry, &services}) PrivateBus::close(*c);
    }

    void buildApp(const QString& appName) {
        // Builds a hit test: the first rectangle in the list that contains the point decides the
        // child, and a point outside them all gives the null path. The handlers outlive this
        // function, so they hold copies of the name and the list.
        const auto childAt = [appName](QList<std::pair<QRect, QString>> children) {
            return [appName, children](const QDBusMessage& m) -> std::optional<QVariantList> {
                const QPoint p(m.arguments().at(0).toInt(), m.arguments().at(1).toInt());
                for (const auto& [rect, path] : children)
                    if (rect.contains(p)) return QVariantList{fakeAtspiRef(appName, path)};
                return QVariantList{fakeAtspiRef(appName, atspiTestNullPath)};
            };
        };
        appTree.method(atspiTestRootPath, QStringLiteral("org.a11y.atspi.Accessible.GetChildren"), [appName](const QDBusMessage&) {
            return QVariantList{fakeAtspiRefs({{appName, QDBusObjectPath(QStringLiteral("/f1"))},
                                               {appName, QDBusObjectPath(QStringLiteral("/f2"))}})};
        });
        // The state is a set of bits spread over two 32-bit words. Bit 1 of the first word marks
        // the active window, so /f1 is inactive and /f2 is active.
        const auto state = [](uint bits) {
            return [bits](const QDBusMessage&) { return QVariantList{QVariant::fromValue(QList<uint>{bits, 0u})}; };
        };
        appTree.method(QStringLiteral("/f1"), QStringLiteral("org.a11y.atspi.Accessible.GetState"), state(0));
        appTree.method(QStringLiteral("/f2"), QStringLiteral("org.a11y.atspi.Accessible.GetState"), state(1u << 1));
        // The inactive window offers the button at every point the tests ask for, so a probe that
        // looked here would give a visibly different answer.
        appTree.method(QStringLiteral("/f1"), QStringLiteral("org.a11y.atspi.Component.GetAccessibleAtPoint"),
                       childAt({{QRect(0, 0, 1000, 1000), QStringLiteral("/b")}}));
        appTree.method(QStringLiteral("/f2"), QStringLiteral("org.a11y.atspi.Component.GetAccessibleAtPoint"),
                       childAt({{QRect(0, 0, 400, 300), QStringLiteral("/p")}}));
        // Second step of the walk. The point (80, 60) goes /f2, /p, /b, while (200, 150) goes /f2,
        // /p, /t, and (200, 60) stops at the panel.
        appTree.method(QStringLiteral("/p"), QStringLiteral("org.a11y.atspi.Component.GetAccessibleAtPoint"),
                       childAt({{QRect(10, 10, 100, 60), QStringLiteral("/b")}, {QRect(150, 140, 200, 40), QStringLiteral("/t")}}));
        // The leaves have no children, so the walk ends on them.
        for (const char* leaf : {"/b", "/t"})
            appTree.method(QString::fromLatin1(leaf), QStringLiteral("org.a11y.atspi.Component.GetAccessibleAtPoint"), childAt({}));
        // The role is what separates the two controls from the panel, which is also hit but must
        // not be reported.
        const auto role = [](uint r) { return [r](const QDBusMessage&) { return QVariantList{r}; }; };
        appTree.method(QStringLiteral("/p"), QStringLiteral("org.a11y.atspi.Accessible.GetRole"), role(39));
        appTree.method(QStringLiteral("/b"), QStringLiteral("org.a11y.atspi.Accessible.GetRole"), role(43));
        appTree.method(QStringLiteral("/t"), QStringLiteral("org.a11y.atspi.Accessible.GetRole"), role(79));
        const auto box = [](int x, int y, int w, int h) {
            return [=](const QDBusMessage&) { return QVariantList{fakeAtspiBox(x, y, w, h)}; };
        };
        appTree.method(QStringLiteral("/p"), QStringLiteral("org.a11y.atspi.Component.GetExtents"), box(0, 0, 400, 300));
        appTree.method(QStringLiteral("/b"), QStringLiteral("org.a11y.atspi.Component.GetExtents"), box(10, 10, 100, 60));
        appTree.method(QStringLiteral("/t"), QStringLiteral("org.a11y.atspi.Component.GetExtents"), box(150, 140, 200, 40));
        appTree.property(QStringLiteral("/t"), QStringLiteral("org.a11y.atspi.Text.CaretOffset"), 3);
        appTree.property(QStringLiteral("/t"), QStringLiteral("org.a11y.atspi.Text.CharacterCount"), 10);
        // Characters stand in a row, each 8 wide: the one at offset 3 starts at 150 + 8 * 3 = 174.
        appTree.method(QStringLiteral("/t"), QStringLiteral("org.a11y.atspi.Text.GetCharacterExtents"), [](const QDBusMessage& m) {
            const int offset = m.arguments().at(0).toInt();
            return QVariantList{150 + 8 * offset, 150, 8, 20};
        });
    }

    // The default own process id differs from that of the test process, so the fake program counts
    // as someone else's.
    AtspiAccessibilityProbe& makeProbe(qint64 ownPid = 1) {
        probe = std::make_unique<AtspiAccessibilityProbe>(client, 100, 200, ownPid);
        probe->start();
        return *probe;
    }

    // Sent from the program's connection, so the signal's sender and path together name the
    // element. A gained of 1 reports focus arriving and 0 reports it leaving.
    void focus(const QString& path, int gained) {
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                         QStringLiteral("StateChanged"));
        signal << QStringLiteral("focused") << gained << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariantMap();
        app.send(signal);
    }

    // The answer comes through a callback while waitUntil runs the event loop. An empty optional
    // means no answer within two seconds, which differs from an answer with nothing in it.
    std::optional<FocusedText> readFocused() {
        std::optional<FocusedText> result;
        probe->readFocused([&](FocusedText text) { result = text; });
        waitUntil([&] { return result.has_value(); }, 2000);
        return result;
    }

    // Asks at nine points, a 3 by 3 grid. Just three of them hit a control: (80, 60) the button,
    // (200, 150) and (320, 150) the text field. The other six lie on the bare panel.
    std::optional<std::vector<QRectF>> controls(qint64 pid) {
        std::vector<QPointF> points;
        for (double x : {80.0, 200.0, 320.0})
            for (double y : {60.0, 150.0, 240.0}) points.emplace_back(x, y);
        std::optional<std::vector<QRectF>> result;
        probe->controlsAt(points, pid, [&](std::vector<QRectF> found) { result = std::move(found); });
        waitUntil([&] { return result.has_value(); }, 2000);
        return result;
    }

    // Both are needed before a focus signal is sent: a signal that goes out before the probe
    // listens is lost, since the bus does not keep it.
    bool ready() { return waitUntil([&] { return probe->isTrusted() && probe->listensForFocus(); }); }

    // QDBusConnection has no default constructor, so these hold an unconnected placeholder until
    // SetUp assigns the real ones.
    QDBusConnection services{QStringLiteral("unset")}, registry{QStringLiteral("unset")}, app{QStringLiteral("unset")},
        client{QStringLiteral("unset")}, impostor{QStringLiteral("unset")};
    FakeDBusTree status, registryTree, appTree;
    std::unique_ptr<AtspiAccessibilityProbe> probe;
};

TEST_F(AtspiAccessibilityProbeTest, ReadsTheFocusedCaretAndFrame) {
    makeProbe();
    ASSERT_TRUE(ready());
    EXPECT_TRUE(waitUntil([&] {
        return registryTree.calls.contains(QStringLiteral("/org/a11y/atspi/registry org.a11y.atspi.Registry.RegisterEvent"));
    }));
    focus(QStringLiteral("/t"), 1);
    // Nothing visible changes when the signal arrives, so the loop simply runs for a while before
    // the first read.
    spin(100);

    struct Case {
        const char* rule;
        QVariant caretOffset;
        QVariant frame;
        FocusedText expected;
    };
    // Offset 10 equals the character count, so no character stands there. The caret is then taken
    // from the last one, offset 9: it starts at 150 + 72 = 222 and ends at 230, with no width. The
    // other cases show that caret and frame are judged apart, so a bad one does not cost the good
    // one.
    const Case cases[] = {
        {"the caret inside the text", 3, fakeAtspiBox(150, 140, 200, 40), {QRectF(174, 150, 8, 20), QRectF(150, 140, 200, 40)}},
        {"at the end: the last character's right edge", 10, fakeAtspiBox(150, 140, 200, 40),
         {QRectF(230, 150, 0, 20), QRectF(150, 140, 200, 40)}},
        {"a wrongly typed offset leaves the caret out", QStringLiteral("three"), fakeAtspiBox(150, 140, 200, 40),
         {std::nullopt, QRectF(150, 140, 200, 40)}},
        {"no caret (-1), a negative size leaves the frame out", -1, fakeAtspiBox(150, 140, -5, 40), {}},
        {"a frame of another type is left out", 3, QStringLiteral("big"), {QRectF(174, 150, 8, 20), std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        appTree.property(QStringLiteral("/t"), QStringLiteral("org.a11y.atspi.Text.CaretOffset"), c.caretOffset);
        // The handler stays installed after this round, so it captures a copy of its own.
        const QVariant frame = c.frame;
        appTree.method(QStringLiteral("/t"), QStringLiteral("org.a11y.atspi.Component.GetExtents"),
                       [frame](const QDBusMessage&) { return QVariantList{frame}; });
        const auto read = readFocused();
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.expected);
    }

    focus(QStringLiteral("/t"), 0);
    spin(100);
    EXPECT_EQ(readFocused(), FocusedText{}) << "focus lost: nothing focused";
}

TEST_F(AtspiAccessibilityProbeTest, TrustFollowsTheStatusFromItsOwnerOnly) {
    // Set before the probe starts, so the first status it reads is already off.
    status.property(QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Status.IsEnabled"), false);
    makeProbe();
    ASSERT_TRUE(waitUntil([&] { return status.calls.size() >= 1; }));
    spin(100);
    EXPECT_FALSE(probe->isTrusted());
    EXPECT_FALSE(probe->listensForFocus());
    focus(QStringLiteral("/t"), 1);
    EXPECT_EQ(readFocused(), FocusedText{});

    // Each of these two signals is wrong in one way only: the first has a proper value but comes
    // from a connection that does not own the service, the second comes from the owner but carries
    // a string.
    impostor.send(propertiesChanged(QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Status"),
                                    {{QStringLiteral("IsEnabled"), true}}));
    services.send(propertiesChanged(QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Status"),
                                    {{QStringLiteral("IsEnabled"), QStringLiteral("yes")}}));
    spin(150);
    EXPECT_FALSE(probe->isTrusted()) << "an impostor or a wrongly typed value was believed";

    services.send(propertiesChanged(QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Status"),
                                    {{QStringLiteral("IsEnabled"), true}}));
    ASSERT_TRUE(ready());
    // Switching off at run time has to undo both the trust and the listening, and also take back
    // the registration at the registry.
    services.send(propertiesChanged(QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Status"),
                                    {{QStringLiteral("IsEnabled"), false}}));
    ASSERT_TRUE(waitUntil([&] { return !probe->isTrusted() && !probe->listensForFocus(); }));
    EXPECT_TRUE(waitUntil([&] {
        return registryTree.calls.contains(QStringLiteral("/org/a11y/atspi/registry org.a11y.atspi.Registry.DeregisterEvent"));
    }));
}

TEST_F(AtspiAccessibilityProbeTest, OurOwnElementsNeverCount) {
    makeProbe(QCoreApplication::applicationPid());  // the fake program runs in this process
    ASSERT_TRUE(ready());
    focus(QStringLiteral("/t"), 1);
    spin(100);
    EXPECT_EQ(readFocused(), FocusedText{});
    // The process asked for matches the program's, so the empty answer can come only from the rule
    // about our own elements.
    EXPECT_EQ(controls(QCoreApplication::applicationPid()), std::vector<QRectF>{});
}

TEST_F(AtspiAccessibilityProbeTest, ControlsOfTheFrontmostProgramsActiveWindowEachOnce) {
    makeProbe();
    ASSERT_TRUE(ready());
    const qint64 pid = QCoreApplication::applicationPid();
    // The text field is hit by two grid points yet appears once.
    EXPECT_EQ(controls(pid), (std::vector<QRectF>{QRectF(10, 10, 100, 60), QRectF(150, 140, 200, 40)}))
        << "the inactive window /f1 would have given the button everywhere";
    EXPECT_EQ(controls(pid + 1), std::vector<QRectF>{}) << "another program is frontmost";

    // A spent visit is dropped: only the newer one answers.
    int firstAnswers = 0;
    // This request is still open when controls() starts the next one, because its answer needs the
    // event loop, which has not run in between.
    probe->controlsAt({QPointF(80, 60)}, pid, [&](std::vector<QRectF>) { ++firstAnswers; });
    EXPECT_EQ(controls(pid)->size(), 2u);
    spin(100);
    EXPECT_EQ(firstAnswers, 0);
}

TEST_F(AtspiAccessibilityProbeTest, AHungProgramIsLeftOutAndTheCheckStillEnds) {
    makeProbe();
    ASSERT_TRUE(ready());
    // An empty optional makes the fake leave the call without a reply, as a hung program would.
    appTree.method(QStringLiteral("/b"), QStringLiteral("org.a11y.atspi.Accessible.GetRole"),
                   [](const QDBusMessage&) { return std::optional<QVariantList>(); });
    const auto found = controls(QCoreApplication::applicationPid());
    ASSERT_TRUE(found.has_value()) << "the check ends at its budget";
    EXPECT_EQ(std::count(found->begin(), found->end(), QRectF(10, 10, 100, 60)), 0) << "the time-out left it out";
}

}  // namespace
