#pragma once

#include "CatLooks/CatLookDownloader.h"

#include <QString>
#include <optional>

namespace whiskerly {

// The badge a look tile carries; no badge is none.
struct CatTileBadge {
    enum class Kind { progress, failed, download, offline, freshDownload, update, updateOffline };
    Kind kind = Kind::download;
    double fraction = 0;  // progress
    QString text;         // failed

    static CatTileBadge progress(double fraction) { return {Kind::progress, fraction, {}}; }
    static CatTileBadge failed(const QString& text) { return {Kind::failed, 0, text}; }
    static CatTileBadge of(Kind kind) { return {kind, 0, {}}; }
    bool operator==(const CatTileBadge&) const = default;

    // What a tile's badge depends on.
    struct Facts {
        bool downloaded = false;    // a pack of an installed look, not a custom cat
        bool updatable = false;     // installed with another pack than the catalogue's
        bool downloadable = false;  // in the catalogue, not usable yet
        std::optional<LookDownloadState> state = std::nullopt;
        bool hasDownloader = false;
        bool offline = false;       // only with a downloader
        bool needsFreshDownload = false;
        bool operator==(const Facts&) const = default;
    };
    // An outdated downloaded look shows its update; a catalogue look its download; every
    // other look none. "Try again" is the one failure text: a download fails only offline,
    // at the server or damaged.
    static std::optional<CatTileBadge> choose(const Facts& facts);
};

}  // namespace whiskerly
