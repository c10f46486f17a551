/*
 * Main designer window. It builds the menus, toolbar and status bar, and routes every action into
 * run() by a command key. run() handles New, Open, Save and Save As on the AlbumDocument, closes
 * the window for Exit, and passes other known commands to onCommand. updateCommands() recomputes
 * which actions are enabled from three inputs: whether the connection is open, the selection count
 * reported by BoardView, and the document's busy flag. It is re-run on connection signals, busy
 * changes, selection changes and after each command. DesignerSettings supplies the thumbnail size,
 * border state and window geometry. closeEvent writes the geometry back and closes the album.
 */
#include "frmAlbumDesign.h"

#include <designer/app/AlbumDocument.h>
#include <designer/app/DesignerSettings.h>
#include <designer/app/WindowTitle.h>
#include <designer/windows/BoardView.h>

#include <albumstore/AlbumStore.h>
#include <albumstore/Connection.h>
#include <platform/Dialogs.h>
#include <ui/ThemeIcons.h>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

namespace picbook::designer {

namespace {

// Twips per pixel at the screen's logical resolution (15 at 96 DPI).
double twipsPerPixel(const QWidget *widget) {
    // Uses the widget's screen, or the primary screen before the widget has one. With no screen at
    // all it assumes 96 DPI.
    const QScreen *screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    // Example: at 144 DPI this gives 1440 / 144 = 10 twips per pixel.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

} // namespace

frmAlbumDesign::frmAlbumDesign(AlbumDocument &document, DesignerSettings &settings,
                               Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), m_document(document), m_settings(settings), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("frmAlbumDesign"));
    setWindowTitle(kInitialCaption);
    setWindowIcon(themeIcon(QStringLiteral("image-x-generic"), QStyle::SP_DirIcon, style()));

    // Must run before the board view is built: it looks up mnu_Edit, and setBorderChecked() needs
    // the Border action to exist.
    buildMenus();
    buildToolBar();
    buildStatusBar();

    auto *central = new QWidget(this);
    m_scrollBar = new QScrollBar(Qt::Vertical, central);
    m_scrollBar->setObjectName(QStringLiteral("FlatScrollBar1"));
    // The view is given the scroll bar to drive; the thumbnail size is passed in twips from the
    // settings.
    m_picContain = new BoardView(*m_scrollBar, central);
    m_picContain->setThumbnailSize(
        QSize(m_settings.pictureWidthTwips(), m_settings.pictureHeightTwips()));
    // The Edit menu also serves as the board's context menu, so its actions and their enabled
    // state are shared.
    m_picContain->setPopupMenu(menu(QStringLiteral("mnu_Edit")));
    connect(m_picContain, &BoardView::selectionChanged, this,
            [this](int count, const QString &text) {
                // Panel 1 shows the selection text; the tooltip repeats it in case the panel cuts
                // it short.
                m_status[0]->setText(text);
                m_status[0]->setToolTip(text);
                setSelectionCount(count);
            });
    connect(m_picContain, &BoardView::paintProgress, this, [this](int done, int total) {
        // max(1, total) avoids a 0..0 range, which would turn the bar into a busy indicator. With
        // total 0 and done 0, the range is 0..1 and the bar is hidden.
        m_pgbPaint->setRange(0, std::max(1, total));
        m_pgbPaint->setValue(done);
        m_pgbPaint->setVisible(done < total);
    });
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_picContain, 1);
    layout->addWidget(m_scrollBar);
    setCentralWidget(central);

    m_pictureWidthTwips = m_settings.pictureWidthTwips();
    setMinimumWidth(minimumWindowWidth());
    setBorderChecked(m_settings.pictureBorder());

    connect(&m_document, &AlbumDocument::titleChanged, this, &QWidget::setWindowTitle);
    connect(&m_document, &AlbumDocument::busyChanged, this, [this](bool busy) {
        // Override cursors stack, so each busy=true must be matched by a busy=false for the normal
        // cursor to return.
        if (busy)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
        updateCommands();
    });
    db::Connection &cn = m_document.store().connection();
    // Opening or dropping the connection changes which commands apply.
    connect(&cn, &db::Connection::connectComplete, this, &frmAlbumDesign::updateCommands);
    connect(&cn, &db::Connection::disconnected, this, &frmAlbumDesign::updateCommands);
    updateCommands();
}

