/*
 * Shows cats as a grid of hand-painted square tiles, with optional tiles at the end for a cat
 * being added and for adding one. The picker owns the properties, and look tiles read selection,
 * badges and hooks through it. apply() swaps the properties, then either rebuilds the grid or
 * refreshes the tiles in place. Hover is kept in the picker, so one look tile at a time counts as
 * hovered. Pictures have their own path: after a rebuild they change only through
 * refreshPicture().
 */
#include "Settings/CatPickerView.h"

#include "Settings/DownloadRing.h"
#include "Settings/TrashBadgeButton.h"
#include "Settings/UpdateBadgeButton.h"
#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

constexpr double cornerRadius = 12;
// Shared by the look tiles and the adding tile, so both leave the same gap above their bottom
// text.
constexpr double nameGap = 8;
constexpr double statusSymbolSize = 13;

// Lines of `text` wrapped to `width` in `font`, at most `maxLines`; the last one elided.
QStringList wrapped(const QString& text, const QFont& font, double width, int maxLines, bool* fits) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    int consumed = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The line past the limit is created only to learn that text is left over. It is not added
        // to `consumed`, so with two lines allowed and three needed, `fits` comes out false.
        if (lines.size() == maxLines) break;
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    *fits = consumed >= text.size();
    if (!*fits && !lines.isEmpty()) {
        const QString rest = text.mid(text.indexOf(lines.back()));
        // Given the kept line alone, elidedText() would find that it fits and add no ellipsis, so
        // it gets the text that follows as well.
        lines.back() = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
    }
    return lines;
}

// Draws `text` in up to `maxLines` lines inside `box`, shrinking the font down to 70 % before
// the text is cut; returns the height used.
double drawFitted(QPainter& painter, const QString& text, QFont font, const QRectF& box, int maxLines,
                  Qt::Alignment vertical) {
    // pointSizeF() is -1 for a font set in pixels, as nameFont() makes when a name size is given,
    // so the scaling works in whichever unit the font uses.
    const double full = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    const bool points = font.pointSizeF() > 0;
    QStringList lines;
    // The bound sits just under 0.7 because repeated subtraction of 0.05 drifts; the 70 % step
    // still runs, as the seventh size. If no size fits, the lines of that last one stay, already
    // elided.
    for (double scale = 1.0; scale >= 0.699; scale -= 0.05) {
        if (points)
            font.setPointSizeF(full * scale);
        else
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(full * scale))));
        bool fits = false;
        lines = wrapped(text, font, box.width(), maxLines, &fits);
        if (fits) break;
    }
    const QFontMetricsF metrics(font);
    const double height = metrics.height() * lines.size();
    // Bottom-aligned text grows upwards: two lines of height 12 start 24 above the bottom of the
    // box.
    double y = vertical & Qt::AlignBottom ? box.bottom() - height : box.top();
    painter.setFont(font);
    for (const QString& line : lines) {
        painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                         line);
        y += metrics.height();
    }
    return height;
}

// The picture with the soft dark outline that keeps a light cat visible on a light tile.
QPixmap outlined(QImage image) {
    const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1;
    // Pixel for pixel onto the canvas; the tile scales the result.
    image.setDevicePixelRatio(1);
    // Leaves room on each side for the shifted shadow copies. At ratio 2 the pad is 6 pixels,
    // while a copy moves at most 2.5 * 2 * 0.6 = 3.
    const int pad = static_cast<int>(std::ceil(3 * ratio));
    QImage canvas(image.size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QImage shadow = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends this painter before the shadow image is drawn onto the canvas.
        QPainter tint(&shadow);
        // SourceIn keeps the picture's alpha and replaces its colours, which leaves a black
        // silhouette.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shadow.rect(), QColor(0, 0, 0));
    }
    {
        QPainter painter(&canvas);
        // Each copy is about 9 % opaque. Where all eight overlap they build up to about 54 %, and
        // the edge fades out where fewer do.
        painter.setOpacity(0.28 / 3);
        const double r = 2.5 * ratio;
        for (int step = 0; step < 8; ++step) {
            const double angle = step * M_PI / 4;
            painter.drawImage(QPointF(pad + r * std::cos(angle) * 0.6, pad + r * std::sin(angle) * 0.6), shadow);
        }
        painter.setOpacity(1);
        painter.drawImage(QPoint(pad, pad), image);
    }
    // Kept at ratio 1: the tile scales it into its own target rectangle.
    return QPixmap::fromImage(canvas);
}

}  // namespace

