/*
 * Lays out the main window: a sidebar of fixed width with the cat's card and the page rows, and
 * beside it the current page. Clicks, arrow keys and the name link all go through choose() to the
 * router, and the router's signal comes back to mark the row and replace the page. The sidebar
 * lasts as long as the view, but the cat and the page exist only between rebuildContent and
 * releaseContent, so code that touches them checks for null first. The settings store is observed
 * from show to hide, and the card is refreshed on showing to catch changes made in between.
 */
#include "MainWindow/MainWindowView.h"

#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatPreviewView.h"
#include "CatPacks/CatSelection.h"
#include "Dashboard/NameFit.h"
#include "Desktop/DesktopCatPose.h"
#include "MainWindow/BuddyStatusLine.h"
#include "MainWindow/MainWindowPages.h"
#include "MainWindow/MainWindowRouter.h"
#include "MainWindow/SpotlightSequence.h"
#include "Platform/CoordinatorTimer.h"
#include "Platform/OverlayWindowing.h"
#include "Settings/SettingsStore.h"
#include "Theme/OverlayScrollers.h"
#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace whiskerly {

namespace {

// Row measures shared by sizeHint and paintEvent, which must agree. The title starts at 10 + 22 +
// 12 = 44 and stops 10 short of the right edge.
constexpr double rowSymbolSize = 15;
constexpr double rowTitleSize = 14;
constexpr int rowSymbolColumn = 22;
constexpr int rowPaddingH = 10;
constexpr int rowPaddingV = 8;
constexpr int rowSpacing = 12;
constexpr double rowRadius = 9;
constexpr double currentFillOpacity = 0.16;
constexpr double nameBase = 18;
constexpr double nameColumn = 86;
constexpr double nameMinimum = 12;
constexpr int catBox = 60;

// The rounded card behind the cat, its name and status.
void paintSidebarCard(QPainter& painter, const QWidget* card) {
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke one unit wide reaches half a unit to each side of its path. On a card 100 wide the
    // path runs from 0.5 to 99.5 and the stroke covers 0 to 100, so nothing is clipped.
    const QRectF box = QRectF(card->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::cardBorder.resolve(card), 1));
    painter.setBrush(Theme::card.resolve(card));
    painter.drawRoundedRect(box, 16, 16);
}

// The drawing itself sits in a free function because the cat's backdrop has to paint the same card
// under the cat.
class SidebarCard final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintSidebarCard(painter, this);
    }
};

// "Give me a name": accent text with the legibility shadow, a pointing hand over it.
class NameLink final : public QAbstractButton {
public:
    explicit NameLink(QWidget* parent) : QAbstractButton(parent) {
        setText(QStringLiteral("Give me a name"));
        setFont(TextStyles::font(TextStyle::caption));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(text());
        setAccessibleDescription(QStringLiteral("Opens My Cat to set the name"));
        // With a fixed policy the size hint is the real size, so the underline and the clickable
        // area end with the words instead of filling the column.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Two pixels more than the text each way; painting gives up one of them at the right and
        // bottom.
        return {metrics.horizontalAdvance(text()) + 2, metrics.height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        Theme::drawLiftedText(painter, QRectF(rect()).adjusted(0, 0, -1, -1), Qt::AlignLeft | Qt::AlignVCenter, text(),
                              Theme::accentText.resolve(this), Theme::textLift.resolve(this));
        // The focus mark is an underline. At height - 0.5 the line of width 1 lies on the last row
        // of pixels.
        if (hasFocus()) {
            painter.setPen(QPen(Theme::accent.resolve(this), 1));
            painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
        }
    }
};

// Used for both measuring and painting, so the two cannot drift apart in size or weight.
QFont rowTitleFont(bool current) {
    return TextStyles::rounded(rowTitleSize, current ? QFont::DemiBold : QFont::Normal);
}

}  // namespace

// --- SidebarRow ---

