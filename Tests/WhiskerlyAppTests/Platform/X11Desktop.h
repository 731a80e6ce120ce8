#pragma once

#include "Platform/PrivateXvfb.h"

#include "AppTestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace whiskerly::testing {

// A throw-away X server of our own, optionally with openbox and xcompmgr, and a connection
// of the test's own to read it back. Everything started is stopped with it.
class X11Desktop {
public:
    struct Parts {
        bool windowManager = true;
        bool compositor = true;
    };

    // The programs a desktop with these parts needs that are not installed; empty when all are.
    static QStringList missingPrograms(Parts parts, const QStringList& tools = {}) {
        QStringList wanted{QStringLiteral("Xvfb")};
        if (parts.windowManager) wanted << QStringLiteral("openbox");
        if (parts.compositor) wanted << QStringLiteral("xcompmgr");
        wanted << tools;
        QStringList missing;
        for (const QString& program : wanted)
            if (QStandardPaths::findExecutable(program).isEmpty()) missing << program;
        return missing;
    }

    // Empty when the desktop runs; else what went wrong.
    QString start(Parts parts) {
        server_ = std::make_unique<PrivateXvfb>(QStringLiteral("640x480"));
        if (!server_->isRunning()) return QString::fromLatin1(server_->skipReason);
        display_ = server_->displayName().mid(1).toInt();
        const QString name = displayName();
        connection_ = xcb_connect(name.toUtf8().constData(), nullptr);
        if (xcb_connection_has_error(connection_)) return QStringLiteral("cannot connect to Xvfb");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        if (parts.windowManager) {
            if (!launch(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}))
                return QStringLiteral("openbox did not start");
            if (!waitUntil([&] { return !rootProperty("_NET_SUPPORTING_WM_CHECK").isEmpty(); }))
                return QStringLiteral("openbox did not take the screen");
            if (!framesNewWindows()) return QStringLiteral("openbox did not frame a new window");
        }
        if (parts.compositor) {
            if (!launch(QStringLiteral("xcompmgr"), {})) return QStringLiteral("xcompmgr did not start");
            if (!waitUntil([&] { return selectionOwned("_NET_WM_CM_S0"); }))
                return QStringLiteral("xcompmgr did not take the compositing selection");
        }
        return {};
    }

    ~X11Desktop() {
        if (connection_) xcb_disconnect(connection_);
        for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(3000)) (*it)->kill();
        }
    }

    QString displayName() const { return QStringLiteral(":%1").arg(display_); }
    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), displayName());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    // Runs a tool against this display; its standard output.
    QString run(const QString& program, const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // A property's value as xprop prints it ("NAME(TYPE) = value" or "NAME(TYPE): value"); empty
    // when unset.
    QString rootProperty(const char* name) const {
        return xpropValue(run(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(name)}));
    }
    QString windowProperty(quint64 window, const char* name) const {
        return xpropValue(run(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(name)}));
    }
    static QString xpropValue(const QString& output) {
        const qsizetype close = output.indexOf(u')');
        if (close < 0) return {};
        const QString rest = output.mid(close + 1).trimmed();
        if (!rest.startsWith(u'=') && !rest.startsWith(u':')) return {};
        return rest.mid(1).trimmed();
    }

    bool selectionOwned(const char* name) const {
        auto* atomReply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(qstrlen(name)), name), nullptr);
        if (!atomReply) return false;
        auto* owner = xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, atomReply->atom),
                                                    nullptr);
        const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
        free(owner);
        free(atomReply);
        return owned;
    }

private:
    // openbox names itself on the root before it manages windows, and a map asked for in
    // between can go unanswered: a window of ours, mapped until openbox frames it, shows that
    // it is ready for the test's.
    bool framesNewWindows() {
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const bool framed = waitUntil([&] {
            xcb_map_window(connection_, window);
            auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
            const bool reparented = tree && tree->parent != root_;
            free(tree);
            if (!reparented) QThread::msleep(20);
            return reparented;
        });
        xcb_destroy_window(connection_, window);
        xcb_flush(connection_);
        return framed;
    }

    bool launch(const QString& program, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(program, arguments);
        if (!process->waitForStarted(3000)) return false;
        processes_.push_back(std::move(process));
        return true;
    }

    int display_ = 0;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    // Declared before the programs on it, so it is stopped after them.
    std::unique_ptr<PrivateXvfb> server_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// A stand-in compositor on a desktop's connection: whoever owns the screen's compositing
// selection. Each change is sent at once.
class StandInCompositor {
public:
    explicit StandInCompositor(X11Desktop& desktop) : c_(desktop.connection()) {
        auto* selection = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, 13, "_NET_WM_CM_S0"), nullptr);
        if (selection) atom_ = selection->atom;
        free(selection);
        owner_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, owner_, desktop.root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    bool isReady() const { return atom_ != XCB_ATOM_NONE; }
    void take() { own(owner_); }
    void leave() { own(XCB_WINDOW_NONE); }

private:
    void own(xcb_window_t window) {
        xcb_set_selection_owner(c_, window, atom_, XCB_CURRENT_TIME);
        xcb_flush(c_);
    }
    xcb_connection_t* c_;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
    xcb_window_t owner_ = XCB_WINDOW_NONE;
};

}  // namespace whiskerly::testing
