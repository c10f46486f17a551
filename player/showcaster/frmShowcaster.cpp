/*
 * Runs the player's full-screen window. It holds a SurfaceView showing the player's picView
 * surface, a tool bar container that slides in when the pointer nears the top edge, and a sequence
 * combo box kept in step with the player's SequenceModel. Buttons and keys both go through
 * m_commands, so they act alike and are both refused while the tool bar is disabled. showWindow
 * loads the player once with the screen or host-window size. It then either fills the screen or
 * embeds in the host X window and polls it until it disappears.
 */
#include "frmShowcaster.h"

#include "X11Window.h"
#include "dlgParameter.h"
#include "frmSplash.h"
#include <albumstore/AlbumDatabasePassword.h>
#include <player/app/Player.h>
#include <ui/SurfaceView.h>
#include <ui/frmOperatorSelect.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <slide/Surface.h>

namespace picbook::player {

namespace {

// The tool bar container's design height: 585 twips, 39 pixels at 96 DPI.
constexpr int kToolHeight = 39;
// How often the host's window is looked at while the player draws into it.
constexpr int kHostPollMs = 200;

// Tries the theme name, then its -symbolic form, then the style's standard pixmap, so every button
// gets some icon.
QIcon themeIcon(const QString &name, QStyle::StandardPixmap fallback, const QStyle *style) {
    for (const QString &candidate : {name, name + QStringLiteral("-symbolic")})
        if (QIcon::hasThemeIcon(candidate))
            return QIcon::fromTheme(candidate);
    return style->standardIcon(fallback);
}

} // namespace

frmShowcaster::frmShowcaster(Player &player, QWidget *parent)
    : QWidget(parent), m_player(player), m_commands(player) {
    m_commands.onParameter = [this] { m_player.showParameters(false, false); };
    setObjectName(QStringLiteral("frmShowcaster"));
    setWindowTitle(QStringLiteral("Snapfolio Showcaster"));
    setWindowFlag(Qt::FramelessWindowHint);

    m_picView = new SurfaceView(player.surfaces().picView, this);
    // In screen-saver mode pointer motion goes to the player instead of revealing the tool bar.
    m_picView->onMouseMove = [this](QPoint p) {
        if (m_player.state().bolScreenSaver) {
            m_player.screenSaverMouseMove(QPointF(p));
            return;
        }
        pointerAt(p.y());
    };
    m_picView->onKey = [this](int key, Qt::KeyboardModifiers m) { return keyPressed(key, m); };

    m_clbTool = new QWidget(this);
    m_clbTool->setObjectName(QStringLiteral("clbTool"));
    m_clbTool->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(m_clbTool);
    layout->setContentsMargins(4, 2, 4, 2);
    m_cboSequance = new QComboBox(m_clbTool);
    m_cboSequance->setObjectName(QStringLiteral("cboSequance"));
    m_cboSequance->setToolTip(QStringLiteral("Photo sequance and title indicate"));
    m_cboSequance->setMinimumContentsLength(24);
    m_cboSequance->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cboSequance->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(m_cboSequance);
    buildToolBar();
    layout->addWidget(m_toolbar, 1);

    SequenceModel &model = player.sequence();
    // The model calls back into this window; the destructor clears the callback so the model does
    // not reach a destroyed form.
    model.onChanged = [this] { syncSequenceBox(); };
    // activated is emitted only for a choice made by the user, not for setCurrentIndex in
    // syncSequenceBox, so only a pick from the list reaches the model's choose.
    connect(m_cboSequance, &QComboBox::activated, this, [this](int index) {
        m_player.sequence().choose(index);
        m_picView->setFocus();
    });
}

frmShowcaster::~frmShowcaster() {
    m_player.sequence().onChanged = {};
}

void frmShowcaster::buildToolBar() {
    m_toolbar = new QToolBar(m_clbTool);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setCursor(Qt::PointingHandCursor);
    m_toolbar->setFocusPolicy(Qt::NoFocus);
    addButton(QStringLiteral("open"), QStringLiteral("document-open"), QStyle::SP_DialogOpenButton,
              QStringLiteral("Open a Snapfolio file"));
    addButton(QStringLiteral("autoplay"), QStringLiteral("media-playback-start"),
              QStyle::SP_MediaPlay, QString(), true);
    addButton(QStringLiteral("music"), QStringLiteral("audio-volume-high"), QStyle::SP_MediaVolume,
              QStringLiteral("Open music or close music"), true);
    addButton(QStringLiteral("stretch"), QStringLiteral("zoom-fit-best"),
              QStyle::SP_TitleBarMaxButton,
              QStringLiteral("Stretch photo to adapt whole screen, Closed"), true);
    addButton(QStringLiteral("effect"), QStringLiteral("media-playlist-shuffle"),
              QStyle::SP_BrowserReload, QStringLiteral("Picture transform effect, Opened"), true);
    m_toolbar->addSeparator();
    addButton(QStringLiteral("firstpicture"), QStringLiteral("go-first"),
              QStyle::SP_MediaSkipBackward, QStringLiteral("Go to the first photo"));
    addButton(QStringLiteral("back"), QStringLiteral("go-previous"), QStyle::SP_ArrowBack,
              QStringLiteral("Back a photo"));
    addButton(QStringLiteral("forward"), QStringLiteral("go-next"), QStyle::SP_ArrowForward,
              QStringLiteral("Forward a photo"));
    addButton(QStringLiteral("lastpicture"), QStringLiteral("go-last"), QStyle::SP_MediaSkipForward,
              QStringLiteral("Goto the last photo"));
    m_toolbar->addSeparator();
    addButton(QStringLiteral("parameter"), QStringLiteral("preferences-system"),
              QStyle::SP_FileDialogDetailedView, QStringLiteral("Parameter"));
    addButton(QStringLiteral("help"), QStringLiteral("help-browser"), QStyle::SP_DialogHelpButton,
              QStringLiteral("Help"));
    addButton(QStringLiteral("exit"), QStringLiteral("application-exit"),
              QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
}

void frmShowcaster::addButton(const QString &key, const QString &iconName, int fallback,
                              const QString &tooltip, bool checkable) {
    // The key serves as the action's text and object name, and is what m_commands.run receives.
    QAction *action =
        m_toolbar->addAction(themeIcon(iconName, QStyle::StandardPixmap(fallback), style()), key);
    action->setObjectName(key);
    action->setToolTip(tooltip);
    action->setCheckable(checkable);
    // The button shows the switch; only the command changes it.
    connect(action, &QAction::triggered, this, [this, key, action] {
        // Qt flips a checkable action before triggered is emitted. refreshToggles resets it to the
        // player's current state, so the command, not the click, decides how the button looks.
        if (action->isCheckable())
            refreshToggles();
        m_commands.run(key);
    });
    m_buttons.insert(key, action);
}

void frmShowcaster::showWindow() {
    // Only on the first call is the player loaded. It uses the primary screen's size, or 1024×768
    // with no screen. With a host window it uses that window's size instead, or 1×1 when X reports
    // none.
    if (!m_loaded) {
        m_loaded = true;
        const QScreen *screen = QGuiApplication::primaryScreen();
        QSize size = screen ? screen->size() : QSize(1024, 768);
        if (m_hostWindow)
            size = foreignWindowSize(*m_hostWindow).value_or(QSize(1, 1));
        m_player.windowLoaded(size);
        // Sets the pressed states only; tooltips stay as addButton gave them until refreshToggles
        // runs.
        refreshPressed();
    }
    if (m_hostWindow) {
        embedInHostWindow();
        return;
    }
    // Without a window manager the full-screen request alone leaves the window
    // at its default size, so it is placed over the whole screen first.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
}

bool frmShowcaster::isWindowVisible() const {
    // After the host window has gone the widget may still count as visible, but nothing of it can
    // be seen, so it is reported hidden.
    return isVisible() && !m_hostGone;
}

void frmShowcaster::giveFocus() {
    activateWindow();
    m_picView->setFocus();
}

void frmShowcaster::setToolbarEnabled(bool enabled) {
    m_toolbar->setEnabled(enabled);
}

void frmShowcaster::setToolbarContainerVisible(bool visible) {
    m_clbTool->setVisible(visible);
}

void frmShowcaster::refreshPressed() {
    const ShowControls &c = m_player.controls();
    const std::pair<const char *, bool> toggles[] = {{"autoplay", c.isAutoPlay},
                                                     {"music", c.isMusicOpen},
                                                     {"stretch", c.bolStretch},
                                                     {"effect", c.bolEffect}};
    for (const auto &[key, on] : toggles)
        if (QAction *action = m_buttons.value(QString::fromLatin1(key)))
            action->setChecked(on);
}

void frmShowcaster::setPointerHidden(bool hidden) {
    if (hidden) {
        setCursor(Qt::BlankCursor);
        m_picView->setCursor(Qt::BlankCursor);
    } else {
        unsetCursor();
        m_picView->unsetCursor();
    }
}

void frmShowcaster::setTopmost(bool topmost) {
    // Qt hides a shown widget when its window flags change, so a visible window has to be shown
    // again after this.
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
}

void frmShowcaster::setHostWindow(quint64 window) {
    m_hostWindow = window;
}

std::optional<QSize> frmShowcaster::foreignWindowSize(quint64 window) const {
    return x11WindowSize(window);
}

QImage frmShowcaster::captureDesktop() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return Surface::captureDesktop(screen ? screen->size() : QSize(1024, 768));
}

void frmShowcaster::embedInHostWindow() {
    // Runs once: the poll timer doubles as the already-embedded mark, so later showWindow calls
    // return here.
    if (m_hostPoll)
        return;
    // Qt's foreign window reports no size of its own; the size comes from X.
    QWindow *host = QWindow::fromWinId(WId(*m_hostWindow));
    setWindowFlag(Qt::FramelessWindowHint);
    // winId forces a native window to exist, so windowHandle is not null when it is reparented
    // into the host.
    winId();
    windowHandle()->setParent(host);
    // Placed at the host's origin with the host's size, or 1×1 when X reports none.
    m_hostSize = foreignWindowSize(*m_hostWindow).value_or(QSize(1, 1));
    setGeometry(QRect(QPoint(0, 0), m_hostSize));
    show();
    // The host destroys its window when the saver or the preview ends; until
    // then the player follows its size.
    m_hostPoll = new QTimer(this);
    m_hostPoll->setInterval(kHostPollMs);
    connect(m_hostPoll, &QTimer::timeout, this, &frmShowcaster::checkHostWindow);
    m_hostPoll->start();
}

void frmShowcaster::checkHostWindow() {
    // Once the host is gone the check is final and the timer stays stopped.
    if (m_hostGone)
        return;
    const auto size = foreignWindowSize(*m_hostWindow);
    if (!size) {
        // The window is gone with ours inside it: nothing may be drawn again.
        m_hostGone = true;
        // Polling stops, the surface's refresh listener is cleared and updates are turned off
        // before the player is told, so nothing paints into the vanished window during
        // hostWindowGone.
        m_hostPoll->stop();
        m_player.surfaces().picView.setRefreshListener({});
        m_picView->setUpdatesEnabled(false);
        setUpdatesEnabled(false);
        m_player.hostWindowGone();
        return;
    }
    // A resize of the host is followed on the next poll, at most about 200 ms late.
    if (*size != m_hostSize) {
        m_hostSize = *size;
        setGeometry(QRect(QPoint(0, 0), m_hostSize));
    }
}

void frmShowcaster::showParameterDialog(bool modal, bool hideScreenSaverBox) {
    // A modal dialog has no parent and runs with exec; a modeless one is a child of this window.
    // Either way it deletes itself on close, and its destroyed signal re-enables the tool bar and
    // gives focus back to the picture.
    auto *dialog = new dlgParameter(m_player, modal ? nullptr : this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setScreenSaverBoxVisible(!hideScreenSaverBox);
    setToolbarEnabled(false);
    connect(dialog, &QObject::destroyed, this, [this] {
        setToolbarEnabled(true);
        giveFocus();
    });
    if (modal) {
        dialog->exec();
        return;
    }
    dialog->show();
    dialog->raise();
}

bool frmShowcaster::showChooser() {
    frmOperatorSelect::Actions actions;
    // The play password is asked; a failure or a cancelled password brings
    // the chooser back.
    actions.open = [this](const QString &path) { return m_player.openAndFill(path, true); };
    actions.folderListed = [this](const QString &folder) {
        m_player.component().WriteInfoToIniFile(QStringLiteral("Current"),
                                                QStringLiteral("Directory"), folder);
    };
    const QString folder = m_player.albumFolder();
    frmOperatorSelect chooser(m_player.dialogs(), albumDatabasePassword(), std::move(actions),
                              folder, folder + QLatin1Char('/'), this);
    // m_chooser points at this stack object only while choose() runs and is reset before the
    // chooser is destroyed.
    m_chooser = &chooser;
    const auto outcome = chooser.choose();
    m_chooser = nullptr;
    // Any outcome other than Exited counts as success.
    return outcome != frmOperatorSelect::Outcome::Exited;
}

void frmShowcaster::refreshToggles() {
    const ShowControls &c = m_player.controls();
    const std::pair<const char *, bool> toggles[] = {{"autoplay", c.isAutoPlay},
                                                     {"music", c.isMusicOpen},
                                                     {"stretch", c.bolStretch},
                                                     {"effect", c.bolEffect}};
    for (const auto &[key, on] : toggles) {
        QAction *action = m_buttons.value(QString::fromLatin1(key));
        // toggleLook gives the pressed state and tooltip for each switch; a key with no action or
        // no look is skipped.
        const auto look = toggleLook(QString::fromLatin1(key), on);
        if (!action || !look)
            continue;
        action->setChecked(look->pressed);
        action->setToolTip(look->tooltip);
    }
}

void frmShowcaster::showSplash() {
    // The splash is parented to this window, so it is destroyed with it at the latest.
    auto *splash = new frmSplash(this);
    splash->show();
}

void frmShowcaster::unloadWindows() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    // With a host window, the host is checked once more so m_hostGone is current when the player
    // unloads. When the host has gone, the window is left as it is instead of being hidden.
    if (m_hostPoll)
        checkHostWindow();
    m_player.windowUnloading();
    if (m_hostGone)
        return;
    hide();
}

void frmShowcaster::pointerAt(int y) {
    // Example: with a 39-pixel bar, a pointer at y 40 moves the bar above the top edge to −39,
    // while at y 39 or less the bar is placed at 0 and raised over the picture.
    const int h = m_clbTool->height();
    if (y > h) {
        m_toolShown = false;
        m_clbTool->move(0, -h);
        return;
    }
    m_toolShown = true;
    // The tool bar slides down in steps of 10 twips, one after another with
    // no pause between them: it arrives at once.
    m_clbTool->move(0, 0);
    m_clbTool->raise();
}

bool frmShowcaster::keyPressed(int key, Qt::KeyboardModifiers modifiers) {
    // In screen-saver mode every key, with or without modifiers, goes to the player and is
    // consumed.
    if (m_player.state().bolScreenSaver) {
        m_player.screenSaverKey();
        return true;
    }
    // Keys held with Control, Alt or Meta are left unhandled; Shift alone does not stop the
    // lookup.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString command = commandForKey(key);
    // Keys stand for the buttons and are refused like them while the tool bar is off.
    if (command.isEmpty() || !m_toolbar->isEnabled())
        return false;
    m_commands.run(command);
    return true;
}

void frmShowcaster::syncSequenceBox() {
    const auto &entries = m_player.sequence().entries();
    const int count = m_cboSequance->count();
    QSignalBlocker block(m_cboSequance);
    // The box is rebuilt only when it has more items than the model or its last item's text
    // differs; otherwise missing entries are appended. Example: 3 items matching the first 3 of 5
    // entries gain items 3 and 4, while 6 items against 5 entries are cleared and all 5 added
    // again.
    if (std::size_t(count) > entries.size() ||
        (count > 0 && m_cboSequance->itemText(count - 1) != entries[std::size_t(count - 1)].text))
        m_cboSequance->clear();
    for (std::size_t i = std::size_t(m_cboSequance->count()); i < entries.size(); ++i)
        m_cboSequance->addItem(entries[i].text, entries[i].itemData);
    m_cboSequance->setCurrentIndex(m_player.sequence().currentIndex());
}

void frmShowcaster::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_picView->setGeometry(rect());
    // The container is at least 39 pixels high and spans the full width; while hidden it sits just
    // above the top edge at −h.
    const int h = std::max(kToolHeight, m_clbTool->sizeHint().height());
    m_clbTool->setGeometry(0, m_toolShown ? 0 : -h, width(), h);
    m_player.windowResized(size());
}

void frmShowcaster::closeEvent(QCloseEvent *event) {
    // Closing is an exit request; the slideshow loop unloads the window itself.
    if (!m_unloaded) {
        event->ignore();
        m_player.engine().RequestExit();
        return;
    }
    // Reached only after unloadWindows has set m_unloaded, so from then on a close goes through
    // normally.
    QWidget::closeEvent(event);
}

} // namespace picbook::player