SidebarRow::SidebarRow(AppPage page, QWidget* parent) : QAbstractButton(parent), page_(page) {
    setText(AppPages::title(page));
    setAccessibleName(text());
    setFocusPolicy(Qt::StrongFocus);
    setCheckable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("sidebar.") + toString(page));
}

// The early return keeps a repeated call from touching the checked state or repainting;
// pageChanged calls this on each row for each write to the router.
void SidebarRow::setCurrent(bool current) {
    if (current_ == current) return;
    current_ = current;
    // Assistive technologies hear the selection as the checked state.
    setCheckable(current);
    // Must follow setCheckable: a button that is not checkable ignores setChecked. When the row
    // stops being current, setCheckable(false) has already cleared the check.
    setChecked(current);
    update();
}

// Measured in the heavier weight of the current row, so a row asks for the same size whether or
// not it is selected. The content is at least 15 + 3 = 18 high: a font height of 17 gives 18 + 16
// = 34, one of 20 gives 36.
QSize SidebarRow::sizeHint() const {
    const QFontMetrics metrics(rowTitleFont(true));
    const int content = std::max(int(rowSymbolSize) + 3, metrics.height());
    return {rowPaddingH * 2 + rowSymbolColumn + rowSpacing + metrics.horizontalAdvance(text()),
            rowPaddingV * 2 + content};
}

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (current_) {
        QColor fill = Theme::accent.resolve(this);
        // Scales the colour's own alpha instead of replacing it: an opaque accent ends at 0.16, a
        // half transparent one at 0.08.
        fill.setAlphaF(float(fill.alphaF() * currentFillOpacity));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, rowRadius, rowRadius);
    }
    // Focus alone is not enough: after a mouse click the row has focus but shows no ring until the
    // keyboard has been used.
    if (hasFocus() && showsFocusRing_) {
        painter.setPen(QPen(Theme::accent.resolve(this), 1.5));
        painter.setBrush(Qt::NoBrush);
        // Moving the path in by half of the 1.5 pen keeps the ring inside the box.
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), rowRadius, rowRadius);
    }
    // Centred on the row's height: in a row 34 high the symbol starts at (34 - 15) / 2 = 9.5.
    const QRectF symbolBox(rowPaddingH, (height() - rowSymbolSize) / 2, rowSymbolColumn, rowSymbolSize);
    const QColor tint = (current_ ? Theme::accent : Theme::textSecondary).resolve(this);
    Symbol::paint(painter, AppPages::symbol(page_), symbolBox, tint);
    painter.setFont(rowTitleFont(current_));
    painter.setPen(Theme::textPrimary.resolve(this));
    const double textLeft = rowPaddingH + rowSymbolColumn + rowSpacing;
    painter.drawText(QRectF(textLeft, 0, width() - textLeft - rowPaddingH, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

void SidebarRow::setShowsFocusRing(bool shows) {
    if (showsFocusRing_ == shows) return;
    showsFocusRing_ = shows;
    update();
}

void SidebarRow::keyPressEvent(QKeyEvent* event) {
    // The sidebar moves the selection.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // An ignored key goes on to the parent, the sidebar, where MainWindowView::eventFilter
        // picks it up. QAbstractButton would otherwise handle the arrows itself and move the focus
        // without changing the page.
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// Arriving by Tab or Shift+Tab turns the ring on; other reasons leave the flag as it was, so a
// later click does not take the ring away again.
void SidebarRow::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) showsFocusRing_ = true;
    update();
}

// --- MainWindowView ---

MainWindowView::MainWindowView(MainWindowModels models, TimerFactory spotlightTimers, QWidget* parent)
    : ThemeBackground(parent), models_(models), spotlightTimers_(std::move(spotlightTimers)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Has to come before the next line, which adds the sidebar_ it creates.
    buildSidebar();
    layout->addWidget(sidebar_);
    detail_ = new QWidget(this);
    detail_->setObjectName(QStringLiteral("mainWindow.detail"));
    detailLayout_ = new QVBoxLayout(detail_);
    detailLayout_->setContentsMargins(0, 0, 0, 0);
    detailLayout_->setSpacing(0);
    // The filter sees the detail area's resizes, from which updatePageWidth works out the width
    // for the page.
    detail_->installEventFilter(this);
    // The stretch of 1 gives the detail area the width that the fixed sidebar leaves over.
    layout->addWidget(detail_, 1);

    if (models_.router) {
        connect(models_.router, &MainWindowRouter::pageChanged, this, &MainWindowView::pageChanged);
        // Only a page that already exists is told here. One built later reads the router's
        // spotlight in buildPage, so a spotlight set while the window is hidden is not lost. An
        // invalid QVariant stands for no spotlight.
        connect(models_.router, &MainWindowRouter::spotlightChanged, this, [this] {
            if (!scrollArea_ || !models_.router) return;
            const auto& value = models_.router->spotlight();
            ThemeEnvironment::set(scrollArea_, ThemeEnvironment::spotlight, value ? QVariant(*value) : QVariant());
        });
    }
    if (models_.catPose)
        connect(models_.catPose, &DesktopCatPose::stateChanged, this, [this] {
            if (sidebarCat_) refreshSidebarCat();
        });
    if (models_.catalog)
        connect(models_.catalog, &CatPackCatalog::packsChanged, this, [this] {
            if (sidebarCat_) refreshSidebarCat();
        });
}

MainWindowView::~MainWindowView() = default;

// The label wraps between words, so a single word decides whether the name fits. It is measured at
// 18 bold, and NameFit gets that width with the column of 86 and the minimum of 12.
double MainWindowView::nameSize(const QString& name) {
    const QFontMetricsF metrics(TextStyles::rounded(nameBase, QFont::Bold));
    const double width = metrics.horizontalAdvance(NameFit::longestWord(name));
    return NameFit::pointSize(nameBase, width, nameColumn, nameMinimum);
}

// A cat that jumps, lands or is dragged on the desktop is shown idle in the card, and a hidden one
// is shown asleep, so the card has a cat in either case. The remaining states are mirrored
// unchanged.
CatState MainWindowView::sidebarPose(CatState desktop) {
    switch (desktop) {
    case CatState::jump:
    case CatState::land:
    case CatState::dragged: return CatState::idle;
    case CatState::hidden: return CatState::sleep;
    default: return desktop;
    }
}

// The width between the side paddings, capped at pageMaxWidth. buildPage puts the same cap on its
// column, so the published width and the layout have to change together.
double MainWindowView::pageContentWidth(double detailWidth) {
    return std::min(detailWidth - 2 * pagePadding, pageMaxWidth);
}

void MainWindowView::buildSidebar() {
    sidebar_ = new QWidget(this);
    sidebar_->setObjectName(QStringLiteral("mainWindow.sidebar"));
    sidebar_->setFixedWidth(sidebarWidth);
    sidebar_->installEventFilter(this);
    auto* column = new QVBoxLayout(sidebar_);
    column->setContentsMargins(10, 30, 10, 12);
    column->setSpacing(0);
    column->addWidget(buildCard());
    column->addSpacing(18);

    // Makes one block of rows and records each row in rows_. The parameter is generic so that the
    // page lists need not share a container type.
    auto group = [this](auto pages) {
        auto* box = new QVBoxLayout();
        box->setSpacing(4);
        box->setContentsMargins(0, 0, 0, 0);
        for (AppPage page : pages) {
            auto* row = new SidebarRow(page, sidebar_);
            // The page is captured by value, because the loop variable is gone by the time of a
            // click.
            connect(row, &QAbstractButton::clicked, this, [this, page] { choose(page); });
            box->addWidget(row);
            rows_[page] = row;
        }
        return box;
    };
    column->addLayout(group(mainPages));
    auto* divider = new QFrame(sidebar_);
    divider->setFrameShape(QFrame::NoFrame);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette linePalette = divider->palette();
    linePalette.setColor(QPalette::Window, Theme::cardBorder.resolve(this));
    divider->setPalette(linePalette);
    column->addSpacing(12);
    auto* dividerRow = new QHBoxLayout();
    dividerRow->setContentsMargins(18, 0, 18, 0);
    dividerRow->addWidget(divider);
    column->addLayout(dividerRow);
    column->addSpacing(12);
    column->addLayout(group(secondaryPages));
    column->addStretch(1);
    column->addSpacing(16);
    column->addLayout(group(AppPages::bottomPages));

    // Tab walks the rows in sidebar order.
    QWidget* previous = nullptr;
    // Each call puts one row right after the one before, so the pairs chain into the full order.
    // The three groups above must together cover allCases: rows_[page] would add a null entry for
    // a page they leave out, and the loop below dereferences the entries.
    for (AppPage page : AppPages::allCases) {
        if (previous) setTabOrder(previous, rows_[page]);
        previous = rows_[page];
    }
    // Without a router the home page counts as current, as it does in pageChanged and buildPage.
    const AppPage current = models_.router ? models_.router->page() : AppPage::home;
    for (auto& [page, row] : rows_) row->setCurrent(page == current);
}

QWidget* MainWindowView::buildCard() {
    auto* card = new SidebarCard(sidebar_);
    card_ = card;
    card->setObjectName(QStringLiteral("mainWindow.catCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    catSlot_ = new QWidget(card);
    // The slot keeps its 60 x 60 while the cat is freed, so the card's text does not shift when
    // the cat goes or returns.
    catSlot_->setFixedSize(catBox, catBox);
    auto* slotLayout = new QVBoxLayout(catSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 4);
    row->addWidget(catSlot_, 0, Qt::AlignVCenter);
    cardText_ = new QVBoxLayout();
    cardText_->setContentsMargins(0, 0, 0, 0);
    row->addLayout(cardText_, 1);
    // Fills the text column for the first time, so cardText_ must be set by now.
    refreshCard();
    return card;
}

void MainWindowView::refreshCard() {
    const QString name = models_.store ? models_.store->preferences().catName : QString();
    // The widgets are rebuilt only when the name changes, although the store reports other
    // preferences too. cardBuilt_ lets the first call through when no name is set, since
    // shownName_ then already equals it.
    if (cardBuilt_ && name == shownName_) return;
    cardBuilt_ = true;
    shownName_ = name;
    while (QLayoutItem* item = cardText_->takeAt(0)) {
        // The widget goes through deleteLater so that a call still running inside it can finish.
        // The layout item belongs to the caller once taken and is deleted at once.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    if (!name.isEmpty()) {
        cardText_->setSpacing(3);
        auto* label = new ThemeLabel(name, TextStyles::rounded(nameSize(name), QFont::Bold), Theme::textPrimary);
        label->setWordWrap(true);
        // Room for two lines and 2 pixels: a line spacing of 22 gives 46. A name that wraps
        // further is cut off instead of stretching the card.
        label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * 2 + 2);
        label->setObjectName(QStringLiteral("mainWindow.catName"));
        nameLabel_ = label;
        // The old link is about to be deleted, so its pointer is cleared here; the other branch
        // does the same for the status line.
        nameLink_ = nullptr;
        auto* status = new BuddyStatusLine(models_.focusState, models_.dashboard, TextStyles::font(TextStyle::caption),
                                           QStringLiteral("Off hours"));
        statusLine_ = status;
        cardText_->addWidget(label);
        cardText_->addWidget(status);
    } else {
        cardText_->setSpacing(2);
        QFont buddyFont = TextStyles::font(TextStyle::body, QFont::DemiBold);
        buddyFont.setPixelSize(15);
        auto* buddy = new ThemeLabel(QStringLiteral("I'm your Buddy"), buddyFont, Theme::textPrimary);
        buddy->setWordWrap(true);
        buddy->setObjectName(QStringLiteral("mainWindow.buddy"));
        nameLabel_ = buddy;
        // Made without a parent; adding it to the card's layout below gives it one.
        auto* link = new NameLink(nullptr);
        connect(link, &QAbstractButton::clicked, this, [this] { choose(AppPage::myCat); });
        nameLink_ = link;
        statusLine_ = nullptr;
        cardText_->addWidget(buddy);
        cardText_->addWidget(link, 0, Qt::AlignLeft);
    }
}

// Collects the full set of properties afresh from the preferences, catalog and desktop pose, so
// the callers need not say what changed. It does nothing while the cat is freed, and
// rebuildContent calls it for a new cat.
void MainWindowView::refreshSidebarCat() {
    if (!sidebarCat_) return;
    CatPreviewView::Properties properties;
    // Without a store the default preferences apply.
    const AppPreferences prefs = models_.store ? models_.store->preferences() : AppPreferences{};
    if (models_.catalog) {
        // The look the desktop cat wears: the chosen one while it is valid, else the default.
        std::vector<CatCatalogEntry> valid;
        for (const CatPack& pack : models_.catalog->packs()) valid.push_back({pack.manifest.id, pack.manifest.displayName});
        // When nothing resolves, or there is no catalog, the pack keeps its default value.
        if (const auto resolved = CatSelection::resolve(prefs.selectedCatID, valid))
            properties.pack = models_.catalog->pack(*resolved);
    }
    properties.animating = false;
    properties.size = catBox;
    properties.catDisplayName = prefs.catName;
    properties.pose = sidebarPose(models_.catPose ? models_.catPose->state() : CatState::idle);
    properties.onlyWhileKey = true;
    // Either source is enough to hold the cat still: the app's own preference or the theme
    // environment.
    properties.still = prefs.reduceMotion || ThemeEnvironment::reducesMotion(this);
    properties.showsShadow = prefs.catShadow;
    properties.appearStyle = AppearStyle::puff;
    sidebarCat_->apply(properties);
}

// Can be called again at no cost: the cat and the page are each built only when absent, and
// refreshCard returns early for an unchanged name.
void MainWindowView::rebuildContent() {
    if (!sidebarCat_) {
        auto* cat = new CatPreviewView(catSlot_);
        cat->setAccessibleName(QString());
        // The window's backdrop and the card under the cat, painted once: each frame of the
        // cat then repaints its own pixels only.
        cat->setBackdrop([this, cat](QPainter& painter) {
            // The painter starts at the cat's corner, so shifting it by -at makes it draw in the
            // view's coordinates. The card's offset is then added on top: with the cat at (20, 40)
            // and the card at (10, 30), the card is drawn from (-10, -10) as seen from the cat.
            // The order of the two shifts follows from this, as both offsets are relative to the
            // view.
            const QPoint at = cat->mapTo(this, QPoint(0, 0));
            painter.translate(-at);
            ThemeBackground::paint(painter, rect(), this);
            if (card_) {
                painter.translate(card_->mapTo(this, QPoint(0, 0)));
                paintSidebarCard(painter, card_);
            }
        });
        // Its frames go to the window straight: a frame through Qt repaints and flushes by way
        // of the whole window's repaint manager, most of a frame's cost.
        if (models_.windowing)
            cat->setFramePresenter([this, windowing = models_.windowing](const QImage& pixels, const QRect& area,
                                                                          QPoint at) {
                // The window id is read for each frame, since Qt may recreate the native window.
                // internalWinId returns the current id without forcing a native window into being,
                // as winId would.
                return windowing->presentPixels(window()->internalWinId(), pixels, area, at);
            });
        // And the frames it can foresee are shown by a player of their own, off this thread.
        if (models_.windowing && models_.framePlayers) cat->setFramePlayer(models_.framePlayers());
        catSlot_->layout()->addWidget(cat);
        // Must be set before the refresh below, which returns at once while sidebarCat_ is null.
        sidebarCat_ = cat;
        refreshSidebarCat();
    }
    refreshCard();
    if (!page_) buildPage();
}

// The counterpart of rebuildContent; the rows and the card's text stay. Both objects are deleted
// at once, not through deleteLater, so their guarded pointers read null on return and the next
// rebuildContent makes new ones.
void MainWindowView::releaseContent() {
    if (sidebarCat_) {
        // Stopped first, while the widget is still whole.
        sidebarCat_->stop();
        delete sidebarCat_.data();
    }
    if (page_) delete page_.data();
    // For a scrolling page the scroll area is the page itself and the spotlight sequence is its
    // child, so both went with the delete above.
    scrollArea_ = nullptr;
    spotlight_ = nullptr;
}

// The rows follow the router even while the window is hidden. As the router also announces a
// repeated value, choosing the current page again replaces it with a fresh one.
void MainWindowView::pageChanged() {
    const AppPage current = models_.router ? models_.router->page() : AppPage::home;
    for (auto& [page, row] : rows_) row->setCurrent(page == current);
    // Only a shown window holds a page; a hidden one builds it when it shows.
    if (!page_) return;
    // The old page goes before the new one is built, so the detail layout does not hold two pages
    // at a time.
    delete page_.data();
    buildPage();
}

void MainWindowView::buildPage() {
    const AppPage current = models_.router ? models_.router->page() : AppPage::home;
    // makePageContent, when set, replaces the standard builder entirely: its null result also
    // means no content and does not fall back to pageContent.
    QWidget* content = makePageContent ? makePageContent(current) : pageContent(current, models_);
    // Home fills the detail area by itself. It returns before the scroll area, the width and the
    // spotlight sequence are set up, so none of these exist for it.
    if (current == AppPage::home) {
        QWidget* home = content;
        if (!home) {
            // The home page brings its own layout; until it exists, its title alone.
            home = new QWidget();
            auto* layout = new QVBoxLayout(home);
            layout->setContentsMargins(int(pagePadding), int(pagePadding), int(pagePadding), int(pagePadding));
            layout->addWidget(new PageHeader(AppPages::title(current)));
            layout->addStretch(1);
        }
        home->setObjectName(QStringLiteral("page.home"));
        page_ = home;
        detailLayout_->addWidget(home);
        return;
    }
    auto* area = new QScrollArea();
    area->setObjectName(QStringLiteral("page.") + toString(current));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The column follows the width of the viewport, so the page scrolls only vertically.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget();
    inner->setAutoFillBackground(false);
    auto* outer = new QHBoxLayout(inner);
    outer->setContentsMargins(int(pagePadding), int(pagePadding), int(pagePadding), int(pagePadding));
    outer->setSpacing(0);
    auto* stack = new QVBoxLayout();
    stack->setSpacing(20);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* header = new PageHeader(AppPages::title(current));
    stack->addWidget(header);
    // With null content the page still gets its header, and the stretch below keeps that at the
    // top.
    if (content) stack->addWidget(content);
    stack->addStretch(1);
    auto* column = new QWidget();
    column->setLayout(stack);
    // The cap keeps the column from growing with a wide window.
    column->setMaximumWidth(int(pageMaxWidth));
    outer->addWidget(column, 1);
    area->setWidget(inner);
    // The window's backdrop shows through: the scroll area would fill its content.
    inner->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    OverlayScrollers::apply(area);
    scrollArea_ = area;
    page_ = area;
    detailLayout_->addWidget(area);
    // Needs scrollArea_, set just above. Without this call a new page would have no width until
    // the next resize of the detail area.
    updatePageWidth();
    if (models_.router) {
        const auto& value = models_.router->spotlight();
        ThemeEnvironment::set(area, ThemeEnvironment::spotlight, value ? QVariant(*value) : QVariant());
        // The scroll area is its parent, so the sequence ends with the page. It is created after
        // the current spotlight has been put on the area.
        spotlight_ = new SpotlightSequence(*models_.router, *area, spotlightTimers_, area);
    }
    area->verticalScrollBar()->setValue(0);
}

// Publishes the content width on the scroll area, after a page is built and on each resize of the
// detail area.
void MainWindowView::updatePageWidth() {
    if (!scrollArea_) return;
    ThemeEnvironment::set(scrollArea_, ThemeEnvironment::pageContentWidth, pageContentWidth(detail_->width()));
}

// Moves the selection by `offset` in the order of allCases, the same as Tab uses, so it crosses
// the divider between groups. False means that there is no router or that the current page is not
// in the list, and the key is then left to others.
bool MainWindowView::step(int offset) {
    if (!models_.router) return false;
    const auto& order = AppPages::allCases;
    const auto found = std::ranges::find(order, models_.router->page());
    if (found == order.end()) return false;
    const auto index = std::distance(order.begin(), found) + offset;
    // There is no wrapping at the ends: Up on the first row gives index -1 and changes nothing,
    // but the result is still true, so the key counts as used.
    if (index >= 0 && index < std::ssize(order)) {
        const AppPage next = order[std::size_t(index)];
        choose(next);
        // Focus follows the selection only when it was already in the sidebar, so a step does not
        // pull it out of the page.
        if (SidebarRow* target = row(next); target && sidebar_->isAncestorOf(focusWidget()))
            target->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void MainWindowView::keyboardUsed() {
    // Once the keys are in use, the focused row wears the ring.
    for (auto& [page, row] : rows_) row->setShowsFocusRing(true);
}

// The callback runs before the router is written, because setPage signals directly and the new
// page is already built when it returns.
void MainWindowView::choose(AppPage page) {
    if (onPageChosen) onPageChosen(page);
    if (models_.router) models_.router->setPage(page);
}

// Uses find, since operator[] would insert a null row for an unknown page.
SidebarRow* MainWindowView::row(AppPage page) const {
    const auto found = rows_.find(page);
    return found == rows_.end() ? nullptr : found->second;
}

void MainWindowView::paintEvent(QPaintEvent* event) {
    ThemeBackground::paintEvent(event);
    // Called after the background is drawn but before the child widgets paint.
    if (onPainted) onPainted();
}

bool MainWindowView::event(QEvent* event) {
    // A new appearance, contrast or transparency changes what lies behind the sidebar's cat.
    if (event->type() == ThemeEnvironment::changedEventType() && sidebarCat_) sidebarCat_->invalidateBackdrop();
    return ThemeBackground::event(event);
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == detail_ && event->type() == QEvent::Resize) updatePageWidth();
    if (watched == sidebar_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Runs for each key press that reaches the sidebar, not just the arrows, and turns the
        // ring on for all rows.
        keyboardUsed();
        const int offset = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
        // Up gives -1, Down 1 and other keys 0. An arrow with a modifier held, or a step that
        // returns false, goes on to the base class.
        if (offset != 0 && key->modifiers() == Qt::NoModifier && step(offset)) {
            key->accept();
            return true;
        }
    }
    return ThemeBackground::eventFilter(watched, event);
}

void MainWindowView::showEvent(QShowEvent* event) {
    ThemeBackground::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window, and needs no new observer. The test of observation_ keeps a second one from being
    // added.
    if (event->spontaneous() || !models_.store || observation_) return;
    QPointer<MainWindowView> self(this);
    // The callback holds a QPointer, so a notice that arrives after the view is gone does nothing.
    observation_ = models_.store->addObserver([self](const AppPreferences&) {
        if (!self) return;
        self->refreshCard();
        self->refreshSidebarCat();
    });
    // The name may have changed while nothing was observed, so the card is compared with the store
    // once on showing.
    refreshCard();
}

void MainWindowView::hideEvent(QHideEvent* event) {
    ThemeBackground::hideEvent(event);
    // Only a real hide ends the observation. Minimising arrives as a spontaneous hide and leaves
    // the observer in place, which matches the test in showEvent.
    if (!event->spontaneous()) observation_.reset();
}

}  // namespace whiskerly
