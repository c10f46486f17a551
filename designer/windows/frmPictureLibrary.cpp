/*
 * Builds the Picture Library tool window: a preview pane above a sortable list of the album's
 * stored pictures, under a status bar holding an information label and a menu button. LibraryModel
 * holds the rows, sort order and check marks, and PictureLibrary runs the dialogs and store
 * changes; this window wires their results to the views. The connection's connect and disconnect
 * signals reload the list and re-enable the commands, and AlbumDocument's busy flag greys out the
 * menu while a command runs. Previews are decoded by a ThumbnailLoader and redrawn when its ready
 * signal names the current row's picture. An event filter on the owner keeps the window docked at
 * the owner's lower right.
 */
#include "frmPictureLibrary.h"

#include "dlgEditValue.h"
#include "frmProgress.h"

#include <designer/app/AlbumDocument.h>
#include <designer/app/PreviewFit.h>
#include <designer/app/ThumbnailLoader.h>

#include <albumstore/AlbumStore.h>
#include <albumstore/Connection.h>
#include <platform/AppSetup.h>
#include <platform/Clock.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace picbook::designer {

namespace {

// Twips at the usual 15 per pixel; the window's sizes are given in twips.
constexpr int pixels(int twips) {
    // Integer division truncates: 1935 twips give 129 pixels, 300 give 20.
    return twips / 15;
}

} // namespace

PreviewPane::PreviewPane(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picControlPreview"));
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    setMinimumHeight(pixels(300));
}

void PreviewPane::setPicture(const QImage &image, QSize stored) {
    m_image = image;
    // With no stored size, the decoded image's own size decides the fitting.
    m_stored = stored.isEmpty() ? image.size() : stored;
    update();
}

void PreviewPane::clearPicture() {
    m_image = QImage();
    m_stored = QSize();
    update();
}

QRect PreviewPane::pictureRect() const {
    if (m_image.isNull())
        return {};
    // The fit is computed in the contents area and then shifted by its top-left corner into widget
    // coordinates.
    return fitPreview(m_stored, contentsRect().size()).translated(contentsRect().topLeft());
}

void PreviewPane::paintEvent(QPaintEvent *) {
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The decoded image may be smaller than the fitted rectangle; drawing into that rectangle
    // scales it up, smoothed.
    painter.drawImage(pictureRect(), m_image);
}

void PreviewPane::mouseDoubleClickEvent(QMouseEvent *) {
    emit doubleClicked();
}

void PreviewPane::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Emitted after the base handling, so a listener reading the pane's size sees the new one; the
    // window uses it to decode the preview again at that size.
    emit resized();
}

