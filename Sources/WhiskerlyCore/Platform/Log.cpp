/*
 * Takes over Qt's message handler and sends each log line to stderr, and those of the app's own
 * categories also to an in-memory ring and a size-limited file. Callers wrap sensitive values with
 * priv(), which puts marker characters around them; the handler replaces such spans before a line
 * is stored. install() sets up the shared sink and then the handler, and uninstall() puts the
 * earlier handler back. The sink's mutex guards the ring and the file work, since messages can
 * come from any thread.
 */
#include "Platform/Log.h"

#include "Platform/DataFolder.h"
#include "Platform/FailureLatch.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <system_error>

namespace whiskerly::Log {

// The "Whiskerly." prefix matters: handler() keeps only categories that start with it in the ring
// and the file.
Q_LOGGING_CATEGORY(launch, "Whiskerly.launch")
Q_LOGGING_CATEGORY(preferences, "Whiskerly.preferences")
Q_LOGGING_CATEGORY(performance, "Whiskerly.performance")
Q_LOGGING_CATEGORY(reminders, "Whiskerly.reminders")
Q_LOGGING_CATEGORY(history, "Whiskerly.history")
Q_LOGGING_CATEGORY(settings, "Whiskerly.settings")
Q_LOGGING_CATEGORY(notifications, "Whiskerly.notifications")
Q_LOGGING_CATEGORY(render, "Whiskerly.render")
Q_LOGGING_CATEGORY(assets, "Whiskerly.assets")
Q_LOGGING_CATEGORY(drag, "Whiskerly.drag")
Q_LOGGING_CATEGORY(walk, "Whiskerly.walk")
Q_LOGGING_CATEGORY(display, "Whiskerly.display")
Q_LOGGING_CATEGORY(motion, "Whiskerly.motion")
Q_LOGGING_CATEGORY(outOfTheWay, "Whiskerly.outOfTheWay")
Q_LOGGING_CATEGORY(catlooks, "Whiskerly.catlooks")
Q_LOGGING_CATEGORY(popover, "Whiskerly.popover")
Q_LOGGING_CATEGORY(dnd, "Whiskerly.dnd")
Q_LOGGING_CATEGORY(focusHistory, "Whiskerly.focus-history")
Q_LOGGING_CATEGORY(siri, "Whiskerly.siri")
Q_LOGGING_CATEGORY(sound, "Whiskerly.sound")
Q_LOGGING_CATEGORY(login, "Whiskerly.login")
Q_LOGGING_CATEGORY(onboarding, "Whiskerly.onboarding")
Q_LOGGING_CATEGORY(diagnostics, "Whiskerly.diagnostics")
Q_LOGGING_CATEGORY(updates, "Whiskerly.updates")
Q_LOGGING_CATEGORY(selfcheck, "Whiskerly.selfcheck")

QStringList areaNames() {
    // The category names above without their prefix, in the same order; a new category has to be
    // added here as well.
    return {QStringLiteral("launch"),        QStringLiteral("preferences"), QStringLiteral("performance"),
            QStringLiteral("reminders"),     QStringLiteral("history"),     QStringLiteral("settings"),
            QStringLiteral("notifications"), QStringLiteral("render"),      QStringLiteral("assets"),
            QStringLiteral("drag"),          QStringLiteral("walk"),        QStringLiteral("display"),
            QStringLiteral("motion"),        QStringLiteral("outOfTheWay"), QStringLiteral("catlooks"),
            QStringLiteral("popover"),       QStringLiteral("dnd"),         QStringLiteral("focus-history"),
            QStringLiteral("siri"),          QStringLiteral("sound"),       QStringLiteral("login"),
            QStringLiteral("onboarding"),    QStringLiteral("diagnostics"), QStringLiteral("updates"),
            QStringLiteral("selfcheck")};
}

namespace {

constexpr QChar privateOpen(0xE000);
// Both markers lie in Unicode's private use area, where no standard character is assigned.
constexpr QChar privateClose(0xE001);
constexpr qint64 maxLogFileBytes = 1024 * 1024;

struct Sink {
    QMutex mutex;
    std::deque<QString> ring;
    int capacity = 2000;
    QString filePath;
    // The handler that was active before install(); uninstall() restores it, and handler() does
    // not pass messages on to it.
    QtMessageHandler previous = nullptr;
    bool showPrivateOnConsole = false;
    // Said once on the console until the file can be written again; the ring goes on meanwhile.
    FailureLatch fileFailures;
    // Why the file's folder could not be made at install, when it could not: opening the file
    // then only says that it is missing.
    QString folderFailure;
};

Sink& sink() {
    static Sink instance;
    return instance;
}

// A private span as it reaches the handler: the raw markers (noquote(), QString::arg), or the
// markers as QDebug's quoting escapes them, "\uE000...\uE001" in a string and
// "\xEE\x80\x80...\xEE\x80\x81" in bytes. In the escaped forms a backslash always starts an
// escape, so an escaped backslash in the value ("\\uE001") never ends the span. A span that is
// never closed runs to the end of the line.
const QRegularExpression& rawSpan() {
    // The span may contain line breaks, so a private value of several lines is hidden whole.
    static const QRegularExpression span(QStringLiteral("\\x{E000}([^\\x{E001}]*)(?:\\x{E001}|$)"));
    return span;
}
const QRegularExpression& quotedSpan() {
    // Group 1 is the value between the markers, which revealPrivate() puts back. A backslash is
    // consumed together with the character after it, and only an escape that spells the closing
    // marker stops the repetition.
    static const QRegularExpression span(
        QStringLiteral(R"((?:\\uE000|\\xEE\\x80\\x80)((?:[^\\]|\\[^ux]|\\u(?!E001)|\\x(?!EE\\x80\\x81))*))"
                       R"((?:\\uE001|\\xEE\\x80\\x81|$))"));
    return span;
}

// The line with every private value shown as it is (private output switched on).
QString revealPrivate(QString line) {
    line.replace(quotedSpan(), QStringLiteral("\\1"));
    line.remove(privateOpen);
    line.remove(privateClose);
    return line;
}

const char* levelName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "error";
    case QtFatalMsg: return "fault";
    }
    return "?";
}

