#pragma once

#include <designer/app/BoardGeometry.h>
#include <designer/app/BoardModel.h>
#include <designer/app/ThumbnailLoader.h>
#include <platform/BackgroundWork.h>

#include <QWidget>
#include <functional>
#include <optional>

class QMenu;
class QScrollBar;

namespace picbook::db {
class Connection;
}

namespace picbook::designer {

// The thumbnail board: every position of the play order as a thumbnail with
// its caption line, painted by one widget over the board model, scrolled by
// the window's scroll bar (0 .. 10000). Thumbnails come from the loader and
// appear as they are decoded; the ones in view are asked for first.
class BoardView : public QWidget {
    Q_OBJECT
public:
    BoardView(QScrollBar &scrollBar, QWidget *parent = nullptr);

    // Rebuilds from the album: the play order, titles and sizes in one
    // query; the scroll value is kept. False with *error on failure (the
    // board is then empty). With longWork the query runs through it and the
    // board stays empty until it has ended (see BoardModel::load).
    bool rebuild(db::Connection &album, const QString &workingCopy, const QString &databasePassword,
                 QString *error = nullptr, const LongWork &longWork = {});
    // No album: an empty board.
    void clear();
    // Refresh: every thumbnail is decoded again at the next rebuild.
    void forgetThumbnails();

    void setThumbnailSize(QSize twips);
    [[nodiscard]] QSize thumbnailSize() const { return m_geometry.thumbnail; }
    void setBorder(bool on);
    // The menu a right button release on a thumbnail pops up.
    void setPopupMenu(QMenu *menu) { m_popup = menu; }

    [[nodiscard]] const BoardModel &model() const { return m_model; }
    [[nodiscard]] const BoardGeometry &geometry() const { return m_geometry; }
    [[nodiscard]] ThumbnailLoader &loader() { return m_loader; }
    // The board's inner width in twips (for the zoom limits).
    [[nodiscard]] int innerWidthTwips() const { return m_geometry.innerWidth; }

    // Selection as a caption click does; emits selectionChanged.
    void clickThumbnail(int k, bool ctrlOrShift);
    // Pixel position of thumbnail k's centre, as it is scrolled now.
    [[nodiscard]] QPoint thumbnailCentre(int k) const;
    [[nodiscard]] QRect thumbnailPixels(int k) const;

    // A drop asks the selection to move before position target (0 .. count).
    std::function<void(int target)> onMoveBefore;
    // A double click on a thumbnail.
    std::function<void()> onActivate;

signals:
    void selectionChanged(int count, const QString &statusText);
    // Thumbnails decoded of those asked for since the last rebuild or scroll.
    void paintProgress(int done, int total);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] double twipsPerPixel() const;
    [[nodiscard]] QRect toPixels(const QRect &twips) const;
    // A widget point in unscrolled board twips.
    [[nodiscard]] QPoint toBoard(QPoint pixel) const;
    [[nodiscard]] int scrollTwips() const;
    [[nodiscard]] QSize thumbnailPixelSize() const;
    [[nodiscard]] std::optional<int> thumbnailAt(QPoint pixel) const;
    void arrange();
    void askForThumbnails();
    void onThumbnailReady(qint64 picId, QSize size);
    void announceSelection();

    QScrollBar &m_scrollBar;
    BoardModel m_model;
    BoardGeometry m_geometry;
    ThumbnailLoader m_loader;
    QMenu *m_popup = nullptr;
    bool m_border = true;

    // The press that may become a click or a drag.
    std::optional<int> m_pressed;
    QPoint m_pressPoint;
    bool m_dragging = false;
    std::optional<int> m_dropTarget;

    int m_asked = 0;
    int m_done = 0;
};

} // namespace picbook::designer
