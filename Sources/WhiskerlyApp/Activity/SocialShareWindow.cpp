/*
 * Shows the finished card and leads the user through saving it, picking a site and adding the
 * picture there. The constructor builds the widgets once; after that each action changes a little
 * state (folder_, saveState_, copied_, chosen_) and calls refresh(), which derives the texts and
 * visibility from it. Saving copies the file to the chosen folder and also tries to put the
 * picture on the clipboard, and the hint for step 3 depends on both results. Dialogs, clipboard,
 * browser and file manager are reached through services_, whose functions may be unset.
 */
#include "Activity/SocialShareWindow.h"

#include "Platform/UserDefaults.h"
#include "Theme/PillButton.h"
#include "Theme/Symbol.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// Gives a colour in the form used by both the style sheets and the rich text here, with alpha as a
// fraction: half-transparent black comes out as roughly rgba(0,0,0,0.5).
QString colorName(const QColor& c) { return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF()); }

// A link-styled text button in the accent colour.
QPushButton* linkButton(const QString& text, TextStyle style, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(TextStyles::font(style));
    // Push buttons in a dialog are auto-default and would take over Enter when focused; switching
    // that off leaves Enter to "Done".
    button->setAutoDefault(false);
    // The colour is resolved once, when the button is built.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: %1; text-align: left; }"
                                         "QPushButton:hover { text-decoration: underline; }")
                              .arg(colorName(Theme::accentText.resolve(parent))));
    return button;
}

