/*
 * Compares the libraries that the built program links against with the packages named in the
 * license list, then checks that the generated license entries carry text. The names go from
 * readelf's dynamic section through dpkg, which turns a library file into its owning package, to a
 * lookup in the parsed list. It therefore needs a built program and a system that has both tools.
 */
#include "Settings/AboutTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Gives back standard output alone; a program that cannot start or runs past 30 seconds yields an
// empty string, so callers must notice missing output themselves.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(ShippedLicenses, EveryLinkedLibraryIsListedWithItsText) {
    const QString program = QStringLiteral(WHISKERLY_MEWTIDE_PATH);
    if (!QFileInfo::exists(program)) GTEST_SKIP() << "mewtide is not built";

    QFile list(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../packaging/licenses.list"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> listed;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        // A usable line has exactly two bars, and its third field holds the packages: "A|b|c, d"
        // adds c and d.
        if (line.startsWith(QLatin1Char('#')) || line.count(QLatin1Char('|')) != 2) continue;
        for (const QString& package : line.section(QLatin1Char('|'), 2).split(QLatin1Char(',')))
            listed.insert(package.trimmed());
    }

    // The system's own C and C++ runtime ships with every program and is not acknowledged.
    const QSet<QString> runtime{QStringLiteral("libc6"), QStringLiteral("libstdc++6"), QStringLiteral("libgcc-s1")};
    const QRegularExpression needed(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
    const QString dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    int checked = 0;
    for (const QString& line : dynamic.split(QLatin1Char('\n'))) {
        const auto match = needed.match(line);
        if (!match.hasMatch()) continue;
        const QString library = match.captured(1);
        // No shell is involved, so the star reaches dpkg as a pattern that matches the library in
        // whatever folder it lies.
        const QString owners = run(QStringLiteral("dpkg"), {QStringLiteral("-S"), QStringLiteral("*/") + library});
        QString package;
        for (const QString& owner : owners.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString name = owner.section(QLatin1Char(':'), 0, 0);
            // Development packages can own a file of the same name, so the search goes on to the
            // next owner.
            if (!name.endsWith(QStringLiteral("-dev")) && !name.contains(QLatin1Char(','))) {
                package = name;
                break;
            }
        }
        SCOPED_TRACE(library.toStdString());
        ASSERT_FALSE(package.isEmpty());
        if (runtime.contains(package) || package.startsWith(QStringLiteral("libc6"))) continue;
        EXPECT_TRUE(listed.contains(package)) << package.toStdString();
        ++checked;
    }
    // Without this, empty readelf output would run the loop zero times and pass. Runtime packages
    // were skipped before the count.
    EXPECT_GT(checked, 10);

    const auto entries = AboutTexts::readLicenses(QStringLiteral(WHISKERLY_GENERATED_RESOURCES "/Licenses"));
    ASSERT_FALSE(entries.empty());
    for (const LicenseEntry& entry : entries) {
        if (entry.name == QStringLiteral("Nunito")) continue;  // fetched by bootstrap, absent in some checkouts
        SCOPED_TRACE(entry.name.toStdString());
        ASSERT_TRUE(entry.text.has_value());
        EXPECT_FALSE(entry.text->trimmed().isEmpty());
    }
}

}  // namespace
