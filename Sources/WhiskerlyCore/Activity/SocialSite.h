#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// The social networks the share window offers, in the order it lists them.
enum class SocialSite { x, facebook, instagram, threads, bluesky, linkedin };

namespace SocialSites {

inline constexpr std::array<SocialSite, 6> all{SocialSite::x,       SocialSite::facebook, SocialSite::instagram,
                                               SocialSite::threads, SocialSite::bluesky,  SocialSite::linkedin};

// The raw value: "x", "facebook", ... Exact and case-sensitive both ways.
QString toString(SocialSite site);
std::optional<SocialSite> fromString(const QString& raw);

QString name(SocialSite site);
// Where the site's add-a-picture control is, as the user sees it on the page.
QString addPhotoButton(SocialSite site);
// Whether the new-post page takes the text from the address.
bool fillsInText(SocialSite site);
QString host(SocialSite site);

// The site's new-post page with the text in its query where it takes one; already encoded
// (UTF-8 percent codes, upper-case hex, "+" as %2B). Never fails.
QString composeURL(SocialSite site, const QString& text);

}  // namespace SocialSites

}  // namespace whiskerly