// --- picker ---

CatPickerView::CatPickerView(QWidget* parent) : QWidget(parent) {
    SquareTileRow::Metrics metrics;
    metrics.maxSide = maxSide;
    metrics.minSide = minSide;
    metrics.minSpacing = minSpacing;
    grid_ = new SquareTileRow(metrics, this);
    grid_->setContentsMargins(gridInset, gridInset, gridInset, gridInset);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets a parent layout ask for the height that suits a given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CatPickerView::apply(Properties properties) {
    // Compared before the new properties are moved in. For the adding and add tiles only their
    // presence counts, so progress going from 0.2 to 0.3 updates the tile in place while its first
    // or last value forces a rebuild. A picker without look tiles rebuilds each time.
    const bool sameLayout = properties.columns == properties_.columns &&
                            properties.keepsColumnWidth == properties_.keepsColumnWidth &&
                            properties.cats == properties_.cats &&
                            properties.addingProgress.has_value() == properties_.addingProgress.has_value() &&
                            properties.addTile.has_value() == properties_.addTile.has_value() && !tiles_.empty();
    properties_ = std::move(properties);
    if (!sameLayout) {
        rebuild();
        return;
    }
    if (addingTile_ && properties_.addingProgress) {
        addingTile_->setProgress(*properties_.addingProgress);
        addingTile_->setCompact(properties_.columns > 4);
    }
    // Updates selection, badges and corner buttons but does not ask for the previews again; a
    // changed picture needs refreshPicture().
    refreshTiles();
}

void CatPickerView::rebuild() {
    while (QLayoutItem* item = grid_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            // Deleted later, not at once, because a hook run from a tile's own click can call
            // apply() and so end up here with that tile still on the stack. Hiding it takes it off
            // the screen right away.
            w->deleteLater();
        }
        // takeAt() hands the layout item to the caller; deleting it leaves the widget alone.
        delete item;
    }
    tiles_.clear();
    addTile_ = nullptr;
    addingTile_ = nullptr;
    // A hovered cat that is still listed stays hovered, so its new tile gets the trash button back
    // without another enter event.
    if (hoveredID_ && std::none_of(properties_.cats.begin(), properties_.cats.end(),
                                   [&](const CatCatalogEntry& e) { return e.id == *hoveredID_; }))
        hoveredID_.reset();
    // Metrics and margins are read before the old row goes, since the new one starts from them.
    SquareTileRow::Metrics metrics = grid_->metrics();
    metrics.columns = properties_.columns;
    metrics.keepsColumnWidth = properties_.keepsColumnWidth;
    const QMargins margins = grid_->contentsMargins();
    // A widget holds one layout at a time, so the old one must be gone before the new one is
    // created on this widget.
    delete grid_;
    grid_ = new SquareTileRow(metrics, this);
    grid_->setContentsMargins(margins);
    for (const CatCatalogEntry& entry : properties_.cats) {
        auto* tile = new CatLookTile(*this, entry);
        tiles_.push_back(tile);
        grid_->addWidget(tile);
        tile->refresh();
        tile->refreshPicture();
    }
    if (properties_.addingProgress) {
        addingTile_ = new AddingCatTile(*properties_.addingProgress, properties_.columns > 4, this);
        grid_->addWidget(addingTile_);
    }
    if (properties_.addTile) {
        const AddTile spec = *properties_.addTile;
        addTile_ = new AddCatTile(spec.help, spec.action, this);
        grid_->addWidget(addTile_);
    }
    updateGeometry();
}

void CatPickerView::refreshPicture(const QString& id) {
    // An id without a tile is ignored.
    if (CatLookTile* t = tile(id)) t->refreshPicture();
}

