#pragma once

#include <designer/app/OverlayEdit.h>
#include <designer/app/PhotoDesign.h>
#include <designer/app/PhotoSlide.h>

#include "ConfirmedCloseDialog.h"
#include <QImage>
#include <QLabel>
#include <functional>

class QMenu;
class QPushButton;

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook {
class Dialogs;
namespace db {
class Connection;
}
} // namespace picbook

namespace picbook::designer {

class frmPhotoDesign;

// The scale model of the screen: the background area in the album colour,
// the picture view and the photo in it.
class PhotoWorkArea : public QWidget {
    Q_OBJECT
public:
    PhotoWorkArea(const PhotoDesign &design, const PhotoSlide &photo, QSize pixels,
                  QWidget *parent);
    // Twips of the model per pixel of this widget, across and down.
    [[nodiscard]] QPointF twipsPerPixel() const;
    [[nodiscard]] QPointF toTwips(QPointF pixels) const;
    [[nodiscard]] QPoint toPixels(QPointF twips) const;
    [[nodiscard]] QRect viewPixels() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PhotoDesign &m_design;
    QImage m_model; // the photo at the model's scale, made once
    QRect m_photoRect;
};

// One overlay's box: its name, its text as tooltip. Dragged with the left
// button (its top-left corner follows the pointer); the right button opens
// the editor's pop-up menu. Names change only in the overlay dialog.
class OverlayBoxLabel : public QLabel {
    Q_OBJECT
public:
    OverlayBoxLabel(frmPhotoDesign &editor, QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    frmPhotoDesign &m_editor;
};

// "Photo Design": edits the text overlays of one photo on a scale model of
// the screen. The album changes only on OK (one transaction) and through the
// overlay dialog's "Apply it to all". After OK, and after the close box was
// confirmed, bolCancel is false and the caller refreshes its views.
class frmPhotoDesign : public ConfirmedCloseDialog {
    Q_OBJECT
public:
    struct Context {
        Dialogs &dialogs;
        snapkit::clsFileAndRegProcess &kit;
        db::Connection &cn;
        QSize screenPixels;          // the screen the album plays on
        double twipsPerPixel = 15.0; // of that screen
    };
    frmPhotoDesign(Context context, qint64 picId, QWidget *parent = nullptr);

    // False when the album could not be read; loadError says why.
    [[nodiscard]] bool loaded() const { return m_loadError.isEmpty(); }
    [[nodiscard]] const QString &loadError() const { return m_loadError; }

    bool bolCancel = false;

    PhotoWorkArea *picWorkarea = nullptr;
    QList<OverlayBoxLabel *> txtName;
    QPushButton *cmdAddText = nullptr;
    QPushButton *cmdPreview = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    QMenu *mnu_Main = nullptr;

    [[nodiscard]] const PhotoDesign &design() const { return m_design; }
    [[nodiscard]] const PhotoSlide &photo() const { return m_photo; }

    // Edits box i with the overlay dialog; tests may replace the dialog
    // (return false for Cancel).
    std::function<bool(OverlayEdit &edit)> editOverlay;
    // Shows the full-screen preview; tests may replace it.
    std::function<void()> showPreview;

    // The commands, as their buttons and menu items run them.
    void addText();
    void editBox(int i);
    void deleteBox(int i);
    void preview();
    void okClicked();

    // Drag and pop-up menu of the boxes (work-area pixels).
    void beginDrag(int i);
    void dragTo(int i, QPointF topLeftPixels);
    void endDrag();
    void popUpMenu(int i, QPoint globalPos);
    [[nodiscard]] int dragged() const { return m_dragged; }

protected:
    bool confirmCancel() override { return PhotoDesign::confirmDiscard(m_context.dialogs); }
    void cancelled() override { bolCancel = true; }
    // The close box leaves without saving, but the caller refreshes as
    // after OK.
    void closedByBox() override { bolCancel = false; }

private:
    void buildBoxes();
    void placeBox(int i);

    Context m_context;
    PhotoDesign m_design;
    PhotoSlide m_photo;
    QString m_loadError;
    int m_dragged = -1;
    int m_menuBox = -1;
};

} // namespace picbook::designer