// The picture, rounded and outlined, 344 points square at most.
class CardPicture final : public QWidget {
public:
    CardPicture(const QImage& card, QWidget* parent) : QWidget(parent), card_(card) {
        setFixedSize(QSize(344, 344));
        setAccessibleName(QStringLiteral("Your week's share card"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Inset by half a point so the 1-point outline, centred on this path, stays inside the
        // widget: its outer edge falls at 0 and its inner edge at 1.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, 16, 16);
        // The clip applies to the picture alone. If it were still set for the outline, the outer
        // half of the stroke would be cut away.
        p.save();
        p.setClipPath(path);
        p.drawImage(box, card_);
        p.restore();
        p.setPen(QPen(Theme::cardBorder.resolve(this), 1));
        p.drawPath(path);
    }

private:
    QImage card_;
};

}  // namespace

// Texts that depend on state start empty and are filled by refresh() at the end, so the widgets it
// touches must exist by then. The picture and the save folder are settled first, because the
// layout and the texts depend on them.
SocialShareWindow::SocialShareWindow(const QString& file, const QString& postText,
                                     std::function<void(QWidget*)> moreOptions, Services services, QImage drawn,
                                     QWidget* parent)
    : QDialog(parent), file_(file), fileName_(QFileInfo(file).fileName()), postText_(postText),
      services_(std::move(services)), moreOptions_(std::move(moreOptions)) {
    setObjectName(QStringLiteral("qa.dialog"));
    setWindowTitle(QStringLiteral("Share Card Preview"));
    // A closed window goes with its picture; the sharing object keeps the file.
    setAttribute(Qt::WA_DeleteOnClose, true);
    // A 1080-pixel PNG takes longer to decode than a frame lasts: the drawn picture is taken
    // as it is when there is one.
    if (!drawn.isNull() && QFileInfo(file_).isFile()) card_ = std::move(drawn);
    else card_ = QImageReader(file_).read();
    // May be none, when neither a remembered folder nor a downloads folder exists; saving then
    // fails until the user picks one.
    folder_ = saveFolder(services_.defaults, services_.downloads ? services_.downloads() : QString());

    auto* background = new ThemeBackground(this);
    // The background fills the dialog, so its paint is the one that shows the contents;
    // eventFilter() uses it to time the first display.
    background->installEventFilter(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(background);
    auto* column = new QVBoxLayout(background);
    column->setContentsMargins(28, 26, 28, 32);
    column->setSpacing(14);

    // Without a card the preview and its caption are left out, while the three steps are still
    // built.
    if (hasCard()) {
        auto* pictureColumn = new QVBoxLayout;
        pictureColumn->setSpacing(6);
        pictureColumn->addWidget(new CardPicture(card_, background), 0, Qt::AlignHCenter);
        auto* caption = new ThemeLabel(QStringLiteral("The scene and colors change with the time of day."),
                                       TextStyle::caption2, Theme::textSecondary, background);
        QFont italic = caption->font();
        italic.setItalic(true);
        caption->setFont(italic);
        pictureColumn->addWidget(caption, 0, Qt::AlignHCenter);
        pictureColumn->addSpacing(10);
        column->addLayout(pictureColumn);
    }

    // Step 1: Save Image.
    saveRow_ = new QWidget(background);
    auto* saveColumn = new QVBoxLayout(saveRow_);
    saveColumn->setContentsMargins(0, 0, 0, 0);
    saveColumn->setSpacing(6);
    auto* first = new QHBoxLayout;
    first->setSpacing(4);
    saveButton_ = linkButton(QStringLiteral("Save Image"), TextStyle::headline, saveRow_);
    saveButton_->setIcon(QIcon(Symbol::pixmap(QStringLiteral("square.and.arrow.down"), 16,
                                              Theme::accentText.resolve(this), devicePixelRatioF())));
    connect(saveButton_, &QPushButton::clicked, this, &SocialShareWindow::saveImage);
    saveTo_ = new ThemeLabel(QString(), TextStyle::callout, Theme::textSecondary, saveRow_);
    changeButton_ = linkButton(QStringLiteral("Change…"), TextStyle::callout, saveRow_);
    changeButton_->setToolTip(QStringLiteral("Pick another folder; it's remembered for next time"));
    connect(changeButton_, &QPushButton::clicked, this, &SocialShareWindow::changeFolder);
    // Shares a row with the save link, the folder text and "Change…"; refresh() shows either those
    // or this status.
    saveStatus_ = new ThemeLabel(QString(), TextStyle::callout, Theme::textPrimary, saveRow_);
    saveStatus_->setWordWrap(true);
    saveStatus_->hide();
    first->addWidget(saveButton_);
    first->addWidget(saveTo_);
    first->addWidget(changeButton_);
    first->addWidget(saveStatus_, 1);
    first->addStretch();
    saveColumn->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(4);
    alreadySaved_ = new ThemeLabel(QStringLiteral("Already saved the image?"), TextStyle::callout,
                                   Theme::textSecondary, saveRow_);
    auto* show = linkButton(QStringLiteral("Show in Folder"), TextStyle::callout, saveRow_);
    connect(show, &QPushButton::clicked, this, &SocialShareWindow::showInFolder);
    second->addWidget(alreadySaved_);
    second->addWidget(show);
    second->addStretch();
    saveColumn->addLayout(second);
    // No title: the "Save Image" link stands in the heading's place.
    column->addWidget(step(1, QString(), saveRow_));

    // Step 2: the sites.
    auto* sites = new QWidget(background);
    auto* grid = new QGridLayout(sites);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    int index = 0;
    for (SocialSite site : SocialSites::all) {
        const QString name = SocialSites::name(site);
        auto* button = linkButton(name, TextStyle::body, sites);
        button->setIcon(QIcon(Symbol::pixmap(QStringLiteral("arrow.up.right"), 11, Theme::accentText.resolve(this),
                                             devicePixelRatioF())));
        // The arrow after the name.
        button->setLayoutDirection(Qt::RightToLeft);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setObjectName(QStringLiteral("site.") + SocialSites::toString(site));
        button->setToolTip(QStringLiteral("Opens ") + name + QStringLiteral("'s new post page in your browser"));
        button->setAccessibleName(QStringLiteral("Post on ") + name);
        connect(button, &QPushButton::clicked, this, [this, site] { openSite(site); });
        // Three to a row, filled left to right: the fifth site has index 4 and goes to row 1,
        // column 1. AlignAbsolute keeps the left alignment from being mirrored in a right-to-left
        // layout.
        grid->addWidget(button, index / 3, index % 3, Qt::AlignLeft | Qt::AlignAbsolute);
        ++index;
    }
    column->addWidget(step(2, QStringLiteral("Pick where to post it"), sites));

    // Step 3: the hint.
    hint_ = new ThemeLabel(QString(), TextStyle::callout, Theme::textSecondary, background);
    hint_->setTextFormat(Qt::RichText);
    hint_->setWordWrap(true);
    hint_->setMinimumHeight(40);
    hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(step(3, QStringLiteral("Add the picture and post"), hint_));

    // The buttons.
    column->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    // Without a callback there is nothing for the button to open, so it isn't made.
    if (moreOptions_) {
        auto* more = new PillButton(PillStyle::secondaryPill, QStringLiteral("More Options…"), background);
        more->setObjectName(QStringLiteral("share.moreOptions"));
        more->setToolTip(QStringLiteral("Save Image, Copy, the sites and Show in Folder"));
        more->setAutoDefault(false);
        connect(more, &QPushButton::clicked, this, [this, more] {
            if (moreOptions_) moreOptions_(more);
        });
        buttons->addWidget(more);
    }
    auto* done = new PillButton(PillStyle::pill, QStringLiteral("Done"), background);
    done->setObjectName(QStringLiteral("share.done"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(done);
    buttons->addStretch();
    column->addLayout(buttons);

    // A 400-point column plus the 28-point margins on both sides, 456 in all. The 344-point
    // picture is centred in it with 28 points to spare on each side.
    background->setFixedWidth(400 + 28 * 2);
    refresh();
    // Ties the window to its layout's size hint: it follows when refresh() changes the texts, and
    // the user can't resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

SocialShareWindow::~SocialShareWindow() = default;

// Watches without consuming: the paint goes on as usual. Several paints may arrive before the
// timer fires and each starts one, but the exchange empties onFirstPaint, so the callback runs
// once.
bool SocialShareWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && onFirstPaint) {
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, [this] {
            if (auto first = std::exchange(onFirstPaint, nullptr)) first();
        });
    }
    return QDialog::eventFilter(watched, event);
}

// Lays out one numbered step: a badge on the left, the optional heading and the content on the
// right. The row is created under the content's current parent and then takes the content over, so
// callers must give the content a parent in this window first.
QWidget* SocialShareWindow::step(int number, const QString& title, QWidget* content) {
    auto* row = new QWidget(content->parentWidget());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto* badge = new QLabel(QString::number(number), row);
    // With the 10-pixel radius in the style sheet, 20 x 20 makes a circle.
    badge->setFixedSize(20, 20);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFont(TextStyles::font(TextStyle::caption, QFont::Bold));
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; }")
                             .arg(colorName(Theme::accent.resolve(this)), colorName(Theme::onAccent.resolve(this))));
    h->addWidget(badge, 0, Qt::AlignTop);
    auto* v = new QVBoxLayout;
    v->setSpacing(8);
    if (!title.isEmpty()) {
        auto* heading = new ThemeLabel(title, TextStyle::headline, Theme::textPrimary, row);
        heading->setMinimumHeight(20);
        // The badge is a separate label, so the number is repeated here for screen readers, as in
        // "Step 2: Pick where to post it".
        heading->setAccessibleName(QStringLiteral("Step %1: ").arg(number) + title);
        v->addWidget(heading);
    }
    content->setParent(row);
    v->addWidget(content);
    h->addLayout(v, 1);
    return row;
}