void CatPickerView::refreshTiles() {
    for (CatLookTile* t : tiles_) t->refresh();
}

void CatPickerView::tileEntered(const QString& id) {
    hoveredID_ = id;
    // Refreshes the whole grid, because the tile that was hovered before has to drop its trash
    // button too.
    refreshTiles();
}

void CatPickerView::tileLeft(const QString& id) {
    // The next tile's enter may be handled before this leave. By then the hover belongs to that
    // tile and a late leave must not clear it.
    if (hoveredID_ != id) return;
    hoveredID_.reset();
    refreshTiles();
}

CatLookTile* CatPickerView::tile(const QString& id) const {
    const auto it = std::find_if(tiles_.begin(), tiles_.end(), [&](CatLookTile* t) { return t->entry().id == id; });
    return it == tiles_.end() ? nullptr : *it;
}

// --- look tile ---

CatLookTile::CatLookTile(CatPickerView& picker, CatCatalogEntry entry)
    : QAbstractButton(&picker), picker_(picker), entry_(std::move(entry)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Reachable with the Tab key, while a mouse click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    setText(entry_.displayName);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The hook is looked up at click time, so a tile kept across apply() runs the latest one.
        if (picker_.properties().onSelect) picker_.properties().onSelect(entry_.id);
    });
}

QString CatLookTile::accessibleLabel(const QString& name, const std::optional<CatTileBadge>& badge) {
    if (badge && badge->kind == CatTileBadge::Kind::offline) return name + QStringLiteral(", offline");
    if (badge && badge->kind == CatTileBadge::Kind::update) return name + QStringLiteral(", new version available");
    return name;
}

bool CatLookTile::dimsPicture() const {
    if (!badge_) return false;
    using K = CatTileBadge::Kind;
    // The kinds left out, download, update and updateOffline, keep the picture at full strength.
    return badge_->kind == K::progress || badge_->kind == K::failed || badge_->kind == K::offline ||
           badge_->kind == K::freshDownload;
}