// Called with the sink's mutex held, which keeps the size check, the renaming and the write of one
// line together.
void appendToFile(Sink& s, const QString& line) {
    if (s.filePath.isEmpty()) return;
    QFileInfo info(s.filePath);
    // The size is checked before writing, so a file can pass the limit by its last line. One older
    // file is kept, which bounds the two together at a little over 2 MiB plus those last lines.
    if (info.exists() && info.size() > maxLogFileBytes) {
        const QString previous = s.filePath + QStringLiteral(".1");
        // QFile::rename() does not replace an existing file, so the older one has to go first.
        QFile::remove(previous);
        QFile::rename(s.filePath, previous);
    }
    QFile file(s.filePath);
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    const bool opened = file.open(QIODevice::Append | QIODevice::Text);
    // write() may only fill a buffer; flush() hands the bytes to the system, so a full disk shows
    // up here.
    if (opened && file.write(bytes) == bytes.size() && file.flush()) {
        s.fileFailures.succeeded();
        return;
    }
    // failed() is true just for the first failure after a success, so a lasting fault prints one
    // message.
    if (!s.fileFailures.failed()) return;
    // The reason kept from install() is used only while the folder is still missing; otherwise the
    // file's own error is the better one.
    if (!opened && !s.folderFailure.isEmpty() && !info.absoluteDir().exists()) {
        std::fprintf(stderr, "Mewtide cannot create its log folder (%s); recent lines are kept in memory only.\n",
                     s.folderFailure.toLocal8Bit().constData());
        return;
    }
    std::fprintf(stderr, "Mewtide cannot %s its log file (%s); recent lines are kept in memory only.\n",
                 opened ? "write" : "open", file.errorString().toLocal8Bit().constData());
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    Sink& s = sink();
    const QString category = QString::fromLatin1(context.category ? context.category : "default");
    const QString stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // One arg() call with all four values replaces them in a single pass, so a "%1" inside the
    // message stays as it is.
    const QString line = QStringLiteral("%1 %2 %3: %4").arg(stamp, QLatin1String(levelName(type)), category, message);
    const QString redacted = redact(line);
    {
        QMutexLocker lock(&s.mutex);
        // Lines from other categories, such as Qt's own or "default", go to the console alone.
        if (category.startsWith(QStringLiteral("Whiskerly."))) {
            s.ring.push_back(redacted);
            while (int(s.ring.size()) > s.capacity) s.ring.pop_front();
            appendToFile(s, redacted);
        }
    }
    // Private values can appear only here; the ring and the file have already been given the
    // redacted line.
    const QString console = s.showPrivateOnConsole ? revealPrivate(line) : redacted;
    std::fprintf(stderr, "%s\n", console.toLocal8Bit().constData());
    // Comes last, so that a fatal message is stored and printed before the process ends.
    if (type == QtFatalMsg) std::abort();
}

}  // namespace

