/*
 * Builds a fixed-width panel that explains how to order a drawn cat, with up to two actions below
 * the steps. Static helpers first turn the configured site and address into URLs, and the
 * constructor creates an action only when its URL exists. Both actions hand their URL to the same
 * opener, so the view itself opens nothing.
 */
#include "Settings/CustomCatInfoView.h"

#include "Diagnostics/AboutInfo.h"
#include "Theme/PillButton.h"
#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// The accent link with its trailing arrow.
class PricingLink : public QAbstractButton {
public:
    explicit PricingLink(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setText(QStringLiteral("Pricing and details"));
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(TextStyles::font(TextStyle::caption, QFont::Medium));
        // The width is the text, a gap of 3 and 10 for the arrow, which paintEvent draws 9 wide.
        // Text 100 wide therefore asks for 113. Font and gap have to match those in paintEvent, or
        // the arrow is cut off.
        return {metrics.horizontalAdvance(text()) + 3 + 10, metrics.height() + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = TextStyles::font(TextStyle::caption, QFont::Medium);
        const QFontMetrics metrics(font);
        const QColor color = Theme::accentText.resolve(this);
        painter.setFont(font);
        painter.setPen(color);
        const int textWidth = metrics.horizontalAdvance(text());
        painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        // The arrow starts 3 after the text and is centred by height: in a widget 19 high its top
        // is at (19 - 9) / 2 = 5.
        Symbol::paint(painter, QStringLiteral("arrow.up.right"), QRectF(textWidth + 3, (height() - 9) / 2.0, 9, 9),
                      color);
    }
};

}  // namespace

QString CustomCatInfoView::email(const std::optional<QString>& configured) {
    return AboutInfo::supportEmail(configured);
}

std::optional<QUrl> CustomCatInfoView::mailURL(const QString& address) {
    // The address goes in as it is, while the subject is already percent-encoded because it is
    // part of the URL's query.
    const QUrl url(QStringLiteral("mailto:") + address + QStringLiteral("?subject=My%20own%20cat%20for%20Mewtide"));
    // The empty address needs its own test, since a mailto URL with only a subject can still be
    // valid.
    if (!url.isValid() || address.isEmpty()) return std::nullopt;
    return url;
}

std::optional<QUrl> CustomCatInfoView::pricingURL(const std::optional<QUrl>& site) {
    if (!site || !site->isValid() || site->host().isEmpty()) return std::nullopt;
    // Built afresh from scheme, host and port, so the path, query and user info of the configured
    // site don't carry over. A site whose URL ends in ":8080/shop?a=1" gives one ending in
    // ":8080/#faq".
    QUrl root;
    root.setScheme(site->scheme());
    root.setHost(site->host());
    // QUrl reports -1 when the URL names no port; the scheme's default then applies.
    if (site->port() != -1) root.setPort(site->port());
    root.setPath(QStringLiteral("/"));
    root.setFragment(QStringLiteral("faq"));
    return root;
}

CustomCatInfoView::CustomCatInfoView(std::optional<QUrl> site, const std::optional<QString>& configuredEmail,
                                     AppDialogs::UrlOpener opener, QWidget* parent)
    : QWidget(parent) {
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new ThemeLabel(QStringLiteral("Your own cat"), TextStyle::headline, Theme::textPrimary));
    auto* intro = new ThemeLabel(QStringLiteral("For a small fee, we can draw your real cat as a Mewtide cat that "
                                                "walks, sits and naps on your desktop."),
                                 TextStyle::callout, Theme::textSecondary);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addWidget(new ThemeDivider);
    auto* steps = new QVBoxLayout;
    steps->setSpacing(8);
    const QStringList texts{
        QStringLiteral("Email a few clear photos of your cat to the developer."),
        QStringLiteral("We draw your cat and send you a preview to approve."),
        QStringLiteral("We email you your cat as a file. Click + under Custom (or “+ New Cat”) and choose it, or "
                       "drag it here.")};
    for (int i = 0; i < texts.size(); ++i) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* number = new ThemeLabel(QStringLiteral("%1.").arg(i + 1), TextStyles::font(TextStyle::callout, QFont::DemiBold),
                                      Theme::accentText);
        auto* text = new ThemeLabel(texts[i], TextStyle::callout, Theme::textPrimary);
        text->setWordWrap(true);
        line->addWidget(number, 0, Qt::AlignTop);
        line->addWidget(text, 1);
        // The row carries number and sentence as one accessible name, such as "1. " followed by
        // the first text, because on screen they are two separate labels.
        row->setAccessibleName(QStringLiteral("%1. %2").arg(i + 1).arg(texts[i]));
        steps->addWidget(row);
    }
    column->addLayout(steps);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    // Without a usable site pricing_ stays null, so users of pricingLink() have to check it.
    // Inside the branch site holds a value, because pricingURL returns none without one.
    if (const auto pricing = pricingURL(site)) {
        pricing_ = new PricingLink;
        pricing_->setToolTip(site->host());
        // Opener and URL are captured by value, since the constructor's parameters and locals are
        // gone by the time of a click.
        connect(pricing_, &QAbstractButton::clicked, this, [opener, url = *pricing] {
            if (opener) opener(url);
        });
        actions->addWidget(pricing_);
    }
    // The stretch is added whether or not there is a link, which keeps the e-mail button at the
    // trailing edge in both cases.
    actions->addStretch(1);
    const QString address = email(configuredEmail);
    // As with the link, emailButton_ stays null when the address forms no URL.
    if (const auto mail = mailURL(address)) {
        emailButton_ = new PillButton(PillStyle::smallSecondaryPill, QStringLiteral("Email your photos"));
        emailButton_->setSymbol(QStringLiteral("envelope.fill"), 12);
        emailButton_->setSelection(false, Theme::textPrimary, Theme::card);
        emailButton_->setToolTip(address);
        connect(emailButton_, &QAbstractButton::clicked, this, [opener, url = *mail] {
            if (opener) opener(url);
        });
        actions->addWidget(emailButton_);
    }
    column->addLayout(actions);
}

}  // namespace whiskerly