std::optional<QString> CatLookTile::statusSymbol() const {
    if (!badge_) return std::nullopt;
    const auto& p = picker_.properties();
    // The trash button appears in the same top right corner, so the symbol gives way to it.
    if (p.trashOnHover && picker_.hoveredID() == entry_.id) return std::nullopt;
    using K = CatTileBadge::Kind;
    switch (badge_->kind) {
    case K::failed:
    case K::download:
    case K::freshDownload: return QStringLiteral("icloud.and.arrow.down");
    case K::offline:
    case K::updateOffline: return QStringLiteral("icloud.slash");
    case K::progress:
    case K::update: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> CatLookTile::caption() const {
    if (!badge_) return std::nullopt;
    using K = CatTileBadge::Kind;
    switch (badge_->kind) {
    // A failure shows the text its badge carries; the other captions are fixed.
    case K::failed: return badge_->text;
    case K::offline: return QStringLiteral("Offline");
    case K::freshDownload: return QStringLiteral("Needs a fresh download");
    default: return std::nullopt;
    }
}

bool CatLookTile::captionIsWarning() const {
    return badge_ && (badge_->kind == CatTileBadge::Kind::failed || badge_->kind == CatTileBadge::Kind::freshDownload);
}

QStringList CatLookTile::contextCommands() const {
    const auto& p = picker_.properties();
    // Without a canRemove hook nothing is offered, and contextMenuEvent() then opens no menu.
    if (p.canRemove && p.canRemove(entry_.id)) return {p.removeTitle};
    return {};
}

void CatLookTile::refresh() {
    const auto& p = picker_.properties();
    selected_ = p.selectedID == entry_.id;
    // A click has already flipped the button's own checked state, so it is set again from the
    // picker's selection. Painting goes by selected_, not by the checked state.
    setChecked(selected_);
    badge_ = p.badge ? p.badge(entry_.id) : std::nullopt;
    setAccessibleName(accessibleLabel(entry_.displayName, badge_));

    const bool progress = badge_ && badge_->kind == CatTileBadge::Kind::progress;
    // The ring lives as long as the badge reports progress: created at the first report, updated
    // by later ones, deleted when the badge changes kind or goes.
    if (progress && !ring_) {
        ring_ = new DownloadRing(badge_->fraction, this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        ring_->show();
    } else if (progress) {
        ring_->setValue(badge_->fraction);
    } else if (ring_) {
        delete ring_;
        ring_ = nullptr;
    }

    // The corner's content: 0 nothing, 1 the update button, 2 the trash for a removable cat, 3 the
    // trash for one that cannot be removed. An update badge wins over the trash, even under the
    // pointer.
    int kind = 0;
    const bool hovered = picker_.hoveredID() == entry_.id;
    const bool removable = p.canRemove && p.canRemove(entry_.id);
    if (badge_ && badge_->kind == CatTileBadge::Kind::update)
        kind = 1;
    else if (p.trashOnHover && hovered)
        kind = removable ? 2 : 3;
    // The button is replaced only when its kind changes, so the frequent refreshes from hovering
    // leave an existing one in place.
    if (kind != cornerKind_) {
        delete corner_;
        corner_ = nullptr;
        cornerKind_ = kind;
        const QString id = entry_.id;
        const double padding = picker_.inset();
        if (kind == 1) {
            corner_ = new UpdateBadgeButton(padding, [this, id] {
                if (picker_.properties().onUpdate) picker_.properties().onUpdate(id);
            }, this);
            corner_->setAccessibleName(QStringLiteral("Update ") + entry_.displayName);
        } else if (kind >= 2) {
            corner_ = new TrashBadgeButton(padding, kind == 2, [this, id] {
                if (picker_.properties().onRemove) picker_.properties().onRemove(id);
            }, this);
            corner_->setAccessibleName(QStringLiteral("Remove ") + entry_.displayName);
        }
        if (corner_) corner_->show();
    }
    placeChildren();
    update();
}

void CatLookTile::refreshPicture() {
    const auto& p = picker_.properties();
    const std::optional<QImage> image = p.preview ? p.preview(entry_.id) : std::nullopt;
    // No preview, or a null image, leaves an empty pixmap, for which paintEvent() draws the cat
    // symbol.
    picture_ = image && !image->isNull() ? outlined(*image) : QPixmap();
    pictureRatio_ = image && image->devicePixelRatio() > 0 ? image->devicePixelRatio() : 1;
    update();
}

QFont CatLookTile::nameFont() const {
    const auto& p = picker_.properties();
    QFont font = TextStyles::font(p.columns < 5 ? TextStyle::callout : TextStyle::caption);
    if (p.nameFontSize) {
        font = QFont();
        font.setPixelSize(static_cast<int>(std::lround(*p.nameFontSize)));
    }
    // Set last so that it also applies to the fresh font made for a custom size.
    font.setWeight(selected_ ? QFont::DemiBold : QFont::Normal);
    return font;
}

QRectF CatLookTile::pictureArea() const {
    const double inset = picker_.inset();
    const QRectF content = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const double nameHeight = QFontMetricsF(nameFont()).height();
    // The picture gets what the name and the gap leave. A 100-point tile with an inset of 10 and a
    // name 15 high has 100 - 20 - 15 - 8 = 57 left. The lower bound of 0 keeps a very small tile
    // from getting a negative height.
    return QRectF(content.left(), content.top(), content.width(),
                  std::max(0.0, content.height() - nameHeight - nameGap));
}

void CatLookTile::placeChildren() {
    if (corner_) corner_->move(width() - corner_->width(), 0);
    if (ring_) {
        // Centred on the picture, not on the tile, so the ring stays clear of the name's strip.
        const QPointF centre = pictureArea().center();
        ring_->move(static_cast<int>(std::lround(centre.x() - DownloadRing::side / 2.0)),
                    static_cast<int>(std::lround(centre.y() - DownloadRing::side / 2.0)));
    }
}

void CatLookTile::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeChildren();
}

void CatLookTile::enterEvent(QEnterEvent* event) {
    picker_.tileEntered(entry_.id);
    QAbstractButton::enterEvent(event);
}

void CatLookTile::leaveEvent(QEvent* event) {
    picker_.tileLeft(entry_.id);
    QAbstractButton::leaveEvent(event);
}

void CatLookTile::contextMenuEvent(QContextMenuEvent* event) {
    const QStringList commands = contextCommands();
    if (commands.isEmpty()) return;
    QMenu menu(this);
    const QString id = entry_.id;
    // contextCommands() gives at most this one command, which is why the first entry can be tied
    // to removal.
    menu.addAction(commands.front(), this, [this, id] {
        if (picker_.properties().onRemove) picker_.properties().onRemove(id);
    });
    menu.exec(event->globalPos());
}

void CatLookTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, selected_ ? Theme::faded(Theme::accent, this, 0.22) : Theme::faded(Theme::textPrimary, this, 0.05));
    const double border = selected_ ? 2 : 1;
    QPainterPath edge;
    // A stroke is centred on its path, so the path moves in by half the border. The 2-wide
    // selected border is inset by 1 with radius 11 and stays inside the tile.
    edge.addRoundedRect(box.adjusted(border / 2, border / 2, -border / 2, -border / 2), cornerRadius - border / 2,
                        cornerRadius - border / 2);
    painter.setPen(QPen(selected_ ? Theme::accent.resolve(this) : Theme::faded(Theme::textSecondary, this, 0.25), border));
    painter.drawPath(edge);

    const QRectF area = pictureArea();
    if (!picture_.isNull()) {
        const QSizeF natural = QSizeF(picture_.size()) / pictureRatio_;
        // scaled() enlarges as well as shrinks: a square picture in an 80 by 60 area becomes 60 by
        // 60, centred.
        const QSizeF fitted = natural.scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.setOpacity(dimsPicture() ? 0.35 : 1);
        painter.drawPixmap(target, picture_, QRectF(picture_.rect()));
        painter.setOpacity(1);
    } else {
        const QRectF symbol = area.adjusted(12, 12, -12, -12);
        // An area 24 or less on a side has no room left after the insets, and the symbol is
        // skipped.
        if (symbol.width() > 0 && symbol.height() > 0)
            Symbol::paint(painter, QStringLiteral("cat"), symbol, Theme::textPrimary.resolve(this));
    }
    if (const auto symbol = statusSymbol())
        Symbol::paint(painter, *symbol,
                      QRectF(area.right() - statusSymbolSize, area.top(), statusSymbolSize, statusSymbolSize),
                      Theme::textSecondary.resolve(this));
    if (const auto text = caption()) {
        if (captionIsWarning()) {
            const QFont font = TextStyles::font(TextStyle::caption2);
            // Drawn twice: first half a point lower in the lift colour, then in the warning colour
            // on top, which gives the letters an edge against the picture.
            painter.setPen(Theme::textLift.resolve(this));
            drawFitted(painter, *text, font, area.translated(0, 0.5), 2, Qt::AlignBottom);
            painter.setPen(Theme::accentText.resolve(this));
            drawFitted(painter, *text, font, area, 2, Qt::AlignBottom);
        } else {
            painter.setPen(Theme::textSecondary.resolve(this));
            drawFitted(painter, *text, TextStyles::font(TextStyle::caption2, QFont::DemiBold), area, 3,
                       Qt::AlignBottom);
        }
    }
    const double inset = picker_.inset();
    const QFont font = nameFont();
    // The same font and height as in pictureArea(), so the name's strip and the picture keep their
    // gap. A long name shrinks before it is cut.
    const double nameHeight = QFontMetricsF(font).height();
    painter.setPen(Theme::textPrimary.resolve(this));
    drawFitted(painter, entry_.displayName, font,
               QRectF(inset, height() - inset - nameHeight, width() - 2 * inset, nameHeight), 1, Qt::AlignTop);
}

