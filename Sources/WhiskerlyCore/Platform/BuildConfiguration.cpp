/*
 * Looks up configuration values by key, with a compiled table as the base and the environment as
 * an override. The table also decides which keys exist, so the environment can change a known key
 * but not add one. value() trims, rawValue() doesn't, and flag() builds on value().
 */
#include "Platform/BuildConfiguration.h"

#include "BuildConfigurationValues.h"

#include <QHash>

namespace whiskerly::BuildConfiguration {

namespace {

const QHash<QString, QString>& compiled() {
    // Built on first use and shared afterwards; initialising a local static is thread-safe.
    static const QHash<QString, QString> values{
        {QStringLiteral("WKCatCatalogURL"), QStringLiteral(WK_VALUE_WKCatCatalogURL)},
        {QStringLiteral("WKCatCatalogPublicKey"), QStringLiteral(WK_VALUE_WKCatCatalogPublicKey)},
        {QStringLiteral("WKCatChannel"), QStringLiteral(WK_VALUE_WKCatChannel)},
        {QStringLiteral("WKCustomCatPublicKey"), QStringLiteral(WK_VALUE_WKCustomCatPublicKey)},
        {QStringLiteral("WKSupportURL"), QStringLiteral(WK_VALUE_WKSupportURL)},
        {QStringLiteral("WKSupportEmail"), QStringLiteral(WK_VALUE_WKSupportEmail)},
        {QStringLiteral("WKWebsiteHost"), QStringLiteral(WK_VALUE_WKWebsiteHost)},
        {QStringLiteral("WKAllowInsecureLocalFeed"), QStringLiteral(WK_VALUE_WKAllowInsecureLocalFeed)},
        {QStringLiteral("SUFeedURL"), QStringLiteral(WK_VALUE_SUFeedURL)},
        {QStringLiteral("SUPublicEDKey"), QStringLiteral(WK_VALUE_SUPublicEDKey)},
    };
    return values;
}

}  // namespace

// QHash has no stable order, so the keys are sorted to give the same list on each run.
QStringList keys() {
    QStringList all = compiled().keys();
    all.sort();
    return all;
}

std::optional<QString> value(const QString& key) {
    const auto it = compiled().constFind(key);
    if (it == compiled().constEnd()) return std::nullopt;
    const QByteArray name = key.toLatin1();
    // Being set is what counts, not being non-empty: a variable set to nothing hides the compiled
    // value, and the key then reads as absent.
    QString result = qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData()) : *it;
    result = result.trimmed();
    // Tested after trimming, so a value of spaces alone is absent here but present in rawValue().
    if (result.isEmpty()) return std::nullopt;
    return result;
}

std::optional<QString> rawValue(const QString& key) {
    const auto it = compiled().constFind(key);
    if (it == compiled().constEnd()) return std::nullopt;
    const QByteArray name = key.toLatin1();
    QString result = qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData()) : *it;
    if (result.isEmpty()) return std::nullopt;
    return result;
}

// Case and outer spaces don't matter: " True " is true. An unknown or empty key, or another word
// such as "on", is false.
bool flag(const QString& key) {
    const QString v = value(key).value_or(QString()).toLower();
    return v == QStringLiteral("yes") || v == QStringLiteral("true") || v == QStringLiteral("1");
}

QString version() { return QStringLiteral(WK_VALUE_Version); }

}  // namespace whiskerly::BuildConfiguration