frmPictureLibrary::frmPictureLibrary(AlbumDocument &document, Dialogs &dialogs,
                                     snapkit::clsFileAndRegProcess &kit, const Clock &clock,
                                     QString programDir, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_document(document), m_dialogs(dialogs), m_clock(clock), m_programDir(std::move(programDir)),
      m_library(document.store().connection(), dialogs, kit),
      m_previews(std::make_unique<ThumbnailLoader>(1, qint64(4) << 20)) {
    setObjectName(QStringLiteral("frmPictureLibrary"));
    setWindowTitle(QStringLiteral("Picture Library"));

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    m_info = new QLabel(m_status);
    m_info->setObjectName(QStringLiteral("Panel1"));
    m_status->addWidget(m_info, 1);
    m_optionsButton = new QToolButton(m_status);
    m_optionsButton->setObjectName(QStringLiteral("Options"));
    m_optionsButton->setText(QStringLiteral("Menu ..."));
    m_optionsButton->setToolTip(QStringLiteral("Menu ..."));
    m_optionsButton->setAutoRaise(true);
    m_status->addPermanentWidget(m_optionsButton);

    m_preview = new PreviewPane(this);
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("lsvPictureInfo"));
    m_list->setModel(&m_model);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setToolTip(QStringLiteral("You can click the column header to sort."));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView *header = m_list->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(LibraryModel::TitleColumn, Qt::AscendingOrder);
    header->setStretchLastSection(true);
    // Column widths in twips; the first column gets 24 extra pixels, so 1200 twips become 80 + 24
    // = 104 pixels.
    const int widths[LibraryModel::ColumnCount] = {1200, 800, 1440, 1440, 1440};
    for (int c = 0; c < LibraryModel::ColumnCount; ++c)
        header->resizeSection(c, pixels(widths[c]) + (c == 0 ? 24 : 0));

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("picChange"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_preview);
    m_splitter->addWidget(m_list);
    // Extra height goes to the list; the preview starts at 129 pixels and the list at 266.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({pixels(1935), pixels(4000)});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(pixels(20));
    layout->addWidget(m_status);
    layout->addWidget(m_splitter, 1);

    buildMenu();

    // The model decides the new sort, and the indicator is read back from it so the header shows
    // what the model actually did; the current row is scrolled back into view because sorting
    // moves it.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        m_model.headerClicked(column);
        m_list->header()->setSortIndicator(m_model.sortColumn(), m_model.sortOrder());
        if (const QModelIndex current = m_list->currentIndex(); current.isValid())
            m_list->scrollTo(current);
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { rowChanged(); });
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { showOptions(m_list->viewport()->mapToGlobal(at)); });
    connect(m_optionsButton, &QToolButton::clicked, this, [this] {
        // Pops the menu up just below the status bar, at the button's left edge.
        showOptions(m_status->mapToGlobal(QPoint(m_optionsButton->x(), m_status->height())));
    });
    connect(m_preview, &PreviewPane::doubleClicked, this, &frmPictureLibrary::editInformation);
    connect(m_preview, &PreviewPane::resized, this, &frmPictureLibrary::wantPreview);
    connect(m_previews.get(), &ThumbnailLoader::ready, this, &frmPictureLibrary::thumbnailReady);

    db::Connection &cn = m_document.store().connection();
    // On a new connection the old rows and picture are dropped before reloading, so nothing from
    // the previous album stays visible.
    connect(&cn, &db::Connection::connectComplete, this, [this] {
        m_model.clear();
        m_preview->clearPicture();
        LoadPicInfo();
        updateCommands();
    });
    // The loader forgets the album; LoadPicInfo returns at once because the connection is closed,
    // and updateCommands then disables the window.
    connect(&cn, &db::Connection::disconnected, this, [this] {
        m_info->clear();
        m_info->setToolTip(QString());
        m_previews->setAlbum(QString(), QString());
        LoadPicInfo();
        updateCommands();
    });
    connect(&m_document, &AlbumDocument::busyChanged, this, [this] { updateCommands(); });

    // The default information dialog; an invalid date is replaced by the clock's current time, and
    // a cancelled dialog yields nullopt.
    editDialog = [this](const PictureInformation &info) -> std::optional<PictureInformation> {
        dlgEditValue dialog(m_dialogs, this);
        dialog.strTitle = info.title;
        dialog.dteDate = info.date.isValid() ? info.date : m_clock.now();
        dialog.strDescription = info.description;
        dialog.exec();
        if (dialog.bolCancel)
            return std::nullopt;
        return PictureInformation{dialog.strTitle, dialog.dteDate, dialog.strDescription};
    };

    // Watching the owner lets eventFilter re-dock the window whenever the owner moves or resizes.
    if (owner)
        owner->installEventFilter(this);
    resize(pixels(6600), pixels(6300));
    m_importFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Commands are set before loading, so the enabled state matches the connection even when
    // LoadPicInfo returns early.
    updateCommands();
    LoadPicInfo();
}

frmPictureLibrary::~frmPictureLibrary() = default;