// --- add tile ---

AddCatTile::AddCatTile(const QString& help, std::function<void()> action, QWidget* parent) : QAbstractButton(parent) {
    setToolTip(help);
    setAccessibleName(QStringLiteral("Add your own cat"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // An empty action makes the click do nothing.
        if (action) action();
    });
}

void AddCatTile::enterEvent(QEnterEvent* event) {
    // Hover stays within this tile and is not reported to the picker, whose hovered id stands for
    // a cat.
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AddCatTile::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AddCatTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    if (hovering_) painter.fillPath(shape, Theme::faded(Theme::textPrimary, this, 0.05));
    QPen pen(hovering_ ? Theme::accent.resolve(this) : Theme::faded(Theme::textSecondary, this, 0.4), 1);
    pen.setCapStyle(Qt::RoundCap);
    // Counted in pen widths, here 1: six drawn, five skipped. The round caps lengthen each dash by
    // half a width at both ends.
    pen.setDashPattern({6, 5});
    painter.setPen(pen);
    painter.drawPath(shape);
    const QRectF plus(QPointF(width() / 2.0 - 12, height() / 2.0 - 12), QSizeF(24, 24));
    Symbol::paint(painter, QStringLiteral("plus"), plus, Theme::accent.resolve(this));
}

// --- adding tile ---

