#pragma once

#include <designer/app/CommandStates.h>

#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollBar;
class QToolBar;

namespace picbook {
class Dialogs;
}

namespace picbook::designer {

class AlbumDocument;
class BoardView;
class DesignerSettings;

// The designer's main window: menus, tool bar, the thumbnail board with its
// scroll bar and the status bar. It wires commands to the album document and
// the program's other windows, keeps the title and the enabled states, and
// ends the program when it closes (after the save question).
class frmAlbumDesign : public QMainWindow {
    Q_OBJECT
public:
    frmAlbumDesign(AlbumDocument &document, DesignerSettings &settings, Dialogs &dialogs,
                   QWidget *parent = nullptr);

    // What the window does not do itself: the program's commands by key
    // (the album file commands are wired here; the rest come from outside).
    std::function<void(const QString &key)> onCommand;

    // Places the window: where it was last closed when that still fits a
    // screen, else 90 % of the screen, centred.
    void placeWindow();
    // Recomputes every command's enabled state.
    void updateCommands();
    // The number of selected thumbnails (the board sets it).
    void setSelectionCount(int count);
    // Checks Picture Library / Picture Border as the settings say.
    void setLibraryChecked(bool checked);
    void setBorderChecked(bool checked);

    [[nodiscard]] QAction *action(const QString &key) const { return m_actions.value(key); }
    [[nodiscard]] QAction *button(const QString &key) const { return m_buttons.value(key); }
    [[nodiscard]] QMenu *menu(const QString &name) const;
    [[nodiscard]] QString statusText(int panel) const;
    // Sets a status panel's text and tooltip (1 to 3).
    void setStatusText(int panel, const QString &text);
    [[nodiscard]] BoardView *board() const { return m_picContain; }

    // Runs a command as its menu item or button would; unknown keys show
    // "Error".
    void run(const QString &key);
    // The narrowest the window may be: one thumbnail with its margins.
    [[nodiscard]] int minimumWindowWidth() const;
    // After a zoom: one thumbnail of the new width must still fit.
    void setPictureWidthTwips(int twips);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                         const QString &key, const QKeySequence &shortcut = {});
    void addButton(const QString &caption, const QString &key, const QString &icon, int fallback,
                   const QString &tooltip);

    AlbumDocument &m_document;
    DesignerSettings &m_settings;
    Dialogs &m_dialogs;
    QHash<QString, QAction *> m_actions; // menu items by command key
    QHash<QString, QAction *> m_buttons; // tool bar buttons by key
    QList<QMenu *> m_menus;
    QToolBar *m_toolbar = nullptr;
    BoardView *m_picContain = nullptr;
    QScrollBar *m_scrollBar = nullptr;
    QLabel *m_status[3] = {};
    QProgressBar *m_pgbPaint = nullptr;
    int m_selected = 0;
    int m_pictureWidthTwips = 2400;
};

} // namespace picbook::designer
