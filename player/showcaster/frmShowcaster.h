#pragma once

#include <player/app/PlayerCommands.h>
#include <player/app/PlayerWindow.h>

#include <QHash>
#include <QWidget>
#include <optional>

class QAction;
class QDialog;
class QTimer;
class QComboBox;
class QToolBar;

namespace picbook {
class SurfaceView;
}

namespace picbook::player {

class Player;

// The player's one visible window: full screen, the screen picView, and the
// tool bar clbTool (play-order list cboSequance and Toolbar1) hidden above the
// top edge until the pointer comes near it. Commands go to PlayerCommands;
// the window only shows and forwards.
class frmShowcaster : public QWidget, public PlayerWindow {
    Q_OBJECT
public:
    explicit frmShowcaster(Player &player, QWidget *parent = nullptr);
    ~frmShowcaster() override;

    // PlayerWindow
    void showWindow() override;
    [[nodiscard]] bool isWindowVisible() const override;
    void giveFocus() override;
    void setToolbarEnabled(bool enabled) override;
    void setToolbarContainerVisible(bool visible) override;
    void refreshToggles() override;
    void refreshPressed() override;
    void showSplash() override;
    void unloadWindows() override;
    void setPointerHidden(bool hidden) override;
    void setTopmost(bool topmost) override;
    void setHostWindow(quint64 window) override;
    [[nodiscard]] std::optional<QSize> foreignWindowSize(quint64 window) const override;
    [[nodiscard]] QImage captureDesktop() override;
    void showParameterDialog(bool modal, bool hideScreenSaverBox) override;
    bool showChooser() override;

    PlayerCommands &commands() { return m_commands; }
    QWidget *toolContainer() const { return m_clbTool; }
    QToolBar *toolbar() const { return m_toolbar; }
    QComboBox *sequenceBox() const { return m_cboSequance; }
    SurfaceView *view() const { return m_picView; }
    [[nodiscard]] QAction *button(const QString &key) const { return m_buttons.value(key); }
    // The album chooser while it is up (for tests); nullptr otherwise.
    [[nodiscard]] QDialog *chooser() const { return m_chooser; }

    // The pointer moved over picView to y (pixels): shows or hides the tool bar.
    void pointerAt(int y);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    void addButton(const QString &key, const QString &iconName, int fallback,
                   const QString &tooltip, bool checkable = false);
    void syncSequenceBox();
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void embedInHostWindow();
    void checkHostWindow();

    Player &m_player;
    PlayerCommands m_commands;
    SurfaceView *m_picView = nullptr;
    QWidget *m_clbTool = nullptr;
    QComboBox *m_cboSequance = nullptr;
    QToolBar *m_toolbar = nullptr;
    QHash<QString, QAction *> m_buttons;
    QDialog *m_chooser = nullptr;
    std::optional<quint64> m_hostWindow;
    QTimer *m_hostPoll = nullptr;
    QSize m_hostSize;
    bool m_hostGone = false;
    bool m_loaded = false;
    bool m_toolShown = false;
    bool m_unloaded = false;
};

} // namespace picbook::player
