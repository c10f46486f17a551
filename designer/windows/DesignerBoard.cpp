// The thumbnail board's side of the designer: rebuilding it when the album
// or its play order changes, and the commands that work on the selection.
#include "DesignerApp.h"

#include "BoardView.h"
#include "frmAlbumDesign.h"

#include <designer/app/BoardGeometry.h>
#include <designer/app/CommandStates.h>
#include <designer/app/PlayOrderCommands.h>

#include <albumstore/Connection.h>
#include <albumstore/ops/PlayOrder.h>
#include <platform/Dialogs.h>

namespace picbook::designer {

void DesignerApp::wireBoard() {
    BoardView &board = *m_window->board();
    board.setBorder(m_settings.pictureBorder());
    db::Connection &album = m_albums.connection();
    // An album just opened: its pages are not cached yet, and reading the
    // play order of a large one takes a while, so the window keeps painting.
    QObject::connect(&album, &db::Connection::connectComplete, &board,
                     [this] { refreshAlbum(RefreshKind::FirstFill); });
    QObject::connect(&album, &db::Connection::disconnected, &board,
                     [this] { m_window->board()->clear(); });
    board.onMoveBefore = [this](int target) { moveSelectionBefore(target); };
    board.onActivate = [this] { command(command::PhotoEdit); };
}

void DesignerApp::refreshAlbum(RefreshKind kind) {
    db::Connection &album = m_albums.connection();
    BoardView &board = *m_window->board();
    if (!album.isOpen()) {
        board.clear();
        return;
    }
    QString error;
    const LongWork inBackground = [this](const std::function<void()> &work) {
        m_document->runLong(work);
    };
    if (!board.rebuild(album, m_albums.workingCopyPath(), m_albums.databasePassword(), &error,
                       kind == RefreshKind::FirstFill ? inBackground : LongWork()))
        m_services.dialogs.inform(error);
    m_window->updateCommands();
}

std::vector<std::pair<qint32, qint64>> DesignerApp::selection() const {
    std::vector<std::pair<qint32, qint64>> pairs;
    for (const PlayRow &row : m_window->board()->model().selection())
        pairs.emplace_back(row.sequence, row.picId);
    return pairs;
}

void DesignerApp::movePhoto() {
    const BoardView &board = *m_window->board();
    if (!m_albums.connection().isOpen())
        return;
    if (board.model().selectedCount() == 0) {
        m_services.dialogs.inform(playorder::kSelectToMove);
        return;
    }
    const int count = board.model().count();
    const std::optional<QString> answer = m_services.dialogs.input(
        playorder::movePrompt(count), playorder::kInputTitle, QStringLiteral("0"));
    if (!answer)
        return; // cancelled: nothing moves
    const std::optional<int> target = playorder::moveTarget(*answer, count);
    if (!target) {
        m_services.dialogs.inform(playorder::kOutOfScope);
        return;
    }
    moveSelectionBefore(*target);
}

void DesignerApp::moveSelectionBefore(int target) {
    // A drop arrives as input does while long work runs; it would write to
    // the album in the middle of that work.
    if (m_document->isBusy())
        return;
    const std::vector<PlayRow> selected = m_window->board()->model().selection();
    if (selected.empty()) {
        m_services.dialogs.inform(playorder::kSelectToMove);
        return;
    }
    QString error;
    if (!MoveSelectionBefore(m_albums.connection(), selected, target, &error))
        m_services.dialogs.inform(error);
    refreshAlbum();
    reloadLibrary();
}

void DesignerApp::removePhoto() {
    const BoardView &board = *m_window->board();
    if (!m_albums.connection().isOpen())
        return;
    const std::vector<PlayRow> selected = board.model().selection();
    if (selected.empty()) {
        m_services.dialogs.inform(playorder::kSelectToRemove);
        return;
    }
    const MsgResult answer =
        m_services.dialogs.message({playorder::kRemoveQuestion, QString(), MsgButtons::YesNo,
                                    MsgIcon::Information, MsgResult::No});
    if (answer != MsgResult::Yes)
        return;
    QString error;
    if (!RemoveFromPlayOrder(m_albums.connection(), selected, &error))
        m_services.dialogs.inform(error);
    refreshAlbum();
    reloadLibrary();
}

void DesignerApp::zoomBoard(bool bigger) {
    BoardView &board = *m_window->board();
    const std::optional<QSize> size =
        bigger ? biggerThumbnail(board.thumbnailSize(), board.innerWidthTwips())
               : smallerThumbnail(board.thumbnailSize());
    // Steps beyond the limits do nothing and say nothing.
    if (!size)
        return;
    board.setThumbnailSize(*size);
    m_settings.setPictureSizeTwips(size->width(), size->height());
    m_window->setPictureWidthTwips(size->width());
}

void DesignerApp::refreshBoard() {
    m_window->board()->forgetThumbnails();
    refreshAlbum();
    reloadLibrary();
}

} // namespace picbook::designer