// The remembered folder wins while it still exists as a directory; a value of another type, an
// empty string or a folder since removed is passed over in favour of downloads. The stored value
// is left as it is, so a folder on an unplugged drive is used again by a later window once it is
// back.
std::optional<QString> SocialShareWindow::saveFolder(const UserDefaults* defaults, const QString& downloads) {
    if (defaults) {
        const QVariant stored = defaults->object(saveFolderKey);
        if (stored.typeId() == QMetaType::QString) {
            const QFileInfo info(stored.toString());
            if (!stored.toString().isEmpty() && info.isDir()) return info.absoluteFilePath();
        }
    }
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir()) return downloads;
    return std::nullopt;
}

// True means the destination holds the picture. An existing file there is replaced, and the
// replacement happens at commit(), after the whole content has been written.
bool SocialShareWindow::saveCopy(const QString& source, const QString& destination) {
    const QFileInfo from(source);
    if (!from.isFile()) return false;
    const QFileInfo to(destination);
    // Copying a file onto itself is already done. Canonical paths are compared so that a symlink
    // or a different spelling of the path is recognised; they are empty for missing files, hence
    // the exists() test.
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // Into a temporary beside the destination, renamed over it: a failure leaves the old file.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) return false;
    while (!in.atEnd()) {
        // At most 65536 bytes at a time, so memory use doesn't grow with the file: 150000 bytes
        // are read as 65536, 65536 and 18928.
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return false;
        }
        // A short write, as on a full disk, counts as a failure, and cancelling discards the
        // temporary file.
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

// The last part of the path, for display. cleanPath drops a trailing slash, which would otherwise
// give an empty name: "/home/me/Pictures/" shows as "Pictures". The root has no last part and is
// returned whole.
QString SocialShareWindow::folderName(const std::optional<QString>& folder) {
    if (!folder) return QStringLiteral("Downloads");
    const QString name = QFileInfo(QDir::cleanPath(*folder)).fileName();
    return name.isEmpty() ? *folder : name;
}

namespace {

// A stretch of the step 3 hint with its emphasis, so that the plain and the rich version are built
// from the same words and can't drift apart.
struct HintPiece {
    enum class Kind { plain, bold, folder } kind;
    QString text;
};

// Before a site is chosen the text is general; afterwards it names the site and its add-photo
// button. For a file card.png in Pictures, the general form reads: Once the site opens, click its
// add-a-picture button and choose “card.png” from /Pictures.
std::vector<HintPiece> hintPieces(const std::optional<SocialSite>& chosen, const QString& fileName,
                                  const QString& folderName, bool pasteable) {
    using K = HintPiece::Kind;
    const QString folderPart = QStringLiteral("/") + folderName;
    if (!chosen)
        return {{K::plain, QStringLiteral("Once the site opens, click its add-a-picture button and choose ")},
                {K::plain, QStringLiteral("“")},
                {K::bold, fileName},
                {K::plain, QStringLiteral("” from ")},
                {K::folder, folderPart},
                {K::plain, QStringLiteral(".")}};
    std::vector<HintPiece> pieces{{K::plain, QStringLiteral("In ")},
                                  {K::plain, SocialSites::name(*chosen)},
                                  {K::plain, QStringLiteral(", click ")},
                                  {K::plain, SocialSites::addPhotoButton(*chosen)},
                                  {K::plain, QStringLiteral(" and choose ")},
                                  {K::plain, QStringLiteral("“")},
                                  {K::bold, fileName},
                                  {K::plain, QStringLiteral("” from ")},
                                  {K::folder, folderPart}};
    // Offered just when the caller knows that the picture reached the clipboard.
    if (pasteable) pieces.push_back({K::plain, QStringLiteral(" (or press Ctrl+V)")});
    pieces.push_back({K::plain, QStringLiteral(". ")});
    pieces.push_back({K::plain, SocialSites::fillsInText(*chosen)
                                    ? QStringLiteral("Your words are filled in; change them if you like.")
                                    : QStringLiteral("Add a few words of your own.")});
    return pieces;
}

}  // namespace

// The hint without markup, which refresh() uses as the accessible description. Pasting is
// mentioned after a successful save; after a failed one the status line says it instead.
QString SocialShareWindow::hint() const {
    QString text;
    for (const HintPiece& piece : hintPieces(chosen_, fileName_, folderName(folder_), saveState_ == SaveState::saved && copied_))
        text += piece.text;
    return text;
}

QString SocialShareWindow::hintHtml() const {
    const QString folderColor = colorName(Theme::textPrimary.resolve(this).toRgb());
    QString html;
    for (const HintPiece& piece : hintPieces(chosen_, fileName_, folderName(folder_), saveState_ == SaveState::saved && copied_)) {
        // Escaped piece by piece, before the tags are added, so a file or folder name can't act as
        // markup: "a&b.png" becomes "a&amp;b.png", while the <b> around it stays a tag.
        const QString text = piece.text.toHtmlEscaped();
        switch (piece.kind) {
        case HintPiece::Kind::plain: html += text; break;
        case HintPiece::Kind::bold: html += QStringLiteral("<b>") + text + QStringLiteral("</b>"); break;
        case HintPiece::Kind::folder:
            html += QStringLiteral("<span style=\"color:%1\">").arg(folderColor) + text + QStringLiteral("</span>");
            break;
        }
    }
    return html;
}

// Brings the widgets in line with the current state. It can be called repeatedly, and must be
// called after a change to folder_, saveState_, copied_ or chosen_, since nothing else updates
// these texts.
void SocialShareWindow::refresh() {
    // Both values go into a single arg() call, which doesn't scan inserted text again, so a folder
    // name containing "%1" stays intact. The name is escaped because the labels show rich text.
    const QString folderSpan = QStringLiteral("<span style=\"color:%1\">/%2</span>")
                                   .arg(colorName(Theme::textPrimary.resolve(this)), folderName(folder_).toHtmlEscaped());
    const bool notYet = saveState_ == SaveState::notYet;
    saveButton_->setVisible(notYet);
    saveTo_->setVisible(notYet);
    changeButton_->setVisible(notYet);
    alreadySaved_->setVisible(notYet);
    saveStatus_->setVisible(!notYet);
    saveButton_->setToolTip(QStringLiteral("Saves the card to ") + folderName(folder_));
    saveTo_->setTextFormat(Qt::RichText);
    saveTo_->setText(QStringLiteral("to ") + folderSpan + QStringLiteral("."));
    saveStatus_->setTextFormat(Qt::RichText);
    if (saveState_ == SaveState::saved) {
        saveStatus_->setColor(Theme::textPrimary);
        saveStatus_->setFont(TextStyles::font(TextStyle::callout, QFont::DemiBold));
        saveStatus_->setText(QStringLiteral("<span style=\"color:%1\">✔</span> Saved to ").arg(colorName(Theme::success.resolve(this))) +
                             folderSpan + QStringLiteral(" as “") + fileName_.toHtmlEscaped() + QStringLiteral("”"));
    } else if (saveState_ == SaveState::failed) {
        saveStatus_->setColor(Theme::warning);
        // Promise the clipboard only when the picture is on it.
        saveStatus_->setText(QStringLiteral("The image couldn't be saved to ") + folderSpan +
                             (copied_ ? QStringLiteral(". It's copied, so you can paste it with Ctrl+V.") : QStringLiteral(".")));
    }
    hint_->setText(hintHtml());
    hint_->setAccessibleDescription(hint());
    // The texts may now wrap to more or fewer lines.
    adjustSize();
}

// Makes one attempt per window: the state leaves notYet either way, and refresh() then hides the
// save controls. The clipboard is tried first and independently of the file, so a failed save can
// still offer pasting.
void SocialShareWindow::saveImage() {
    if (saveState_ != SaveState::notYet) return;
    copied_ = hasCard() && services_.copyImage && services_.copyImage(card_);
    // With no folder at all there is no path to build, so this counts as a failed save, which the
    // texts report under the name "Downloads".
    if (!folder_)
        saveState_ = SaveState::failed;
    else
        saveState_ = saveCopy(file_, QDir(*folder_).filePath(fileName_)) ? SaveState::saved : SaveState::failed;
    refresh();
}

// Cancelling changes nothing. A picked folder is used for this window even without defaults to
// store it in; with them, saveFolder() finds it the next time.
void SocialShareWindow::changeFolder() {
    if (!services_.pickFolder) return;
    const QString start = folder_.value_or(QString());
    const std::optional<QString> picked = services_.pickFolder(start, this);
    if (!picked) return;
    if (services_.defaults) services_.defaults->set(saveFolderKey, *picked);
    folder_ = *picked;
    refresh();
}

// The hint is switched to the chosen site before the browser is asked to open, so the instructions
// are set when the user comes back. It works before saving too.
void SocialShareWindow::openSite(SocialSite site) {
    chosen_ = site;
    refresh();
    // composeURL's result is taken as already percent-encoded; the post text is part of what it is
    // given.
    if (services_.openUrl) services_.openUrl(QUrl::fromEncoded(SocialSites::composeURL(site, postText_).toUtf8()));
}

// Checks the disk rather than saveState_, so a copy with the same name from an earlier window is
// found as well. If the copy isn't there, the folder itself is opened instead.
void SocialShareWindow::showInFolder() {
    if (!folder_) return;
    const QString saved = QDir(*folder_).filePath(fileName_);
    if (QFileInfo::exists(saved)) {
        if (services_.reveal) services_.reveal(saved);
    } else if (services_.openFolder) {
        services_.openFolder(*folder_);
    }
}

}  // namespace whiskerly
