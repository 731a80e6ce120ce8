/*
 * Assembles a separate window with a heading, a piece of art, a divider and a text browser that
 * fills the rest, and brings it to the front on request. The constructor builds everything once
 * around the document it is handed; present can then be called repeatedly, since closing leaves
 * the object alive.
 */
#include "Settings/ThemedTextWindow.h"

#include "Theme/ArtSlot.h"
#include "Theme/ThemeDivider.h"
#include "Theme/Theme.h"
#include "Theme/ThemeText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace whiskerly {

ThemedTextWindow::ThemedTextWindow(const QString& title, const QString& art, QTextDocument* text, QWidget* parent)
    : ThemeBackground(parent) {
    // Makes this a top-level window even when it has a parent, which then still owns it.
    setWindowFlag(Qt::Window);
    setObjectName(windowName);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(500, 580);
    setMinimumSize(400, 320);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 4, 24, 10);
    header->setSpacing(12);
    QFont titleFont = TextStyles::font(TextStyle::title2);
    titleFont.setWeight(QFont::DemiBold);
    auto* heading = new ThemeLabel(title, titleFont, Theme::textPrimary, this);
    heading->setAccessibleName(title);
    header->addWidget(heading);
    header->addStretch(1);
    header->addSpacing(8);
    header->addWidget(new ArtSlot(art, QImage(), QSizeF(74, 58), std::nullopt, ArtSlot::Layout::fixed,
                                  ArtSlot::FallbackPlacement::asIs, this));
    layout->addLayout(header);
    layout->addWidget(new ThemeDivider(this));

    browser_ = new QTextBrowser(this);
    // The browser becomes the document's owner, so the two are destroyed together. The document
    // must not be null, as it is used here unchecked.
    text->setParent(browser_);
    browser_->setDocument(text);
    browser_->setReadOnly(true);
    // Set after setReadOnly, which resets the interaction flags itself. The keyboard flags let
    // text be selected and links be followed without a mouse.
    browser_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                      Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    browser_->setOpenExternalLinks(true);
    browser_->setFrameShape(QFrame::NoFrame);
    // The viewport and the style sheet both have to give up their fill for the window's own
    // background to show behind the text.
    browser_->viewport()->setAutoFillBackground(false);
    browser_->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    browser_->document()->setDocumentMargin(14);
    browser_->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(browser_, 1);
}

void ThemedTextWindow::present(QWidget* anchor) {
    // A window already on screen stays where the user put it. Otherwise its centre goes to the
    // middle of the available area: at 500 by 580 the corner lies 250 left of and 290 above that
    // point. A null anchor falls back to the primary screen.
    if (!isVisible()) {
        QScreen* screen = anchor && anchor->window()->screen() ? anchor->window()->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    show();
    raise();
    activateWindow();
}

}  // namespace whiskerly