AddingCatTile::AddingCatTile(double progress, bool compact, QWidget* parent)
    : QWidget(parent), progress_(progress), compact_(compact), ring_(new DownloadRing(progress, this)) {
    setAccessibleName(accessibleLabel(progress));
    // One element: its ring is not read on its own.
    ring_->setAccessibleName(QString());
}

QString AddingCatTile::accessibleLabel(double progress) {
    return QStringLiteral("Adding your cat, %1 percent").arg(DownloadRing::percent(progress));
}

void AddingCatTile::setProgress(double progress) {
    progress_ = progress;
    ring_->setValue(progress);
    // Cleared again after the new value, so the ring stays unnamed whatever setValue() does to its
    // name.
    ring_->setAccessibleName(QString());
    setAccessibleName(accessibleLabel(progress));
}

void AddingCatTile::setCompact(bool compact) {
    if (compact_ == compact) return;
    compact_ = compact;
    // The tile's size has not changed, so Qt sends no resize event; calling the handler directly
    // moves the ring to the new centre. The handler therefore must not touch its event.
    resizeEvent(nullptr);
    update();
}

QRectF AddingCatTile::symbolArea() const {
    // The inset and the 12-pixel font are repeated in paintEvent(). Change them together, or the
    // ring and symbol no longer line up with the text below.
    const double inset = compact_ ? 6 : 10;
    const QRectF content = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QFont font;
    font.setPixelSize(12);
    const double text = QFontMetricsF(font).height();
    return QRectF(content.left(), content.top(), content.width(), std::max(0.0, content.height() - text - nameGap));
}

void AddingCatTile::resizeEvent(QResizeEvent*) {
    const QPointF centre = symbolArea().center();
    ring_->move(static_cast<int>(std::lround(centre.x() - DownloadRing::side / 2.0)),
                static_cast<int>(std::lround(centre.y() - DownloadRing::side / 2.0)));
}

void AddingCatTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, Theme::faded(Theme::textPrimary, this, 0.05));
    painter.setPen(QPen(Theme::faded(Theme::textSecondary, this, 0.25), 1));
    painter.drawPath(shape);
    const QRectF area = symbolArea();
    // Painted by the tile itself, so the ring, a child widget, appears on top of it.
    const QRectF symbol = area.adjusted(14, 14, -14, -14);
    if (symbol.width() > 0 && symbol.height() > 0)
        Symbol::paint(painter, QStringLiteral("cat.fill"), symbol, Theme::faded(Theme::textSecondary, this, 0.35));
    QFont font = QFont();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Theme::textSecondary.resolve(this));
    const double inset = compact_ ? 6 : 10;
    const double text = QFontMetricsF(font).height();
    painter.drawText(QRectF(inset, height() - inset - text, width() - 2 * inset, text), Qt::AlignCenter,
                     QFontMetricsF(font).elidedText(QStringLiteral("Adding…"), Qt::ElideRight, width() - 2 * inset));
}

}  // namespace whiskerly
