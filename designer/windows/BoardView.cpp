/*
 * A widget that draws an album's pictures as a grid of thumbnails, each with a caption.
 * BoardGeometry lays the grid out in twips, and every drawing or hit test converts twips to pixels
 * through the screen's DPI and the external scroll bar's offset. BoardModel holds the items and
 * their selection. ThumbnailLoader decodes pictures in the background; its ready signal repaints
 * just the affected cells. A press on a picture is settled at release: as a selection click, as a
 * popup for the right button, or, after a drag past the start distance, as a move handed to
 * onMoveBefore.
 */
#include "BoardView.h"

#include <albumstore/Connection.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

namespace picbook::designer {

namespace {

// Colours are stored with red in the low byte: 0x00FF0000 gives blue 255, and 0x000000FF gives red
// 255.
QColor fromBgr(quint32 bgr) {
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// Beyond the thumbnails in view, this many screens below are decoded ahead,
// so scrolling down finds them ready.
constexpr int kScreensAhead = 1;

} // namespace

// The scroll bar belongs to the caller and must outlive the view. Any scroll change asks for the
// thumbnails now in view and repaints.
BoardView::BoardView(QScrollBar &scrollBar, QWidget *parent)
    : QWidget(parent), m_scrollBar(scrollBar) {
    setObjectName(QStringLiteral("picContain"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    m_scrollBar.setRange(0, 0);
    m_scrollBar.setSingleStep(100);
    m_scrollBar.setPageStep(500);
    m_scrollBar.setEnabled(false);
    connect(&m_scrollBar, &QScrollBar::valueChanged, this, [this] {
        askForThumbnails();
        update();
    });
    connect(&m_loader, &ThumbnailLoader::ready, this, &BoardView::onThumbnailReady);
}

double BoardView::twipsPerPixel() const {
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    // A twip is 1/1440 inch, so at 96 dpi one pixel is 15 twips; 96 dpi is also the fallback when
    // there is no screen or the DPI is not positive.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

QRect BoardView::toPixels(const QRect &twips) const {
    const double t = twipsPerPixel();
    const int offset = scrollTwips();
    // The scroll offset is subtracted before dividing: at 15 twips per pixel, a top of 3000 twips
    // with an offset of 1500 lands at pixel row 100.
    return QRect(qRound(twips.left() / t), qRound((twips.top() - offset) / t),
                 qRound(twips.width() / t), qRound(twips.height() / t));
}

QPoint BoardView::toBoard(QPoint pixel) const {
    const double t = twipsPerPixel();
    // The inverse of toPixels, adding the scroll offset back after scaling to twips.
    return QPoint(qRound(pixel.x() * t), qRound(pixel.y() * t) + scrollTwips());
}

int BoardView::scrollTwips() const {
    // With the scroll bar disabled the whole board fits, so the offset is zero.
    return m_scrollBar.isEnabled() ? m_geometry.scrollOffset(m_scrollBar.value(), m_model.count())
                                   : 0;
}

QSize BoardView::thumbnailPixelSize() const {
    const double t = twipsPerPixel();
    // Clamped to at least one pixel each way, so a tiny thumbnail size still asks the loader for a
    // real image.
    return QSize(std::max(1, qRound(m_geometry.thumbnail.width() / t)),
                 std::max(1, qRound(m_geometry.thumbnail.height() / t)));
}

QRect BoardView::thumbnailPixels(int k) const {
    return toPixels(m_geometry.thumbnailRect(k));
}

QPoint BoardView::thumbnailCentre(int k) const {
    return thumbnailPixels(k).center();
}

std::optional<int> BoardView::thumbnailAt(QPoint pixel) const {
    const std::optional<int> k = m_geometry.itemAt(toBoard(pixel), m_model.count());
    // Requiring the point to lie inside the picture rectangle means a point on an item's caption
    // yields no thumbnail.
    if (!k || !m_geometry.thumbnailRect(*k).contains(toBoard(pixel)))
        return std::nullopt;
    return k;
}

bool BoardView::rebuild(db::Connection &album, const QString &workingCopy,
                        const QString &databasePassword, QString *error, const LongWork &longWork) {
    // Saved because arrange below resets the scroll bar to 0; it is restored once the new layout
    // is known.
    const int scroll = m_scrollBar.value();
    m_loader.setAlbum(workingCopy, databasePassword);
    if (longWork) {
        // Events run while the query does: the board must not show the
        // previous album's items with this album's pictures meanwhile.
        m_model.clear();
        m_pressed.reset();
        m_dragging = false;
        arrange();
        update();
    }
    // The state below is reset and the layout redone whether or not the load succeeded, and the
    // load result is passed back to the caller.
    const bool loaded = m_model.load(album, error, longWork);
    m_pressed.reset();
    m_dragging = false;
    m_dropTarget.reset();
    arrange();
    if (m_scrollBar.isEnabled())
        m_scrollBar.setValue(scroll);
    askForThumbnails();
    emit selectionChanged(0, BoardModel::rebuiltStatusText());
    update();
    return loaded;
}

void BoardView::clear() {
    m_model.clear();
    // Empty path and password leave the loader with no album, and the progress counters drop to 0
    // of 0.
    m_loader.setAlbum({}, {});
    m_pressed.reset();
    m_dragging = false;
    arrange();
    m_asked = m_done = 0;
    emit paintProgress(0, 0);
    emit selectionChanged(0, BoardModel::rebuiltStatusText());
    update();
}

void BoardView::forgetThumbnails() {
    m_loader.forget();
}

void BoardView::setThumbnailSize(QSize twips) {
    m_geometry.thumbnail = twips;
    arrange();
    askForThumbnails();
    update();
}

void BoardView::setBorder(bool on) {
    m_border = on;
    update();
}

void BoardView::arrange() {
    const double t = twipsPerPixel();
    m_geometry.innerWidth = qRound(width() * t);
    m_geometry.innerHeight = qRound(height() * t);
    const bool scrollable = m_geometry.scrollable(m_model.count());
    // Signals are blocked so the reset to 0 does not trigger a thumbnail request and repaint for a
    // position callers are about to restore.
    const QSignalBlocker quiet(&m_scrollBar);
    m_scrollBar.setValue(0);
    m_scrollBar.setRange(0, scrollable ? BoardGeometry::kScrollRange : 0);
    m_scrollBar.setEnabled(scrollable);
}

void BoardView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Read before arrange resets it; restoring with signals blocked avoids a second request, and
    // askForThumbnails is then called once for the new size.
    const int scroll = m_scrollBar.value();
    arrange();
    if (m_scrollBar.isEnabled()) {
        const QSignalBlocker quiet(&m_scrollBar);
        m_scrollBar.setValue(scroll);
    }
    askForThumbnails();
}

void BoardView::askForThumbnails() {
    const int count = m_model.count();
    const QSize size = thumbnailPixelSize();
    std::vector<ThumbnailLoader::Request> wanted;
    const std::optional<std::pair<int, int>> inView =
        m_geometry.visible(m_scrollBar.isEnabled() ? m_scrollBar.value() : 0, count);
    if (inView) {
        const int perScreen = inView->second - inView->first + 1;
        // One screen ahead beyond the view: with items 10 to 19 in view, perScreen is 10 and
        // requests run to item 29, or to the last item if that comes sooner.
        const int last = std::min(count - 1, inView->second + kScreensAhead * perScreen);
        // Only pictures not already held at the current pixel size are requested, so the progress
        // count covers just the work still to do.
        for (int k = inView->first; k <= last; ++k)
            if (m_loader.thumbnail(m_model.items()[size_t(k)].row.picId, size).isNull())
                wanted.push_back({m_model.items()[size_t(k)].row.picId, size});
    }
    // The list is passed even when empty, and the progress counters restart from 0 on every call.
    m_loader.want(wanted);
    m_asked = int(wanted.size());
    m_done = 0;
    emit paintProgress(m_done, m_asked);
}

void BoardView::onThumbnailReady(qint64 picId, QSize size) {
    // A result for a size no longer in use, for example from before a resize, neither counts as
    // progress nor repaints.
    if (size != thumbnailPixelSize())
        return;
    if (m_done < m_asked)
        emit paintProgress(++m_done, m_asked);
    // Every item showing this picture is checked, and only cells on screen are repainted, each as
    // its own region.
    for (int k = 0; k < m_model.count(); ++k)
        if (m_model.items()[size_t(k)].row.picId == picId) {
            const QRect r = thumbnailPixels(k);
            if (r.intersects(rect()))
                update(r);
        }
}

void BoardView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QPalette &pal = palette();
    painter.fillRect(event->rect(), pal.color(QPalette::Window));
    const int count = m_model.count();
    const std::optional<std::pair<int, int>> inView =
        m_geometry.visible(m_scrollBar.isEnabled() ? m_scrollBar.value() : 0, count);
    if (!inView)
        return;
    const QColor back = fromBgr(m_model.backColor());
    const QSize box = thumbnailPixelSize();
    for (int k = inView->first; k <= inView->second; ++k) {
        const BoardModel::Item &item = m_model.items()[size_t(k)];
        const QRect picture = thumbnailPixels(k);
        const QRect caption = toPixels(m_geometry.captionRect(k));
        // Only items touching the exposed region are drawn; the background fill above covers the
        // rest.
        if (!picture.united(caption).intersects(event->rect()))
            continue;
        painter.fillRect(picture, back);
        const QImage image = m_loader.thumbnail(item.row.picId, box);
        if (!image.isNull()) {
            // Fitted and centred; a picture smaller than its box keeps its size.
            const QSize drawn = image.size().scaled(picture.size(), Qt::KeepAspectRatio);
            // A 200×100 image in a 100×100 box is drawn at 100×50, 25 pixels from the top; a 60×40
            // image stays 60×40, centred.
            const QSize size =
                image.width() <= picture.width() && image.height() <= picture.height()
                    ? image.size()
                    : drawn;
            const QRect target(picture.left() + (picture.width() - size.width()) / 2,
                               picture.top() + (picture.height() - size.height()) / 2, size.width(),
                               size.height());
            painter.drawImage(target, image);
        }
        // Selection shows as a red caption strip; the text keeps 2 pixels of margin each side and
        // is elided to fit.
        painter.fillRect(caption, item.selected ? QColor(255, 0, 0) : pal.color(QPalette::Button));
        painter.setPen(pal.color(QPalette::ButtonText));
        painter.drawText(
            caption.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(item.caption(k), Qt::ElideRight, caption.width() - 4));
        if (m_border) {
            painter.setPen(pal.color(QPalette::Shadow));
            // Shrunk by one pixel so the outline stays inside the cell.
            painter.drawRect(picture.adjusted(0, 0, -1, -1));
            painter.drawRect(caption.adjusted(0, 0, -1, -1));
        }
    }
    if (m_dragging && m_dropTarget) {
        // Where the selection would go: a bar left of the target, or right
        // of the last thumbnail when it would go to the end.
        const bool atEnd = *m_dropTarget >= count;
        // The bar is 3 pixels wide, drawn 5 pixels left of the target cell, or 3 pixels past the
        // last cell's right edge.
        const QRect r = thumbnailPixels(atEnd ? count - 1 : *m_dropTarget);
        const int x = atEnd ? r.right() + 3 : r.left() - 5;
        painter.fillRect(QRect(x, r.top(), 3, r.height()), pal.color(QPalette::Highlight));
    }
}

void BoardView::clickThumbnail(int k, bool ctrlOrShift) {
    m_model.click(k, ctrlOrShift);
    announceSelection();
    update();
}

void BoardView::announceSelection() {
    emit selectionChanged(m_model.selectedCount(), m_model.statusText());
}

void BoardView::mousePressEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    const std::optional<int> k = thumbnailAt(at);
    if (!k) {
        // A caption takes clicks; between items nothing happens.
        const std::optional<int> item = m_geometry.itemAt(toBoard(at), m_model.count());
        if (item && event->button() == Qt::LeftButton)
            clickThumbnail(*item, event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
        return;
    }
    // A press on a picture only records where it started; release or move decides between a click
    // and a drag.
    m_pressed = k;
    m_pressPoint = at;
    m_dragging = false;
    m_dropTarget.reset();
}

void BoardView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    // Movement shorter than the platform's drag distance, measured as the Manhattan length, is not
    // a drag.
    if (!m_dragging && (at - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_dragging) {
        m_dragging = true;
        setCursor(Qt::SizeAllCursor);
    }
    const std::optional<int> target = m_geometry.dropPosition(toBoard(at), m_model.count());
    // Repaints only when the drop position changes, not on every mouse move.
    if (target != m_dropTarget) {
        m_dropTarget = target;
        update();
    }
}

void BoardView::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_pressed)
        return;
    const int pressed = *m_pressed;
    const bool dragged = m_dragging;
    // Press and drag state are cleared first, so every return below leaves the view idle.
    m_pressed.reset();
    m_dragging = false;
    m_dropTarget.reset();
    unsetCursor();
    update();
    if (event->button() == Qt::RightButton) {
        // The right button opens the popup when one is set, whether or not the mouse moved.
        if (m_popup)
            m_popup->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const bool ctrlOrShift = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // A click, or a drag with nothing to move, is a selection click.
    if (!dragged || ctrlOrShift || m_model.selectedCount() == 0) {
        // After a drag, the item under the release point is clicked, falling back to the pressed
        // item when the release is not on a picture.
        clickThumbnail(dragged ? thumbnailAt(event->position().toPoint()).value_or(pressed)
                               : pressed,
                       ctrlOrShift);
        return;
    }
    const std::optional<int> target =
        m_geometry.dropPosition(toBoard(event->position().toPoint()), m_model.count());
    // Dropping the selection at the pressed item's own position moves nothing.
    if (target && *target != pressed && onMoveBefore)
        onMoveBefore(*target);
    // The rebuild deselected everything; what now stands where the drag
    // began is selected, as a click there would.
    if (pressed < m_model.count())
        clickThumbnail(pressed, false);
}

void BoardView::mouseDoubleClickEvent(QMouseEvent *event) {
    const std::optional<int> k = thumbnailAt(event->position().toPoint());
    if (!k || event->button() != Qt::LeftButton)
        return;
    // The item is selected alone first, so onActivate acts on just the double-clicked picture.
    clickThumbnail(*k, false);
    if (onActivate)
        onActivate();
}

void BoardView::wheelEvent(QWheelEvent *event) {
    // When everything fits, the wheel does nothing.
    if (m_scrollBar.isEnabled())
        QApplication::sendEvent(&m_scrollBar, event);
}

bool BoardView::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QPoint board = toBoard(help->pos());
        // Tooltips use itemAt rather than thumbnailAt so captions get them too: a picture shows
        // its description, a caption shows its caption text.
        const std::optional<int> k = m_geometry.itemAt(board, m_model.count());
        if (!k) {
            QToolTip::hideText();
            event->ignore();
            // The event is reported as handled so QWidget does not show its own tooltip.
            return true;
        }
        const BoardModel::Item &item = m_model.items()[size_t(*k)];
        const bool onPicture = m_geometry.thumbnailRect(*k).contains(board);
        const QString tip = onPicture ? item.description : item.caption(*k);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace picbook::designer