QAction *frmAlbumDesign::addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                                     const QString &key, const QKeySequence &shortcut) {
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The command key, not the object name, is what run() and updateCommands() see.
    connect(action, &QAction::triggered, this, [this, key] { run(key); });
    m_actions.insert(key, action);
    return action;
}

void frmAlbumDesign::buildMenus() {
    using namespace command;
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnu_File"));
    addMenuItem(file, QStringLiteral("mnu_NewPicbook"), QStringLiteral("&New Snapfolio"), New,
                QKeySequence(Qt::CTRL | Qt::Key_N));
    addMenuItem(file, QStringLiteral("mnu_OpenPicbook"), QStringLiteral("&Open Snapfolio..."), Open,
                QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    addMenuItem(file, QStringLiteral("mnu_Save"), QStringLiteral("&Save Snapfolio"), Save,
                QKeySequence(Qt::CTRL | Qt::Key_S));
    addMenuItem(file, QStringLiteral("mnu_SaveAs"), QStringLiteral("Save &As... "), SaveAs);
    file->addSeparator();
    addMenuItem(file, QStringLiteral("mnu_Property"), QStringLiteral("&Property..."), Property);
    addMenuItem(file, QStringLiteral("mnu_Layout"), QStringLiteral("&Layout..."), Layout);
    addMenuItem(file, QStringLiteral("mnu_Password"), QStringLiteral("P&assword"), Password);
    file->addSeparator();
    addMenuItem(file, QStringLiteral("mnu_Exit"), QStringLiteral("&Exit"), Exit);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnu_Edit"));
    addMenuItem(edit, QStringLiteral("mnu_MovePhoto"), QStringLiteral("&Move Photo To ..."), Move);
    addMenuItem(edit, QStringLiteral("mnu_RemovePhoto"), QStringLiteral("&Remove Photo"), Remove);
    edit->addSeparator();
    addMenuItem(edit, QStringLiteral("mnu_PhotoLayout"), QStringLiteral("&Photo Edit"), PhotoEdit);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnu_View"));
    // Qt flips the check mark on each trigger before run() forwards the key. setBorderChecked()
    // and setLibraryChecked() set it from outside.
    addMenuItem(view, QStringLiteral("mnu_PicBorder"), QStringLiteral("&Picture Border"), Border)
        ->setCheckable(true);
    addMenuItem(view, QStringLiteral("mnu_PicLibrary"), QStringLiteral("Picture &Library"), Library,
                QKeySequence(Qt::CTRL | Qt::Key_L))
        ->setCheckable(true);
    view->addSeparator();
    addMenuItem(view, QStringLiteral("mnu_ZoomIn"), QStringLiteral("&Bigger"), ZoomIn);
    addMenuItem(view, QStringLiteral("mnu_ZoomOut"), QStringLiteral("&Smaller"), ZoomOut);
    addMenuItem(view, QStringLiteral("mnu_Refresh"), QStringLiteral("&Refresh"), Refresh);
    view->addSeparator();
    addMenuItem(view, QStringLiteral("mnu_Play"), QStringLiteral("Run Snapfolio"), Run,
                QKeySequence(Qt::Key_F5));

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnu_Help"));
    addMenuItem(help, QStringLiteral("mnu_Contents"), QStringLiteral("&Contents "), Contents);
    addMenuItem(help, QStringLiteral("mnu_Tips"), QStringLiteral("&Tips"), Tips);
    help->addSeparator();
    addMenuItem(help, QStringLiteral("mnu_Abount"), QStringLiteral("&About"), About);

    // Kept so that menu() can find menus by object name.
    m_menus = {file, edit, view, help};
}

void frmAlbumDesign::addButton(const QString &caption, const QString &key, const QString &icon,
                               int fallback, const QString &tooltip) {
    QAction *button =
        m_toolbar->addAction(themeIcon(icon, QStyle::StandardPixmap(fallback), style()), caption);
    button->setObjectName(key);
    button->setToolTip(tooltip);
    // A button's command is its key, lower-cased.
    connect(button, &QAction::triggered, this, [this, key] { run(key.toLower()); });
    m_buttons.insert(key, button);
}

void frmAlbumDesign::buildToolBar() {
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(24, 24));
    addButton(QStringLiteral("New"), QStringLiteral("new"), QStringLiteral("document-new"),
              QStyle::SP_FileIcon, QStringLiteral("New an album"));
    addButton(QStringLiteral("Open"), QStringLiteral("open"), QStringLiteral("document-open"),
              QStyle::SP_DialogOpenButton, QStringLiteral("Open an exists album"));
    addButton(QStringLiteral("Save"), QStringLiteral("save"), QStringLiteral("document-save"),
              QStyle::SP_DialogSaveButton, QStringLiteral("Save your album"));
    addButton(QStringLiteral("Property"), QStringLiteral("property"),
              QStringLiteral("document-properties"), QStyle::SP_FileDialogInfoView,
              QStringLiteral("Set album title,backcolor, music"));
    addButton(QStringLiteral("Layout"), QStringLiteral("layout"), QStringLiteral("view-grid"),
              QStyle::SP_FileDialogDetailedView,
              QStringLiteral("Photo layout at background (Screen)"));
    addButton(QStringLiteral("Library"), QStringLiteral("library"),
              QStringLiteral("folder-pictures"), QStyle::SP_DirIcon,
              QStringLiteral("Picture Library Manage(Import, Export, Delete) "));
    addButton(QStringLiteral("Move"), QStringLiteral("move"), QStringLiteral("go-jump"),
              QStyle::SP_ArrowRight, QStringLiteral("Change photo display sequance"));
    addButton(QStringLiteral("Remove"), QStringLiteral("remove"), QStringLiteral("list-remove"),
              QStyle::SP_TrashIcon,
              QStringLiteral("Remove the photos from album. Keep in Library yet. "));
    addButton(QStringLiteral("Edit"), QStringLiteral("edit"), QStringLiteral("insert-text"),
              QStyle::SP_FileDialogContentsView,
              QStringLiteral("Edit the photo's text illustration  "));
    addButton(QStringLiteral("Bigger"), QStringLiteral("zoomin"), QStringLiteral("zoom-in"),
              QStyle::SP_ArrowUp, QStringLiteral("Make thumbnails bigger"));
    addButton(QStringLiteral("Smaller"), QStringLiteral("zoomout"), QStringLiteral("zoom-out"),
              QStyle::SP_ArrowDown, QStringLiteral("Make thumbnails smaller"));
    addButton(QStringLiteral("Refresh"), QStringLiteral("refresh"), QStringLiteral("view-refresh"),
              QStyle::SP_BrowserReload, QStringLiteral("Refresh photo thumbnails display"));
    m_toolbar->addSeparator();
    addButton(QStringLiteral("Play"), QStringLiteral("run"), QStringLiteral("media-playback-start"),
              QStyle::SP_MediaPlay,
              QStringLiteral("Play your album, You must save album at first."));
}

