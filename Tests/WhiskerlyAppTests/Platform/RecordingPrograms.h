#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace whiskerly::testing {

// A folder for PATH holding programs that only write down how they were started: each run of
// NAME leaves "<record folder>/NAME" with its arguments, one a line.
class RecordingPrograms {
public:
    RecordingPrograms() { QDir(bin_.path()).mkpath(QStringLiteral("records")); }

    QString binFolder() const { return bin_.path(); }
    QString recordFolder() const { return bin_.filePath(QStringLiteral("records")); }

    bool add(const QString& name) {
        QFile script(bin_.filePath(name));
        if (!script.open(QIODevice::WriteOnly)) return false;
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\n' \"$@\" > \"%1/.%2.partial\"\n"
                                    "/bin/mv \"%1/.%2.partial\" \"%1/%2\"\n")
                         .arg(recordFolder(), name)
                         .toUtf8());
        script.close();
        return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The recorded arguments, or none when the program has not run (yet).
    std::optional<QStringList> arguments(const QString& name) const {
        QFile record(QDir(recordFolder()).filePath(name));
        if (!record.open(QIODevice::ReadOnly)) return std::nullopt;
        QStringList lines = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    bool ran(const QString& name) const { return arguments(name).has_value(); }

    // PATH is only this folder, so no installed settings program can be found.
    QProcessEnvironment environment(const QString& currentDesktop) const {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), binFolder());
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), currentDesktop);
        return environment;
    }

private:
    QTemporaryDir bin_;
};

}  // namespace whiskerly::testing