QString priv(const QString& value) {
    // A marker inside the value would end its span early and show the rest.
    QString inner = value;
    // Removing both markers also makes nesting harmless: priv(priv(x)) gives a single span.
    inner.remove(privateOpen);
    inner.remove(privateClose);
    return privateOpen + inner + privateClose;
}
QString priv(qint64 value) { return priv(QString::number(value)); }
// QString::number() keeps six significant digits by default, so 1234567.0 is logged as
// 1.23457e+06.
QString priv(double value) { return priv(QString::number(value)); }

QString redact(const QString& line) {
    const QString hidden = QStringLiteral("<private>");
    QString out = line;
    out.replace(rawSpan(), hidden);
    out.replace(quotedSpan(), hidden);
    // A closing marker without an opening one matches neither pattern and is dropped here.
    out.remove(privateClose);
    return out;
}

void install(const QString& logFilePath, int ringCapacity) {
    Sink& s = sink();
    // QDir::mkpath keeps the reason to itself; std::filesystem tells it.
    std::error_code made;
    // The error_code form does not throw, and a folder that already exists leaves the code clear.
    // An empty path means no log file at all.
    if (!logFilePath.isEmpty())
        std::filesystem::create_directories(
            std::filesystem::path(QFile::encodeName(QFileInfo(logFilePath).absolutePath()).toStdString()), made);
    {
        QMutexLocker lock(&s.mutex);
        s.filePath = logFilePath;
        // A fresh latch lets the first failure with the new path be reported, even if the old path
        // was failing.
        s.fileFailures = {};
        s.folderFailure = made ? QString::fromLocal8Bit(made.message()) : QString();
        // handler() trims after adding, so a capacity of 0 would drop every line at once; 1 keeps
        // the newest.
        s.capacity = std::max(1, ringCapacity);
        s.showPrivateOnConsole = qEnvironmentVariable("WHISKERLY_LOG_PRIVATE") == QStringLiteral("1");
    }
    // Set last, so the first message handled finds the path and the capacity in place.
    s.previous = qInstallMessageHandler(handler);
}

void uninstall() {
    Sink& s = sink();
    // The old handler returns before the sink is cleared, so messages logged from then on no
    // longer go to the sink.
    qInstallMessageHandler(s.previous);
    QMutexLocker lock(&s.mutex);
    s.ring.clear();
    s.filePath.clear();
}

QStringList recentLines() {
    Sink& s = sink();
    // The lines are copied under the lock, oldest first, so the caller's list is unaffected by
    // later messages.
    QMutexLocker lock(&s.mutex);
    QStringList lines;
    lines.reserve(int(s.ring.size()));
    for (const auto& line : s.ring) lines.append(line);
    return lines;
}

QStringList readLogFile(const QString& logFilePath, int maxLines) {
    QStringList lines;
    // The older file is read first to keep the lines in time order; a file that cannot be opened
    // is skipped.
    for (const QString& path : {logFilePath + QStringLiteral(".1"), logFilePath}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        const auto text = QString::fromUtf8(file.readAll());
        lines.append(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
    // Cut after joining: with 300 older and 50 current lines and a limit of 100, the last 50 older
    // ones and all 50 current ones remain.
    if (lines.size() > maxLines) lines = lines.mid(lines.size() - maxLines);
    return lines;
}

// Only composes the path; install() creates the folder.
QString standardLogFilePath() { return QDir(dataFolder()).filePath(QStringLiteral("mewtide.log")); }

}  // namespace whiskerly::Log