void frmPictureLibrary::buildMenu() {
    m_options = new QMenu(QStringLiteral("Menu ..."), this);
    m_options->setObjectName(QStringLiteral("mnu_Options"));
    // Adds a named menu item wired to a member slot of this window.
    auto add = [this](const char *name, const QString &caption, void (frmPictureLibrary::*slot)()) {
        QAction *a = m_options->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("mnu_Import", QStringLiteral("&Import Picture"), &frmPictureLibrary::importPictures);
    add("mnu_Export", QStringLiteral("&Export Picture"), &frmPictureLibrary::exportPictures);
    add("mnu_Delete", QStringLiteral("&Delete Picture"), &frmPictureLibrary::deletePictures);
    m_options->addSeparator();
    add("mnu_AddPicture", QStringLiteral("&Add Picture to Album"), &frmPictureLibrary::addPictures);
    add("mnu_CheckedAll", QStringLiteral("&Checked All "), &frmPictureLibrary::checkAll);
    add("mnu_DeselectAll", QStringLiteral("Deselect All"), &frmPictureLibrary::deselectAll);
    m_options->addSeparator();
    add("mnu_Edit", QStringLiteral("Edit"), &frmPictureLibrary::editInformation);
}

void frmPictureLibrary::showOptions(QPoint globalPos) {
    // The window is disabled without a connection; both the context menu and the menu button come
    // through here, so neither opens then.
    if (isEnabled())
        m_options->popup(globalPos);
}

void frmPictureLibrary::updateCommands() {
    // The window needs only an open connection, but the menu items also need the document idle, so
    // they grey out during a busy command while the list stays usable.
    const bool open = m_document.store().connection().isOpen();
    const bool idle = !m_document.isBusy();
    setEnabled(open);
    for (QAction *a : m_options->actions())
        a->setEnabled(open && idle);
}

frmProgress *frmPictureLibrary::progress() const {
    return m_progress;
}

QString frmPictureLibrary::statusText() const {
    return m_info->text();
}

int frmPictureLibrary::currentRow() const {
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void frmPictureLibrary::selectRow(int row) {
    // Any row out of range, -1 or any row of an empty model, clears the current row instead of
    // selecting one.
    if (row < 0 || row >= m_model.rowCount()) {
        m_list->setCurrentIndex(QModelIndex());
        return;
    }
    m_list->setCurrentIndex(m_model.index(row, 0));
    m_list->scrollTo(m_model.index(row, 0));
}

void frmPictureLibrary::LoadPicInfo() {
    db::Connection &cn = m_document.store().connection();
    if (!cn.isOpen())
        return;
    // A library that cannot be read shows empty; the album stays usable.
    m_model.load(cn);
    // The header shows the model's sort order, whatever it was before the reload.
    m_list->header()->setSortIndicator(m_model.sortColumn(), m_model.sortOrder());
    m_preview->clearPicture();
    if (m_model.rowCount() > 0) {
        selectRow(0);
        // Called directly as well, because making an already current row current again emits no
        // currentRowChanged.
        rowChanged();
    } else {
        m_info->clear();
        m_info->setToolTip(QString());
    }
    if (onSummary)
        onSummary(m_model.summaryText());
}

void frmPictureLibrary::rowChanged() {
    // Cleared first so the previous row's picture does not linger while the new one decodes.
    m_preview->clearPicture();
    const int row = currentRow();
    const QString text = m_model.rowStatusText(row);
    m_info->setText(text);
    m_info->setToolTip(text);
    wantPreview();
}

void frmPictureLibrary::wantPreview() {
    const LibraryEntry *e = m_model.entry(currentRow());
    AlbumStore &store = m_document.store();
    if (!e || !store.connection().isOpen())
        return;
    // Decoded at the size the pane shows it, on a worker: a photo of a
    // hundred megapixels must not stall the list.
    m_previews->setAlbum(store.workingCopyPath(), store.databasePassword());
    const QSize pane = m_preview->contentsRect().size();
    // Without a stored size the decoder fits the picture into the pane.
    const std::optional<QSize> stored = parseSizeText(e->sizeText);
    // The target is the fitted size, never larger than the stored one: a stored 200x100 picture
    // that fits into the pane as 400x200 is bounded to 200x100, so the decoder never enlarges and
    // the pane scales it up when drawing.
    const QSize target = stored ? fitPreview(*stored, pane).size().boundedTo(*stored) : pane;
    // A pane with no area, such as one squeezed to zero height, requests nothing.
    if (target.isEmpty())
        return;
    // A thumbnail the loader already has is shown at once; otherwise it is requested, and
    // thumbnailReady calls back here to pick it up.
    const QImage ready = m_previews->thumbnail(e->picId, target);
    if (!ready.isNull()) {
        m_preview->setPicture(ready, stored.value_or(QSize()));
        return;
    }
    m_previews->want({{e->picId, target}});
}

void frmPictureLibrary::thumbnailReady(qint64 picId, QSize) {
    // Results for a picture that is no longer the current row are ignored.
    const LibraryEntry *e = m_model.entry(currentRow());
    if (e && e->picId == picId)
        wantPreview();
}

void frmPictureLibrary::dock() {
    // Docks only when the parent is a QMainWindow; any other owner leaves the window where it is.
    auto *main = qobject_cast<QMainWindow *>(parentWidget());
    if (!main)
        return;
    const QRect area = main->geometry();
    const int statusHeight = main->statusBar() ? main->statusBar()->height() : 0;
    const QRect frame = frameGeometry();
    const QPoint inset = pos() - frame.topLeft();
    // QRect's right and bottom are inclusive, hence the + 1; the frame's lower right lands on the
    // owner's area just above its status bar, and the inset turns that frame position into the one
    // move() expects.
    move(QPoint(area.right() + 1 - frame.width(),
                area.bottom() + 1 - statusHeight - frame.height()) +
         inset);
}

bool frmPictureLibrary::eventFilter(QObject *watched, QEvent *event) {
    // Only while visible, so a hidden window is not moved.
    if (watched == parentWidget() && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        dock();
    return QWidget::eventFilter(watched, event);
}

void frmPictureLibrary::closeEvent(QCloseEvent *event) {
    // The import runs inside this window's command; it must end first.
    if (m_document.isBusy()) {
        // Closing is refused while a command runs, since the import depends on this window.
        event->ignore();
        return;
    }
    event->accept();
    // The program hides the window without closing it, so a close comes from
    // the user's close box.
    if (onClosedByUser)
        onClosedByUser();
    if (parentWidget())
        parentWidget()->activateWindow();
}

void frmPictureLibrary::importPictures() {
    if (m_document.isBusy() || !m_document.store().connection().isOpen())
        return;
    const QStringList files = m_library.askImportFiles(m_importFolder);
    if (files.isEmpty())
        return;
    // The next import dialog opens in the folder of the first chosen file.
    m_importFolder = QFileInfo(files.first()).absolutePath();
    m_cancelImport = false;
    auto *progress = new frmProgress(m_clock, this);
    // The progress window deletes itself when closed, and m_progress, a QPointer, then turns null;
    // that is why every later use checks it.
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setCancelHandler([this] { m_cancelImport = true; });
    m_progress = progress;
    progress->show();
    progress->setValue(0);
    // files is captured by reference, so the work must run before this function returns.
    m_document.runBusy([&] {
        m_library.importFiles(
            files,
            [this](double percent) {
                if (m_progress)
                    m_progress->setValue(percent);
            },
            [this] {
                // Processing events keeps the progress window painting and lets its cancel handler
                // set m_cancelImport, which is returned as the request to stop.
                QCoreApplication::processEvents();
                return m_cancelImport;
            });
    });
    // A finished import closes its window by itself; one that stopped early
    // closes it now.
    if (m_progress && !(m_progress->value() >= 98.0))
        m_progress->close();
    m_progress = nullptr;
    // Reloaded in every case, so whatever was imported before a stop shows up.
    LoadPicInfo();
}

void frmPictureLibrary::exportPictures() {
    if (m_document.isBusy())
        return;
    // Exports the checked pictures, not the current row, into the album folder under the program
    // directory.
    m_library.exportPictures(m_model.checkedIds(), m_programDir + AppSetup::albumFolderName());
}

void frmPictureLibrary::deletePictures() {
    if (m_document.isBusy())
        return;
    const auto outcome = m_library.deletePictures(m_model.checkedIds());
    // Only Done and Declined reload the list; any other outcome leaves it as it was.
    if (outcome == PictureLibrary::Outcome::Done || outcome == PictureLibrary::Outcome::Declined)
        LoadPicInfo();
}

void frmPictureLibrary::addPictures() {
    if (m_document.isBusy())
        return;
    // Only a completed add reloads the list and tells the board to rebuild.
    if (m_library.addToAlbum(m_model.checkedIds()) != PictureLibrary::Outcome::Done)
        return;
    LoadPicInfo();
    if (onAlbumChanged)
        onAlbumChanged();
}

void frmPictureLibrary::checkAll() {
    // Check marks live in the model alone; nothing is written to the store.
    m_model.checkAll();
}

void frmPictureLibrary::deselectAll() {
    m_model.deselectAll();
}

void frmPictureLibrary::editInformation() {
    if (m_document.isBusy() || !editDialog)
        return;
    const LibraryEntry *e = m_model.entry(currentRow());
    if (!e)
        return;
    const qint64 id = e->picId;
    // The information is read fresh from the store rather than from the list row; if it cannot be
    // read, nothing is edited.
    const std::optional<PictureInformation> before = m_library.information(id);
    if (!before)
        return;
    const std::optional<PictureInformation> after = editDialog(*before);
    // The model is changed only after the store write succeeds, so the list never shows text the
    // album lacks.
    if (!after || !m_library.writeInformation(id, *after))
        return;
    m_model.updateInformation(id, after->title, after->description, after->date);
    // The status text is rebuilt for the edited row so the label shows the new title and date.
    const QString text = m_model.rowStatusText(currentRow());
    m_info->setText(text);
    m_info->setToolTip(text);
    if (onAlbumChanged)
        onAlbumChanged();
}

} // namespace picbook::designer
