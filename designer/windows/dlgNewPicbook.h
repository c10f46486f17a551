#pragma once

#include <designer/app/AlbumProperties.h>

#include "ConfirmedCloseDialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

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

// "Picbook Property": the album's title, background colour and background
// sounds, on the connection it is given (the album, or a new album before it
// becomes the album). OK saves all at once; a failed save says why and the
// dialog stays as the user left it. Cancel (and the close box) asks first
// and then sets Cancel.
class dlgNewPicbook : public ConfirmedCloseDialog {
    Q_OBJECT
public:
    dlgNewPicbook(Dialogs &dialogs, snapkit::clsFileAndRegProcess &kit, db::Connection &cn,
                  QWidget *parent = nullptr);

    // True when the user left without saving.
    bool Cancel = false;

    QTabWidget *TabStrip1 = nullptr;
    QLabel *lblSelectedColor = nullptr;
    QList<QLabel *> lblBackColor;
    QPushButton *cmdMoreColor = nullptr;
    QListWidget *lstSoundFile = nullptr;
    QPushButton *cmdAddSound = nullptr;
    QPushButton *cmdDeleteSound = nullptr;
    QLineEdit *txtTitleOfPicbook = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    [[nodiscard]] const AlbumProperties &properties() const { return m_properties; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool confirmCancel() override;
    void cancelled() override { Cancel = true; }

private:
    void showColor();
    void fillSounds();
    void addSound();
    void deleteSound();
    void okClicked();

    Dialogs &m_dialogs;
    snapkit::clsFileAndRegProcess &m_kit;
    db::Connection &m_cn;
    AlbumProperties m_properties;
};

} // namespace picbook::designer
