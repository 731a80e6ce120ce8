#pragma once

#include "Theme/AppDialogs.h"

#include <QUrl>
#include <QWidget>
#include <optional>

class QAbstractButton;

namespace whiskerly {

class PillButton;

// How to have one's own cat drawn: three steps, the pricing link and a button that starts an
// e-mail with photos. Read-only.
class CustomCatInfoView : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 320;
    // `site`: the product's web site, none hides the pricing link; `email` as configured.
    CustomCatInfoView(std::optional<QUrl> site, const std::optional<QString>& configuredEmail,
                      AppDialogs::UrlOpener opener, QWidget* parent = nullptr);

    // The support address or the placeholder.
    static QString email(const std::optional<QString>& configured);
    // "mailto:<address>?subject=My%20own%20cat%20for%20Mewtide"; none when it forms no URL.
    static std::optional<QUrl> mailURL(const QString& address);
    // The site's root page with the "faq" fragment.
    static std::optional<QUrl> pricingURL(const std::optional<QUrl>& site);

    QAbstractButton* pricingLink() const { return pricing_; }
    PillButton* emailButton() const { return emailButton_; }

private:
    QAbstractButton* pricing_ = nullptr;
    PillButton* emailButton_ = nullptr;
};

}  // namespace whiskerly