void frmAlbumDesign::buildStatusBar() {
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // Three panels stretched 2:1:1, so the first one takes half of the spare width.
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(bar);
        m_status[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_status[i]->setMinimumWidth(120);
        bar->addPermanentWidget(m_status[i], i == 0 ? 2 : 1);
    }
    m_status[0]->setText(QStringLiteral("Welcome"));
    // The progress bar fills panel 3 and stays hidden until paintProgress reports unfinished work.
    m_pgbPaint = new QProgressBar(m_status[2]);
    m_pgbPaint->setObjectName(QStringLiteral("pgbPaint"));
    m_pgbPaint->setTextVisible(false);
    m_pgbPaint->setVisible(false);
    auto *inPanel = new QHBoxLayout(m_status[2]);
    inPanel->setContentsMargins(0, 0, 0, 0);
    inPanel->addWidget(m_pgbPaint);
}

// A linear search. updateCommands() dereferences the result for mnu_Edit and mnu_View, both of
// which buildMenus() creates.
QMenu *frmAlbumDesign::menu(const QString &name) const {
    for (QMenu *m : m_menus)
        if (m->objectName() == name)
            return m;
    return nullptr;
}

QString frmAlbumDesign::statusText(int panel) const {
    // Panels are numbered 1 to 3 from outside and stored 0 to 2. Other numbers read as empty and
    // writes to them are ignored.
    return panel >= 1 && panel <= 3 ? m_status[panel - 1]->text() : QString();
}

void frmAlbumDesign::setStatusText(int panel, const QString &text) {
    if (panel < 1 || panel > 3)
        return;
    m_status[panel - 1]->setText(text);
    m_status[panel - 1]->setToolTip(text);
}

