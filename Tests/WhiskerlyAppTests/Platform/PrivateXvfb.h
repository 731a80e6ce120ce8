/*
 * Runs an Xvfb process for the lifetime of one object and drives its display through a plain xcb
 * connection. The PrivateXvfb constructor blocks until the server has printed its display number
 * or has given up; displayName() then goes to a TestWindowManager, which should be destroyed
 * before the server is. Calls that change a window or a property end in a round trip, so another
 * client of the display finds the change once the call returns. Nothing is thrown on failure: ask
 * isRunning() and isConnected() before using either object.
 */
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>
#include <xcb/xcb.h>

namespace whiskerly::testing {

// A throw-away X server for one test. The server picks a free display itself and names it on
// -displayfd, so tests running side by side never share one. `skipReason` is set when none
// could be started.
class PrivateXvfb {
public:
    explicit PrivateXvfb(const QString& size = QStringLiteral("1920x1080")) {
        // The default size gives the screen argument "1920x1080x24", the last part being the
        // colour depth in bits.
        process_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-screen"), QStringLiteral("0"), size + QStringLiteral("x24")});
        if (!process_.waitForStarted(3000)) {
            skipReason = "Xvfb is not installed";
            return;
        }
        QByteArray answer;
        // The number may arrive in pieces, and the newline marks it as whole: "1" followed by
        // "2\n" must give 12, not 1. A hundred rounds of at most 50 ms bound the wait to about
        // five seconds, and a server that exits ends it early.
        for (int i = 0; i < 100 && process_.state() == QProcess::Running && !answer.contains('\n'); ++i) {
            process_.waitForReadyRead(50);
            answer += process_.readAllStandardOutput();
        }
        bool ok = false;
        // An empty answer does not parse either, so a server that ended or stayed silent is
        // reported here as well.
        const int number = answer.trimmed().toInt(&ok);
        if (!ok) {
            skipReason = "Xvfb did not name a display";
            return;
        }
        display_ = QStringLiteral(":%1").arg(number).toUtf8();
    }
    ~PrivateXvfb() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        // A server that ignores the polite request for three seconds is killed, so that it can't
        // outlive the test.
        if (!process_.waitForFinished(3000)) process_.kill();
    }
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    bool isRunning() const { return !display_.isEmpty(); }
    QByteArray displayName() const { return display_; }

    // Null once a display is known. It points to a string literal, so nobody frees it.
    const char* skipReason = nullptr;

private:
    QProcess process_;
    QByteArray display_;
};

// The test's side of the display: it plays the window manager, making windows and writing
// the properties a manager would.
class TestWindowManager {
public:
    explicit TestWindowManager(const QByteArray& display) {
        c_ = xcb_connect(display.constData(), nullptr);
        // xcb_connect() returns an object even when it fails, so the error has to be asked for.
        // root_ then keeps XCB_WINDOW_NONE, which isConnected() reports as false.
        if (xcb_connection_has_error(c_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~TestWindowManager() { xcb_disconnect(c_); }
    TestWindowManager(const TestWindowManager&) = delete;
    TestWindowManager& operator=(const TestWindowManager&) = delete;

    bool isConnected() const { return root_ != XCB_WINDOW_NONE; }
    xcb_window_t root() const { return root_; }

    // Costs a round trip. The 0 asks the server to create the atom if the name is new; a failed
    // request gives XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_window_t createWindow(const QRect& g) {
        const xcb_window_t window = xcb_generate_id(c_);
        // The window is a borderless child of the root and is not mapped here.
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, root_, std::int16_t(g.x()), std::int16_t(g.y()),
                          std::uint16_t(g.width()), std::uint16_t(g.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        sync();
        return window;
    }
    void moveWindow(xcb_window_t window, const QRect& g) {
        // The server reads the values in the order of the mask bits: x, y, width, height. A
        // negative x survives the unsigned cast, as the server takes the same bits as signed.
        const std::uint32_t values[] = {std::uint32_t(g.x()), std::uint32_t(g.y()), std::uint32_t(g.width()),
                                        std::uint32_t(g.height())};
        xcb_configure_window(c_, window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        sync();
    }
    void destroyWindow(xcb_window_t window) {
        xcb_destroy_window(c_, window);
        sync();
    }

    // 32-bit values of any type, as a manager (or a broken client) would write them.
    void setValues(xcb_window_t window, const char* property, xcb_atom_t type, const std::vector<std::uint32_t>& v) {
        // The length counts 32-bit items, not bytes. An empty vector leaves the property present
        // with no items, unlike deleteProperty().
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, atom(property), type, 32, std::uint32_t(v.size()),
                            v.data());
        sync();
    }
    void setCardinals(xcb_window_t window, const char* property, const std::vector<std::uint32_t>& v) {
        setValues(window, property, XCB_ATOM_CARDINAL, v);
    }
    void setWindows(xcb_window_t window, const char* property, const std::vector<xcb_window_t>& v) {
        setValues(window, property, XCB_ATOM_WINDOW, std::vector<std::uint32_t>(v.begin(), v.end()));
    }
    void setAtoms(xcb_window_t window, const char* property, std::initializer_list<const char*> names) {
        std::vector<std::uint32_t> atoms;
        for (const char* name : names) atoms.push_back(atom(name));
        setValues(window, property, XCB_ATOM_ATOM, atoms);
    }
    // The same length of data in 8-bit format: the wrong format for every EWMH property.
    void setBytes(xcb_window_t window, const char* property, xcb_atom_t type, const QByteArray& bytes) {
        // In this format the length counts bytes: 8 bytes are 8 items here, where setValues()
        // would send 2.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, atom(property), type, 8, std::uint32_t(bytes.size()),
                            bytes.constData());
        sync();
    }
    void deleteProperty(xcb_window_t window, const char* property) {
        xcb_delete_property(c_, window, atom(property));
        sync();
    }

    // Waits until the server has done everything asked so far.
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

}  // namespace whiskerly::testing
