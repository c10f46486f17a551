/*
 * Implements the album chooser dialog and a folder chooser that confirms before giving up. Editing
 * the folder box relists it: each album file becomes a row with its title from the cache, and the
 * Open button follows the current row. Open, New and Exit each record an outcome, and Open also
 * the album path, then end the modal loop. choose runs the open action after the loop and shows
 * the dialog again if it fails. Esc and the window manager's close both go through Exit's
 * question.
 */
#include "frmOperatorSelect.h"

#include <platform/Dialogs.h>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace picbook {

namespace {

// Repeated slashes are collapsed, so a folder typed with a trailing slash still gives one:
// "/albums/" and "x.pbk" make "/albums//x.pbk", then "/albums/x.pbk". A leading "//" is collapsed
// too.
QString joined(const QString &folder, const QString &name) {
    QString path = folder + QLatin1Char('/') + name;
    while (path.contains(QStringLiteral("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path;
}

} // namespace

frmOperatorSelect::frmOperatorSelect(Dialogs &dialogs, const QString &databasePassword,
                                     Actions actions, const QString &startFolder,
                                     const QString &fallbackFolder, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_actions(std::move(actions)),
      m_fallbackFolder(fallbackFolder), m_titles(databasePassword) {
    setObjectName(QStringLiteral("frmOperatorSelect"));
    setWindowTitle(QStringLiteral("Please Select Picbook"));
    // No close box: the way out is Exit, which asks first.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *label = new QLabel(QStringLiteral("Current Directory :"), this);
    txtCurrentDirectory = new QLineEdit(this);
    txtCurrentDirectory->setObjectName(QStringLiteral("txtCurrentDirectory"));
    cmdChangeDirectory = new QPushButton(QStringLiteral("&Change Directory"), this);
    cmdChangeDirectory->setObjectName(QStringLiteral("cmdChangeDirectory"));
    // Only Open is the default button; the others have autoDefault off, so Enter in the folder box
    // or the list means Open.
    cmdChangeDirectory->setAutoDefault(false);

    lstFileTitle = new QTreeWidget(this);
    lstFileTitle->setObjectName(QStringLiteral("lstFileTitle"));
    lstFileTitle->setColumnCount(2);
    lstFileTitle->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Picbook Title")});
    lstFileTitle->setRootIsDecorated(false);
    lstFileTitle->setUniformRowHeights(true);
    lstFileTitle->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lstFileTitle->header()->setStretchLastSection(true);

    cmdNewPicbook = new QPushButton(QStringLiteral("&New Picbook ..."), this);
    cmdNewPicbook->setObjectName(QStringLiteral("cmdNewPicbook"));
    cmdNewPicbook->setAutoDefault(false);
    // An empty newAlbum function hides the button.
    cmdNewPicbook->setVisible(bool(m_actions.newAlbum));
    OKButton = new QPushButton(QStringLiteral("&Open"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // Open stays disabled until a row is current or clicked.
    OKButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("&Exit"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(txtCurrentDirectory, 1);
    folderRow->addWidget(cmdChangeDirectory);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdNewPicbook);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(folderRow);
    layout->addWidget(lstFileTitle, 1);
    layout->addLayout(buttons);
    resize(560, 380);

    // Every edit relists the folder, including the setText at the end of this constructor.
    connect(txtCurrentDirectory, &QLineEdit::textChanged, this, &frmOperatorSelect::listFolder);
    connect(lstFileTitle, &QTreeWidget::itemClicked, this, [this] { OKButton->setEnabled(true); });
    connect(lstFileTitle, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { OKButton->setEnabled(current != nullptr); });
    // A double-click opens only when Open is already enabled.
    connect(lstFileTitle, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (OKButton->isEnabled())
            openClicked();
    });
    connect(OKButton, &QPushButton::clicked, this, &frmOperatorSelect::openClicked);
    connect(cmdNewPicbook, &QPushButton::clicked, this, &frmOperatorSelect::newClicked);
    connect(CancelButton, &QPushButton::clicked, this, &frmOperatorSelect::exitClicked);
    connect(cmdChangeDirectory, &QPushButton::clicked, this,
            &frmOperatorSelect::changeDirectoryClicked);

    txtCurrentDirectory->setText(startFolder); // lists the folder
}

QString frmOperatorSelect::folder() const {
    return txtCurrentDirectory->text().trimmed();
}

void frmOperatorSelect::listFolder() {
    lstFileTitle->clear();
    OKButton->setEnabled(false);
    // The folder is trimmed for listing, but folderListed below gets the text exactly as typed,
    // trailing slash or spaces included.
    const QString dir = folder();
    // An empty box, or a path that is not a folder, leaves the list empty and Open disabled.
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return;
    QList<QTreeWidgetItem *> rows;
    for (const QString &name : listAlbumFiles(dir))
        rows << new QTreeWidgetItem({name, m_titles.title(joined(dir, name))});
    lstFileTitle->addTopLevelItems(rows);
    if (m_actions.folderListed)
        m_actions.folderListed(txtCurrentDirectory->text());
}

frmOperatorSelect::Outcome frmOperatorSelect::choose() {
    for (;;) {
        // Each round starts from Exited with no path, so a dialog ended by Exit or by New returns
        // its outcome at once.
        m_outcome = Outcome::Exited;
        m_openPath.clear();
        exec();
        if (m_openPath.isEmpty())
            return m_outcome;
        // The chooser is hidden while the album opens (its password may be
        // asked); refused (wrong file, cancelled password), it comes back.
        if (m_actions.open && m_actions.open(m_openPath))
            return Outcome::Opened;
    }
}

void frmOperatorSelect::openClicked() {
    const QTreeWidgetItem *row = lstFileTitle->currentItem();
    if (!row || !m_actions.open)
        return;
    // Column 0 holds the file name; the path is rebuilt from the trimmed folder.
    m_openPath = joined(folder(), row->text(0));
    m_outcome = Outcome::Opened;
    done(QDialog::Accepted);
}

void frmOperatorSelect::newClicked() {
    // A newAlbum that returns false keeps the chooser open.
    if (!m_actions.newAlbum || !m_actions.newAlbum())
        return;
    m_outcome = Outcome::Created;
    done(QDialog::Accepted);
}

void frmOperatorSelect::exitClicked() {
    // A Yes/No box with the exclamation icon and No as default. Any answer but Yes, including Esc
    // on the box, keeps the chooser open.
    if (m_dialogs.message({QStringLiteral("Are you sure to exit?"), QString(), MsgButtons::YesNo,
                           MsgIcon::Exclamation, MsgResult::No}) != MsgResult::Yes)
        return;
    m_outcome = Outcome::Exited;
    done(QDialog::Rejected);
}

void frmOperatorSelect::changeDirectoryClicked() {
    QString start = folder();
    // A blank box, or one that is not a folder, starts from the fallback folder. A trailing slash
    // is then added, so "/data" starts as "/data/".
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = m_fallbackFolder;
    if (!start.endsWith(QLatin1Char('/')))
        start += QLatin1Char('/');
    // The chosen path is trimmed and put in the box, whose textChanged relists it; nullopt leaves
    // the box as it was.
    if (const auto chosen = chooseCurrentDirectory(m_dialogs, start))
        txtCurrentDirectory->setText(chosen->trimmed());
}

void frmOperatorSelect::keyPressEvent(QKeyEvent *event) {
    // Esc is the Exit button, with its question.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        exitClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmOperatorSelect::closeEvent(QCloseEvent *event) {
    // A window manager may still offer to close it: that is Exit too.
    if (isVisible()) {
        event->ignore();
        exitClicked();
        return;
    }
    QDialog::closeEvent(event);
}

std::optional<QString> chooseCurrentDirectory(Dialogs &dialogs, const QString &start) {
    for (;;) {
        if (auto chosen = dialogs.chooseDirectory(QStringLiteral("Please Select Directory"), start))
            return chosen;
        // Only Yes gives up; No or any other answer reopens the directory dialog at the same
        // start.
        if (dialogs.message({QStringLiteral("Are you sure to cancel?"), QString(),
                             MsgButtons::YesNo, MsgIcon::Information, MsgResult::No}) ==
            MsgResult::Yes)
            return std::nullopt;
    }
}

} // namespace picbook
