/*
 * Turns the facts about one look into at most one badge by testing cases in order and returning at
 * the first match. The update case comes before the download case, and running progress comes
 * before the resting badge of either.
 */
#include "Settings/CatTileBadge.h"

namespace whiskerly {

std::optional<CatTileBadge> CatTileBadge::choose(const Facts& facts) {
    auto running = [&]() -> std::optional<CatTileBadge> {
        if (!facts.state) return std::nullopt;
        if (const auto* downloading = std::get_if<LookDownloading>(&*facts.state))
            return progress(downloading->fraction);
        // An installed state keeps a full bar for as long as the facts still call the look
        // updatable or downloadable.
        if (std::holds_alternative<LookInstalled>(*facts.state)) return progress(1.0);
        return std::nullopt;
    };
    const bool offline = facts.hasDownloader && facts.offline;
    if (facts.downloaded && facts.updatable) {
        if (auto badge = running()) return badge;
        return of(offline ? Kind::updateOffline : Kind::update);
    }
    if (!facts.downloadable) return std::nullopt;
    if (auto badge = running()) return badge;
    if (facts.state && std::holds_alternative<LookDownloadFailed>(*facts.state))
        return offline ? of(Kind::offline) : failed(QStringLiteral("Try again"));
    if (!facts.hasDownloader) return of(Kind::download);
    if (offline) return of(Kind::offline);
    if (facts.needsFreshDownload) return of(Kind::freshDownload);
    return of(Kind::download);
}

}  // namespace whiskerly