void frmAlbumDesign::setPictureWidthTwips(int twips) {
    m_pictureWidthTwips = twips;
    // The minimum width depends on the thumbnail width, so it is recomputed with it.
    setMinimumWidth(minimumWindowWidth());
}

int frmAlbumDesign::minimumWindowWidth() const {
    // One thumbnail with its margins and the scroll bar always fit.
    const double tpp = twipsPerPixel(this);
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Adds 240 twips of margin. Example at 96 DPI: a 1440-twip thumbnail gives (1440 + 240) / 15 =
    // 112 px, plus the scroll bar extent.
    return int(std::lround((m_pictureWidthTwips + 240) / tpp)) + scroll;
}

void frmAlbumDesign::placeWindow() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 area is assumed.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (const auto kept = m_settings.windowGeometry()) {
        // Kept only when it is still on a screen of this desktop (screens change).
        for (const QScreen *s : QGuiApplication::screens()) {
            // The saved geometry is used on the first screen whose available area holds its
            // centre. The size is clipped to that screen and the stored position is kept.
            if (s->availableGeometry().intersects(*kept) &&
                s->availableGeometry().contains(kept->center())) {
                resize(kept->size().boundedTo(s->availableGeometry().size()));
                move(kept->topLeft());
                return;
            }
        }
    }
    // Otherwise the window covers 90% of the primary area, is at least its minimum width, and is
    // centred. Example: 1920 by 1040 gives 1728 by 936.
    const QSize size(available.width() * 9 / 10, available.height() * 9 / 10);
    resize(size.expandedTo(QSize(minimumWidth(), 0)));
    move(available.center() - QPoint(width() / 2, height() / 2));
}

void frmAlbumDesign::setSelectionCount(int count) {
    m_selected = count;
    updateCommands();
}

void frmAlbumDesign::setLibraryChecked(bool checked) {
    // Requires buildMenus() to have run, since value() yields null for a missing key.
    m_actions.value(command::Library)->setChecked(checked);
}

void frmAlbumDesign::setBorderChecked(bool checked) {
    m_actions.value(command::Border)->setChecked(checked);
}

void frmAlbumDesign::updateCommands() {
    const CommandContext context{m_document.store().connection().isOpen(), m_selected,
                                 m_document.isBusy()};
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(commandEnabled(it.key(), context));
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(commandEnabled(it.key(), context));
    // The Edit and View menus as a whole are enabled by their own command keys, apart from the
    // items inside them.
    for (const auto &[name, key] : {std::pair{QStringLiteral("mnu_Edit"), command::EditMenu},
                                    std::pair{QStringLiteral("mnu_View"), command::ViewMenu}})
        menu(name)->menuAction()->setEnabled(commandEnabled(key, context));
}

void frmAlbumDesign::run(const QString &key) {
    using namespace command;
    // A command started while long work runs would join it half-way.
    if (m_document.isBusy() && key != Contents && key != Tips && key != About)
        return;
    // The four file commands act on the document here; Exit closes the window.
    if (key == New)
        m_document.New();
    else if (key == Open)
        m_document.Open();
    else if (key == Save)
        m_document.Save();
    else if (key == SaveAs)
        m_document.SaveAs();
    else if (key == Exit)
        close();
    else if (allCommands().contains(key)) {
        // With no onCommand set, a known command does nothing.
        if (onCommand)
            onCommand(key);
    } else {
        // A key outside allCommands() only shows an error.
        m_dialogs.inform(QStringLiteral("Error"));
    }
    // A command can change the document or the selection, so enabling is recomputed. The busy
    // early return above skips this.
    updateCommands();
}

void frmAlbumDesign::closeEvent(QCloseEvent *event) {
    // While the document is busy, or when it will not close, the window stays open and nothing is
    // saved.
    if (m_document.isBusy() || !m_document.mayClose()) {
        event->ignore();
        return;
    }
    // pos() includes the frame and size() excludes it, which matches the move() and resize() pair
    // that placeWindow() uses to restore it.
    m_settings.setWindowGeometry(QRect(pos(), size()));
    // The album is closed only after the geometry is saved, and only when the close goes ahead.
    m_document.closeAlbum();
    event->accept();
}

} // namespace picbook::designer
