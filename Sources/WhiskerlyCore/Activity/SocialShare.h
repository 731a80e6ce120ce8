#pragma once

#include "Activity/ShareCard.h"

#include <QString>

namespace whiskerly::SocialShare {

QString hashtag();
// The product's web site as a bare host name (WKWebsiteHost); empty when none is configured.
QString website();

// "<title>: <breaks> this week 🐾 #Mewtide <website>"; with no website it ends at the hashtag.
QString postText(const ShareCard::Content& content, const QString& website);
QString postText(const ShareCard::Content& content);

}  // namespace whiskerly::SocialShare
