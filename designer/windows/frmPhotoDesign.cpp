/*
 * Builds the Photo Design dialog for one picture. It holds a PhotoDesign model loaded by picture
 * id, a PhotoWorkArea that paints the background, the view outline and a pre-scaled photo, and one
 * OverlayBoxLabel per overlay text, placed at the model's position. The labels forward presses,
 * drags, releases and double clicks to the dialog, which moves or edits boxes in model twips and
 * repositions the labels in pixels. Adding or deleting a box rebuilds all labels. Editing goes
 * through the replaceable editOverlay hook, frmInputText by default, and preview goes through
 * showPreview. Only OK writes the model to the connection.
 */
#include "frmPhotoDesign.h"

#include "frmInputText.h"
#include "frmPreviewFullScreen.h"

#include <platform/Dialogs.h>
#include <slide/Surface.h>

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace picbook::designer {

namespace {

// The model's size in pixels, made even both ways so that the centre of the
// work area is a whole pixel and lands exactly on 50 %.
QSize modelPixels(double twipsPerPixel) {
    // Example: 601.4 pixels halves to 300.7, rounds to 301 and doubles to 602; a value whose half
    // rounds to 0 still gives 2.
    const auto even = [](double v) { return 2 * std::max(1, int(std::lround(v / 2.0))); };
    return {even(PhotoDesign::kWorkWidth / twipsPerPixel),
            even(PhotoDesign::kWorkHeight / twipsPerPixel)};
}

QColor albumColor(quint32 bgr) {
    return QColor::fromRgb(colorToRgb(bgr));
}

} // namespace

PhotoWorkArea::PhotoWorkArea(const PhotoDesign &design, const PhotoSlide &photo, QSize pixels,
                             QWidget *parent)
    : QWidget(parent), m_design(design) {
    setObjectName(QStringLiteral("picWorkarea"));
    setFixedSize(pixels);
    setToolTip(QStringLiteral("Photo work area. When run your photo-album, it is perhaps "
                              "screen, or background form."));
    // The photo is scaled to the model once; dragging repaints only reuse it.
    if (const auto placed = design.photoRectTwips(photo.naturalSize());
        placed && !photo.picture().isNull()) {
        const QPoint tl = toPixels(placed->topLeft());
        const QPoint br = toPixels(placed->bottomRight());
        // Width and height are at least 1, so the scaled image is never empty.
        m_photoRect = QRect(tl, QSize(std::max(1, br.x() - tl.x()), std::max(1, br.y() - tl.y())));
        m_model = photo.picture().scaled(m_photoRect.size(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
    }
}

QPointF PhotoWorkArea::twipsPerPixel() const {
    // Twips per pixel in each direction, from the widget's fixed size.
    return {PhotoDesign::kWorkWidth / width(), PhotoDesign::kWorkHeight / height()};
}

QPointF PhotoWorkArea::toTwips(QPointF pixels) const {
    return {pixels.x() * PhotoDesign::kWorkWidth / width(),
            pixels.y() * PhotoDesign::kWorkHeight / height()};
}

// Rounds to the nearest pixel, while toTwips does not round, so a dragged position keeps
// fractional twips.
QPoint PhotoWorkArea::toPixels(QPointF twips) const {
    return {int(std::nearbyint(twips.x() * width() / PhotoDesign::kWorkWidth)),
            int(std::nearbyint(twips.y() * height() / PhotoDesign::kWorkHeight))};
}

QRect PhotoWorkArea::viewPixels() const {
    const QRectF view = m_design.viewRectTwips();
    const QPoint tl = toPixels(view.topLeft());
    const QPoint br = toPixels(view.bottomRight());
    return {tl, QSize(br.x() - tl.x(), br.y() - tl.y())};
}

void PhotoWorkArea::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QColor back = albumColor(m_design.backColor());
    p.fillRect(rect(), back);
    // The view is in the same colour; a dotted outline in the contrasting
    // grey shows where it lies.
    const QRect view = viewPixels();
    p.setPen(
        QPen(back.lightness() < 128 ? QColor(160, 160, 160) : QColor(96, 96, 96), 1, Qt::DotLine));
    // Shrunk by one pixel so the outline stays inside the view's last column and row.
    p.drawRect(view.adjusted(0, 0, -1, -1));
    // The photo is drawn after the outline and covers it wherever they overlap.
    if (!m_model.isNull())
        p.drawImage(m_photoRect.topLeft(), m_model);
}

OverlayBoxLabel::OverlayBoxLabel(frmPhotoDesign &editor, QWidget *parent)
    : QLabel(parent), m_editor(editor) {
    setObjectName(QStringLiteral("txtName"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(2);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    setCursor(Qt::ArrowCursor);
}

void OverlayBoxLabel::mousePressEvent(QMouseEvent *event) {
    // The box's index is its position in the editor's txtName list; it is -1 once a rebuild has
    // removed the label from that list.
    const int i = int(m_editor.txtName.indexOf(this));
    if (event->button() == Qt::LeftButton) {
        m_editor.beginDrag(i);
        setCursor(Qt::SizeAllCursor);
    } else if (event->button() == Qt::RightButton) {
        // A right click opens the Edit/Delete menu for this box at the pointer.
        m_editor.popUpMenu(i, event->globalPosition().toPoint());
    }
}

void OverlayBoxLabel::mouseMoveEvent(QMouseEvent *event) {
    const int i = int(m_editor.txtName.indexOf(this));
    // Moves only while the left button is held and this box is the one whose drag began.
    if ((event->buttons() & Qt::LeftButton) && m_editor.dragged() == i)
        m_editor.dragTo(i, QPointF(pos()) + event->position());
}

void OverlayBoxLabel::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        // A left release ends any drag, whichever box started it.
        m_editor.endDrag();
        setCursor(Qt::ArrowCursor);
    }
}

void OverlayBoxLabel::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        m_editor.editBox(int(m_editor.txtName.indexOf(this)));
}

frmPhotoDesign::frmPhotoDesign(Context context, qint64 picId, QWidget *parent)
    : ConfirmedCloseDialog(parent), m_context(context),
      m_design(context.screenPixels, context.twipsPerPixel) {
    setObjectName(QStringLiteral("frmPhotoDesign"));
    setWindowTitle(QStringLiteral("Photo Design"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The photo is loaded only when the design loaded, since it needs the design's viewPercents;
    // either failure without a message records "Error".
    if (!m_design.load(m_context.cn, picId, &m_loadError) && m_loadError.isEmpty())
        m_loadError = QStringLiteral("Error");
    if (loaded()) {
        QString error;
        if (!m_photo.load(m_context.cn, m_context.kit, picId, m_design.viewPercents(),
                          m_context.screenPixels, &error))
            m_loadError = error.isEmpty() ? QStringLiteral("Error") : error;
    }

    // The work area and the rest of the dialog are built whatever the load result, from whatever
    // the design and photo hold.
    picWorkarea = new PhotoWorkArea(m_design, m_photo, modelPixels(m_context.twipsPerPixel), this);
    auto *picView = new QWidget(picWorkarea);
    picView->setObjectName(QStringLiteral("picView"));
    picView->setGeometry(picWorkarea->viewPixels());
    picView->setToolTip(QStringLiteral(
        "Picture view area. Its actual size will be decided by background area and its ratio. "
        "And if you change the ratio, all other photo will be change."));
    picView->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    cmdAddText = new QPushButton(QStringLiteral("&Add Text"), this);
    cmdAddText->setObjectName(QStringLiteral("cmdAddText"));
    cmdPreview = new QPushButton(QStringLiteral("Full Screen &Preview"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Ok is the only button allowed to be default, so Enter presses Ok even while another button
    // has focus.
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *b : {cmdAddText, cmdPreview, cmdCancel})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdAddText);
    buttons->addWidget(cmdPreview);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picWorkarea, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(
        QStringLiteral("Note: After you add a text box, you can right click it, it will pop a "
                       "menu."),
        this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    mnu_Main = new QMenu(this);
    mnu_Main->setObjectName(QStringLiteral("mnu_Main"));
    QAction *edit = mnu_Main->addAction(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnu_Edit"));
    QAction *remove = mnu_Main->addAction(QStringLiteral("&Delete"));
    remove->setObjectName(QStringLiteral("mnu_Delete"));
    // Both actions act on m_menuBox, which popUpMenu sets just before the menu opens.
    connect(edit, &QAction::triggered, this, [this] { editBox(m_menuBox); });
    connect(remove, &QAction::triggered, this, [this] { deleteBox(m_menuBox); });

    connect(cmdAddText, &QPushButton::clicked, this, &frmPhotoDesign::addText);
    connect(cmdPreview, &QPushButton::clicked, this, &frmPhotoDesign::preview);
    connect(cmdOk, &QPushButton::clicked, this, &frmPhotoDesign::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPhotoDesign::reject);

    // The default hook runs frmInputText modally with the album's background colour. It returns
    // false on cancel, leaving values untouched.
    editOverlay = [this](OverlayEdit &values) {
        frmInputText dialog(m_context.dialogs, m_context.cn, values, m_design.backColor(), this);
        dialog.exec();
        if (dialog.bolCancel)
            return false;
        values = dialog.values;
        return true;
    };
    showPreview = [this] {
        frmPreviewFullScreen preview(m_photo, m_design, this);
        preview.exec();
    };
    buildBoxes();
}

void frmPhotoDesign::buildBoxes() {
    // A box may be the one whose mouse event or menu is running now.
    for (OverlayBoxLabel *old : std::as_const(txtName)) {
        old->hide();
        old->deleteLater();
    }
    // txtName is emptied at once, so indexOf gives -1 for any old label still finishing an event,
    // and the index checks downstream ignore it.
    txtName.clear();
    // One new label per model box, in model order, so label i always matches box i; raise puts it
    // above picView.
    for (int i = 0; i < m_design.count(); ++i) {
        auto *box = new OverlayBoxLabel(*this, picWorkarea);
        txtName << box;
        placeBox(i);
        box->raise();
        box->show();
    }
}

void frmPhotoDesign::placeBox(int i) {
    OverlayBoxLabel *box = txtName.at(i);
    const OverlayBox &b = m_design.box(i);
    box->setText(b.name);
    box->setToolTip(b.text);
    // The label is sized to its name text before it is moved to the model's position.
    box->adjustSize();
    box->move(picWorkarea->toPixels(m_design.boxTopLeftTwips(i)));
}

void frmPhotoDesign::addText() {
    m_design.addText();
    buildBoxes();
}

void frmPhotoDesign::editBox(int i) {
    // An out-of-range index, such as -1 from a stale label, is ignored.
    if (i < 0 || i >= m_design.count())
        return;
    const OverlayBox &b = m_design.box(i);
    // namesBut(i) gives the other boxes' names, which frmInputText uses to check the new name.
    OverlayEdit values{b.name, b.text, b.look, m_design.namesBut(i)};
    if (!editOverlay(values))
        return;
    // The box count is unchanged, so only this label is refreshed and nothing is rebuilt.
    m_design.updateBox(i, values.name, values.text, values.look);
    placeBox(i);
}

void frmPhotoDesign::deleteBox(int i) {
    // The model is given the dialogs and reports whether a box was removed; only then are the
    // labels rebuilt.
    if (m_design.deleteBox(i, m_context.dialogs))
        buildBoxes();
}

void frmPhotoDesign::preview() {
    if (showPreview)
        showPreview();
}

void frmPhotoDesign::okClicked() {
    QString error;
    if (!m_design.save(m_context.cn, &error)) {
        // Nothing was stored; the boxes stay for the user to correct.
        m_context.dialogs.inform(error.isEmpty() ? QStringLiteral("Error") : error);
        return;
    }
    bolCancel = false;
    acceptAndClose();
}

void frmPhotoDesign::beginDrag(int i) {
    // No range check here; dragTo checks the index before moving anything.
    m_dragged = i;
}

void frmPhotoDesign::dragTo(int i, QPointF topLeftPixels) {
    // Moves for any box other than the one being dragged, and stale indices, are ignored.
    if (i != m_dragged || i < 0 || i >= m_design.count())
        return;
    // The position is kept in model units; the box shows it to the pixel.
    m_design.moveBox(i, picWorkarea->toTwips(topLeftPixels));
    // The position is read back from the model, so any change moveBox makes to it is what the
    // label shows.
    txtName.at(i)->move(picWorkarea->toPixels(m_design.boxTopLeftTwips(i)));
}

void frmPhotoDesign::endDrag() {
    m_dragged = -1;
}

void frmPhotoDesign::popUpMenu(int i, QPoint globalPos) {
    m_menuBox = i;
    // value() gives null for an out-of-range index, so a stale index opens the menu with no label
    // to disable.
    OverlayBoxLabel *box = txtName.value(i);
    // The label is disabled while the menu runs, so it takes no mouse events meanwhile.
    if (box)
        box->setEnabled(false);
    mnu_Main->exec(globalPos);
    // exec blocks until the menu closes. Delete may have rebuilt the labels and scheduled this one
    // for deletion, so it is re-enabled only if it is still in txtName.
    if (box && txtName.contains(box))
        box->setEnabled(true);
}

} // namespace picbook::designer
