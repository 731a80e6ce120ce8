/*
 * Holds what the app knows about each social network and builds the address of its new-post page.
 * Each fact sits in its own switch over the enum, and `composeURL` joins `host`, `path` and the
 * encoded text. A new network needs an entry in each of these switches, and in `all` too, or
 * `fromString` cannot find it. The returns after the switches only serve a value outside the enum.
 */
#include "Activity/SocialSite.h"

#include <QByteArray>
#include <utility>
#include <vector>

namespace whiskerly::SocialSites {

namespace {

// Besides letters, digits and - . _ ~, which percent encoding always keeps.
const QByteArray kept = QByteArrayLiteral("!$'()*+,;:@/?");

// The characters "&", "=" and "#" are not in the kept set, so a post's own text cannot split the
// query or start a fragment: "#Mewtide" becomes "%23Mewtide".
QByteArray encoded(const QString& text) { return text.toUtf8().toPercentEncoding(kept); }

QString path(SocialSite site) {
    switch (site) {
    case SocialSite::x: return QStringLiteral("/intent/post");
    case SocialSite::facebook: return QStringLiteral("/");
    case SocialSite::instagram: return QStringLiteral("/create/select/");
    case SocialSite::threads: return QStringLiteral("/intent/post");
    case SocialSite::bluesky: return QStringLiteral("/intent/compose");
    case SocialSite::linkedin: return QStringLiteral("/feed/");
    }
    return QStringLiteral("/");
}

}  // namespace

QString toString(SocialSite site) {
    switch (site) {
    case SocialSite::x: return QStringLiteral("x");
    case SocialSite::facebook: return QStringLiteral("facebook");
    case SocialSite::instagram: return QStringLiteral("instagram");
    case SocialSite::threads: return QStringLiteral("threads");
    case SocialSite::bluesky: return QStringLiteral("bluesky");
    case SocialSite::linkedin: return QStringLiteral("linkedin");
    }
    return {};
}

std::optional<SocialSite> fromString(const QString& raw) {
    // Searching through `toString` keeps a single table for both directions, so the two cannot
    // drift apart. "x" is found, "X" is not.
    for (SocialSite site : all)
        if (toString(site) == raw) return site;
    return std::nullopt;
}

QString name(SocialSite site) {
    switch (site) {
    case SocialSite::x: return QStringLiteral("X");
    case SocialSite::facebook: return QStringLiteral("Facebook");
    case SocialSite::instagram: return QStringLiteral("Instagram");
    case SocialSite::threads: return QStringLiteral("Threads");
    case SocialSite::bluesky: return QStringLiteral("Bluesky");
    case SocialSite::linkedin: return QStringLiteral("LinkedIn");
    }
    return {};
}

QString addPhotoButton(SocialSite site) {
    switch (site) {
    case SocialSite::facebook: return QStringLiteral("Photo/video");
    case SocialSite::instagram: return QStringLiteral("Create (+), then Select from computer");
    case SocialSite::linkedin: return QStringLiteral("Media");
    case SocialSite::x:
    case SocialSite::threads:
    case SocialSite::bluesky: return QStringLiteral("the picture icon");
    }
    return {};
}

// This list is narrower than the one in `composeURL`, which also puts the text into LinkedIn's
// query; look at both when changing either.
bool fillsInText(SocialSite site) {
    return site == SocialSite::x || site == SocialSite::threads || site == SocialSite::bluesky;
}

QString host(SocialSite site) {
    switch (site) {
    case SocialSite::x: return QStringLiteral("x.com");
    case SocialSite::facebook: return QStringLiteral("www.facebook.com");
    case SocialSite::instagram: return QStringLiteral("www.instagram.com");
    case SocialSite::threads: return QStringLiteral("www.threads.net");
    case SocialSite::bluesky: return QStringLiteral("bsky.app");
    case SocialSite::linkedin: return QStringLiteral("www.linkedin.com");
    }
    return {};
}

QString composeURL(SocialSite site, const QString& text) {
    // A vector keeps the pairs in the order written, so LinkedIn's switch comes before its text in
    // the query.
    std::vector<std::pair<QString, QString>> items;
    switch (site) {
    case SocialSite::x:
    case SocialSite::threads:
    case SocialSite::bluesky: items = {{QStringLiteral("text"), text}}; break;
    case SocialSite::linkedin: items = {{QStringLiteral("shareActive"), QStringLiteral("true")}, {QStringLiteral("text"), text}}; break;
    case SocialSite::facebook:
    case SocialSite::instagram: break;
    }
    QString url = QStringLiteral("https://") + host(site) + path(site);
    // Facebook and Instagram have no pairs and get the bare page address, without a trailing "?".
    if (items.empty()) return url;
    QByteArray query;
    for (const auto& [key, value] : items) {
        if (!query.isEmpty()) query += '&';
        query += encoded(key) + '=' + encoded(value);
    }
    // Pages read a bare "+" as a blank; after encoding, so a typed "%2B" stays as typed.
    query.replace('+', QByteArrayLiteral("%2B"));
    // After encoding the query is plain ASCII, so reading it as Latin-1 loses nothing. The text
    // "a+b #c" ends up as "text=a%2Bb%20%23c", and a typed "%2B" as "%252B", because its percent
    // sign was encoded first.
    return url + QLatin1Char('?') + QString::fromLatin1(query);
}

}  // namespace whiskerly::SocialSites
