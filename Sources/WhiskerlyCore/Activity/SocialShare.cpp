/*
 * Builds the post text that goes with the share picture from the card's title and break count. The
 * shorter `postText` looks up the configured website and passes it to the longer one.
 */
#include "Activity/SocialShare.h"

#include "Platform/BuildConfiguration.h"

namespace whiskerly::SocialShare {

QString hashtag() { return QStringLiteral("#Mewtide"); }

QString website() { return BuildConfiguration::value(QStringLiteral("WKWebsiteHost")).value_or(QString()); }

QString postText(const ShareCard::Content& content, const QString& website) {
    QString text = content.title + QStringLiteral(": ") + content.breaksText() + QStringLiteral(" this week ") +
                   QString::fromUtf8("\xF0\x9F\x90\xBE") + QLatin1Char(' ') + hashtag();
    // The blank is added together with the website, so a post without one has no trailing blank.
    if (!website.isEmpty()) text += QLatin1Char(' ') + website;
    return text;
}

QString postText(const ShareCard::Content& content) { return postText(content, website()); }

}  // namespace whiskerly::SocialShare
