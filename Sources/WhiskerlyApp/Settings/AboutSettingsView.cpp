/*
 * Lays out the About page: a card with the picture, name, version, credit and main buttons, and
 * below it the support and privacy links. Buttons call the hooks in the environment or the
 * settings model, and those that depend on an update service or a support address are created only
 * when it is there. The credit and the privacy button each toggle a popover, tracked by a pointer
 * that is cleared when the popover closes, so the next click opens a fresh one.
 */
#include "Settings/AboutSettingsView.h"

#include "Diagnostics/AboutInfo.h"
#include "Platform/BuildConfiguration.h"
#include "Settings/AboutNotes.h"
#include "Settings/AppSettingsViewModel.h"
#include "Theme/AppDialogs.h"
#include "Theme/ArtLibrary.h"
#include "Theme/PageArt.h"
#include "Theme/PillButton.h"
#include "Theme/ArrowPopover.h"
#include "Theme/Symbol.h"
#include "Theme/Theme.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeText.h"

#include <QDate>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// "Made with ♥": caption text, the heart in red, no frame.
class MadeWithButton final : public QAbstractButton {
public:
    // QAbstractButton draws nothing and suggests no size itself, so sizeHint() and paintEvent() do
    // both and must agree on the measurements. The heart is painted, not part of the text, hence
    // the separate accessible name; the trailing space in the text is the gap before it.
    explicit MadeWithButton(QWidget* parent) : QAbstractButton(parent) {
        setText(QStringLiteral("Made with "));
        setFont(TextStyles::font(TextStyle::caption));
        setCursor(Qt::PointingHandCursor);
        // Tab can reach the button, but a mouse click doesn't give it the focus, so clicking
        // doesn't bring up the focus line.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("Made with love"));
        setAccessibleDescription(QStringLiteral("Shows the story behind Mewtide"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The extra 2 leave one pixel at either side. With a text 60 wide and a heart of 12 the button
    // is 74 wide, and the heart runs from 61 to 73.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + heartSide() + 2, metrics.height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(Theme::textSecondary.resolve(this));
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(text());
        painter.drawText(QRect(1, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        const int side = heartSide();
        // Centered vertically: in a height of 18, a heart of 12 starts at (18 - 12) / 2 = 3.
        // Dividing by 2.0 keeps the half pixel when the difference is odd.
        Symbol::paint(painter, QStringLiteral("heart.fill"), QRectF(1 + textWidth, (height() - side) / 2.0, side, side),
                      Theme::heart.resolve(this));
        if (hasFocus()) {
            painter.setPen(QPen(Theme::accent.resolve(this), 1));
            // A one pixel pen is centered on its line, so the half pixel offset puts it inside the
            // bottom row: at a height of 18 it is drawn at 17.5 and covers 17 to 18.
            painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
        }
    }

private:
    // QFontInfo reports the size in pixels even for a font set in points, where QFont::pixelSize()
    // would answer -1.
    int heartSide() const { return QFontInfo(font()).pixelSize(); }
};

}  // namespace

AboutSettingsView::AboutSettingsView(AppSettingsViewModel* model, Environment environment, QWidget* parent)
    : QWidget(parent), model_(model), environment_(std::move(environment)) {
    if (!environment_.currentYear) environment_.currentYear = [] { return QDate::currentDate().year(); };
    if (!environment_.openUrl) environment_.openUrl = AppDialogs::systemOpener();

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget(this);
    holder->setMaximumWidth(560);
    // The holder is as wide as the page allows up to 560, then stays centered at the top.
    outer->addWidget(holder, 1, Qt::AlignTop | Qt::AlignHCenter);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto* card = new ThemeCard(20, holder);
    auto* content = card->contentLayout();
    // The card is as wide as its widest row, the buttons: the sides keep them off its edge.
    content->setContentsMargins(20, 8, 20, 8);
    content->setSpacing(16);
    auto* identity = new QVBoxLayout;
    identity->setSpacing(8);
    identity->setAlignment(Qt::AlignHCenter);
    // The light picture at double size stands for the whole artwork: if it can't be loaded, the
    // app icon with a glow takes its place.
    if (!ArtLibrary::image(QStringLiteral("about-cat_light@2x.png")).isNull()) {
        identity->addWidget(new PageArt(QStringLiteral("about-cat"), 180, 4), 0, Qt::AlignHCenter);
    } else {
        auto* icon = new QLabel(card);
        icon->setObjectName(QStringLiteral("about.icon"));
        QImage image = ArtLibrary::appIcon();
        if (image.isNull()) image = ArtLibrary::windowIcon().pixmap(128).toImage();
        // Fits the icon into 128 by 128 without distortion: an image of 256 by 128 would become
        // 128 by 64.
        icon->setPixmap(QPixmap::fromImage(image.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        // Leaves 150 - 128 = 22 pixels of height, 11 above and 11 below a square icon, as room for
        // the glow.
        icon->setFixedHeight(150);
        icon->setAlignment(Qt::AlignCenter);
        // A shadow without offset spreads evenly to all sides and so reads as a glow. The label
        // takes ownership of the effect.
        auto* glow = new QGraphicsDropShadowEffect(icon);
        QColor accent = Theme::accent.resolve(card);
        accent.setAlphaF(0.45f);
        glow->setColor(accent);
        glow->setBlurRadius(28);
        glow->setOffset(0, 0);
        icon->setGraphicsEffect(glow);
        identity->addWidget(icon, 0, Qt::AlignHCenter);
    }
    QFont nameFont = TextStyles::font(TextStyle::largeTitle);
    nameFont.setBold(true);
    identity->addWidget(new ThemeLabel(QStringLiteral("Mewtide"), nameFont, Theme::textPrimary, card), 0,
                        Qt::AlignHCenter);
    identity->addWidget(new ThemeLabel(versionText(), TextStyle::body, Theme::textSecondary, card), 0,
                        Qt::AlignHCenter);
    const ThemeColor faint{Theme::textSecondary.dark, 0.7, Theme::textSecondary.light, 0.7};
    auto* credit = new MadeWithButton(card);
    connect(credit, &QAbstractButton::clicked, this, &AboutSettingsView::toggleInspiration);
    identity->addWidget(credit, 0, Qt::AlignHCenter);
    credit_ = credit;
    auto* copyright = new ThemeLabel(copyrightText(), TextStyle::caption, faint, card);
    copyright->setObjectName(QStringLiteral("about.copyright"));
    identity->addWidget(copyright, 0, Qt::AlignHCenter);
    content->addLayout(identity);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto* whatsNew = new PillButton(PillStyle::pill, QStringLiteral("What's New…"), card);
    connect(whatsNew, &QPushButton::clicked, this, [this] {
        if (environment_.showWhatsNew) environment_.showWhatsNew();
    });
    buttons->addWidget(whatsNew);
    auto* thanks = new PillButton(PillStyle::secondaryPill, QStringLiteral("Acknowledgments…"), card);
    connect(thanks, &QPushButton::clicked, this, [this] {
        if (environment_.showAcknowledgments) environment_.showAcknowledgments();
    });
    buttons->addWidget(thanks);
    // Decided once, while the page is built. A missing model counts as no updates, and `update_`
    // is not assigned here then.
    if (model_ && model_->updatesEnabled()) {
        auto* check = new PillButton(PillStyle::secondaryPill, QStringLiteral("Check for Updates…"), card);
        connect(check, &QPushButton::clicked, this, [this] { model_->checkForUpdates(); });
        buttons->addWidget(check);
        update_ = check;
    }
    buttons->addStretch(1);
    content->addLayout(buttons);
    column->addWidget(card);

    auto* links = new QVBoxLayout;
    links->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    if (const auto url = AboutInfo::supportURL(environment_.supportURL)) {
        auto* help = new PillButton(PillStyle::smallSecondaryPill, QStringLiteral("Help & Support"), card);
        help->setSelection(false, Theme::textPrimary, Theme::card);
        // The address is copied into the handler, because the optional it comes from ends with
        // this block.
        connect(help, &QPushButton::clicked, this, [this, url = *url] { environment_.openUrl(url); });
        row->addWidget(help);
        support_ = help;
    }
    auto* privacy = new PillButton(PillStyle::smallSecondaryPill, QStringLiteral("Privacy"), holder);
    privacy->setSelection(false, Theme::textPrimary, Theme::card);
    connect(privacy, &QPushButton::clicked, this, &AboutSettingsView::togglePrivacy);
    row->addWidget(privacy);
    privacy_ = privacy;
    row->addStretch(1);
    links->addLayout(row);
    links->addWidget(new ThemeLabel(requirement, TextStyle::caption, Theme::textSecondary, holder), 0, Qt::AlignHCenter);
    // Attaching the links to the holder's layout makes the holder the parent of their widgets,
    // including the help button, which was created under the card.
    column->addLayout(links);
    column->addStretch(1);
}

// An empty version is passed on as no value, so that versionLine() can tell it from a real one.
QString AboutSettingsView::versionText() const {
    const QString version = BuildConfiguration::version();
    return AboutInfo::versionLine(version.isEmpty() ? std::nullopt : std::optional<QString>(version), std::nullopt);
}

QString AboutSettingsView::copyrightText() const { return AboutInfo::copyright(environment_.currentYear()); }

AboutSettingsView::~AboutSettingsView() {
    // Closed with the page, without telling it.
    for (ArrowPopover* popover : {inspiration_.data(), privacyPopover_.data()})
        if (popover) {
            // The callback refers to a member of this page. Clearing it before the delete keeps
            // the popover from writing to that member while the page is being torn down.
            popover->onClosed = nullptr;
            delete popover;
        }
}

// `popover` is the page's own member, passed by reference so that opening and closing both update
// it. `content` is called only when a popover is about to open, so a click that closes one builds
// nothing.
void AboutSettingsView::toggle(QPointer<ArrowPopover>& popover, QAbstractButton* anchor,
                               const std::function<QWidget*()>& content) {
    if (popover) {
        popover->close();
        return;
    }
    QWidget* shown = content();
    popover = new ArrowPopover(anchor, shown);
    // The popover takes the name of its content, such as "about.privacy", so it can be found by
    // the same name.
    popover->setObjectName(shown->objectName());
    // Closed by Escape or a click outside: the flag goes with it.
    popover->onClosed = [&popover] { popover = nullptr; };
    // Presented last, once the close callback is in place, so that even an immediate close clears
    // the pointer.
    popover->present();
}

void AboutSettingsView::toggleInspiration() {
    toggle(inspiration_, credit_, [] { return new InspirationView(); });
}

// The view is built anew at every opening, so its text follows the update setting of that moment.
// Without a model it says nothing of update checks.
void AboutSettingsView::togglePrivacy() {
    toggle(privacyPopover_, privacy_,
           [this] { return new PrivacyView(model_ && model_->updatesEnabled(), environment_.catDownloads); });
}

}  // namespace whiskerly
