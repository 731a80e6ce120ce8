/*
 * Reduces Qt's reachability states to one online flag, read once at construction and then updated
 * by Qt's change signal.
 */
#include "Platform/NetworkReachability.h"

#include "Platform/Log.h"

#include <QNetworkInformation>

namespace whiskerly {

QtNetworkReachability::QtNetworkReachability(QObject* parent) : QObject(parent) {
    // Has to succeed before instance() is used, which returns null while no backend is loaded.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCInfo(Log::catlooks) << "No network information backend; counting as online";
        return;
    }
    QNetworkInformation* info = QNetworkInformation::instance();
    online_ = info->reachability() != QNetworkInformation::Reachability::Disconnected;
    connect(info, &QNetworkInformation::reachabilityChanged, this, [this](QNetworkInformation::Reachability r) {
        const bool online = r != QNetworkInformation::Reachability::Disconnected;
        // Several states count as online, so a move from Local to Online calls nobody.
        if (online == online_) return;
        online_ = online;
        if (onChange) onChange(online);
    });
}

}  // namespace whiskerly
