#include "Settings/AboutSettingsView.h"

#include "Diagnostics/AboutInfo.h"
#include "Platform/BuildConfiguration.h"
#include "Settings/AppSettingsViewModel.h"
#include "Theme/AppDialogs.h"
#include "Theme/ArtLibrary.h"
#include "Theme/PageArt.h"
#include "Theme/PillButton.h"
#include "Theme/Theme.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeText.h"
#include "Theme/ThemeBackground.h"

#include <QDate>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

ThemeLabel* wrapped(const QString& text, TextStyle style, ThemeColor color, QWidget* parent) {
    auto* label = new ThemeLabel(text, style, color, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QString AboutSettingsView::onlineText(bool updateChecks, bool catDownloads) {
    QString online;
    if (updateChecks && catDownloads)
        online = QStringLiteral("Mewtide goes online only to check for updates about once a day and to download the "
                                "cats you pick.");
    else if (updateChecks)
        online = QStringLiteral("Mewtide goes online only to check for updates about once a day.");
    else if (catDownloads)
        online = QStringLiteral("Mewtide goes online only to download the cats you pick.");
    else
        online = QStringLiteral("Mewtide doesn't go online.");
    return online + QStringLiteral(" A problem report is sent only when you choose to send it.");
}

AboutSettingsView::AboutSettingsView(AppSettingsViewModel* model, Environment environment, QWidget* parent)
    : QWidget(parent), model_(model), environment_(std::move(environment)) {
    if (!environment_.currentYear) environment_.currentYear = [] { return QDate::currentDate().year(); };
    if (!environment_.openUrl) environment_.openUrl = AppDialogs::systemOpener();

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget(this);
    holder->setMaximumWidth(560);
    outer->addWidget(holder, 1, Qt::AlignTop | Qt::AlignHCenter);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto* card = new ThemeCard(20, holder);
    auto* content = card->contentLayout();
    content->setContentsMargins(0, 8, 0, 8);
    content->setSpacing(16);
    auto* identity = new QVBoxLayout;
    identity->setSpacing(8);
    identity->setAlignment(Qt::AlignHCenter);
    if (!ArtLibrary::image(QStringLiteral("about-cat_light@2x.png")).isNull()) {
        identity->addWidget(new PageArt(QStringLiteral("about-cat"), 180, 4), 0, Qt::AlignHCenter);
    } else {
        auto* icon = new QLabel(card);
        icon->setObjectName(QStringLiteral("about.icon"));
        QImage image = ArtLibrary::appIcon();
        if (image.isNull()) image = ArtLibrary::windowIcon().pixmap(128).toImage();
        icon->setPixmap(QPixmap::fromImage(image.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        icon->setFixedHeight(150);
        icon->setAlignment(Qt::AlignCenter);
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
    column->addLayout(links);
    column->addStretch(1);
}

QString AboutSettingsView::versionText() const {
    const QString version = BuildConfiguration::version();
    return AboutInfo::versionLine(version.isEmpty() ? std::nullopt : std::optional<QString>(version), std::nullopt);
}

QString AboutSettingsView::copyrightText() const { return AboutInfo::copyright(environment_.currentYear()); }

void AboutSettingsView::togglePrivacy() {
    if (privacyPopup_ && privacyPopup_->isVisible()) {
        privacyPopup_->hide();
        return;
    }
    if (!privacyPopup_) {
        privacyPopup_ = new QFrame(this, Qt::Popup);
        privacyPopup_->setObjectName(QStringLiteral("about.privacy"));
        privacyPopup_->setFixedWidth(320);
        auto* layout = new QVBoxLayout(privacyPopup_);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(10);
        auto* background = new ThemeBackground(privacyPopup_);
        background->lower();
        layout->addWidget(wrapped(QStringLiteral("Your privacy"), TextStyle::headline, Theme::textPrimary, privacyPopup_));
        layout->addWidget(wrapped(QStringLiteral("Your settings, reminders and focus history are kept only on this "
                                                 "computer. Cat lines come with Mewtide and are picked on this "
                                                 "computer too."),
                                  TextStyle::body, Theme::textPrimary, privacyPopup_));
        const bool updates = model_ && model_->updatesEnabled();
        layout->addWidget(wrapped(onlineText(updates, environment_.catDownloads), TextStyle::callout,
                                  Theme::textSecondary, privacyPopup_));
        privacyPopup_->adjustSize();
        background->setGeometry(privacyPopup_->rect());
    }
    const QPoint below = privacy_->mapToGlobal(QPoint(privacy_->width() / 2, privacy_->height()));
    privacyPopup_->move(below.x() - privacyPopup_->width() / 2, below.y() + 4);
    privacyPopup_->show();
}

}  // namespace whiskerly
