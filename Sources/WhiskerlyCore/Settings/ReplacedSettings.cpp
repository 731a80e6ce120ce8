/*
 * Walks two JSON trees side by side and collects the path of each place where they disagree.
 * Matching containers are descended into, with the path growing by a key or an index; anything
 * else is compared as a whole.
 */
#include "Settings/ReplacedSettings.h"

#include <QJsonArray>

namespace whiskerly::ReplacedSettings {

namespace {

void collectReplaced(const QJsonValue& stored, const QJsonValue& decoded, const QString& path, QStringList& found) {
    if (stored.isObject() && decoded.isObject()) {
        const QJsonObject storedObject = stored.toObject();
        const QJsonObject decodedObject = decoded.toObject();
        for (auto it = storedObject.begin(); it != storedObject.end(); ++it) {
            const auto match = decodedObject.constFind(it.key());
            // This null test covers object members only; a null array element is still compared.
            if (it->isNull() || match == decodedObject.constEnd()) continue;
            collectReplaced(*it, *match, path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key(), found);
        }
        return;
    }
    // Elements pair up by index, so lengths must match. Under "a", [1,9] against [1,5] reports
    // "a.1", while [1,2,3] against [1,2] reports just "a".
    if (stored.isArray() && decoded.isArray() && stored.toArray().size() == decoded.toArray().size()) {
        const QJsonArray storedArray = stored.toArray();
        const QJsonArray decodedArray = decoded.toArray();
        for (qsizetype i = 0; i < storedArray.size(); ++i)
            collectReplaced(storedArray[i], decodedArray[i], path + QLatin1Char('.') + QString::number(i), found);
        return;
    }
    // Integers and doubles of the same value compare equal.
    if (stored != decoded) found << path;
}

}  // namespace

QStringList keys(const QJsonObject& stored, const QJsonObject& decoded) {
    QStringList found;
    collectReplaced(stored, decoded, QString(), found);
    return found;
}

}  // namespace whiskerly::ReplacedSettings
