// The picture library window in the designer, offscreen, on a real album with
// real JPEGs and scripted dialogs: listing, preview, add, delete refusal,
// import, information edit, showing and closing; and its information dialog.
#include "DesignerWindowsKit.h"

#include <designer/windows/dlgEditValue.h>
#include <designer/windows/frmPictureLibrary.h>

#include <albumstore/Connection.h>

#include <QDateTimeEdit>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace picbook::designer {
namespace {

using testkit::DesignerWindows;

// Reads one named text overlay of a picture from pic_Text; with no matching row the empty QVariant
// gives an empty string.
QString overlayText(db::Connection &album, qint64 id, const QString &name) {
    return album
        .scalar(QStringLiteral("select [Text] from pic_Text where pic_ID=? and txt_Name=?"),
                {id, name})
        .value_or(QVariant())
        .toString();
}

// A solid-colour RGB32 image, enough to be saved as a JPEG or stored as a picture.
QImage photo(QSize size, QRgb color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Fixture with a real album holding two pictures, opened by the designer with the library window
// shown; only city is in the play order, so beach can still be added to it.
struct LibraryWindow : DesignerWindows {
    LibraryWindow() {
        const QString path = home.path(QStringLiteral("trip.pbk"));
        {
            testing::AlbumMaker album(path);
            album.setSetting(QStringLiteral("Title"), QStringLiteral("Trip"));
            beach = album.addPicture(photo({1600, 1200}, qRgb(200, 180, 40)),
                                     QStringLiteral("beach.jpg"), "JPEG");
            city = album.addPicture(photo({800, 600}, qRgb(30, 30, 160)),
                                    QStringLiteral("city.jpg"), "JPEG");
            // City goes in at play position 0, so a later add of beach lands at position 1.
            album.addSequence(0, city);
            album.close();
        }
        EXPECT_TRUE(app->document().OpenFile(path));
        library().show();
    }
    frmPictureLibrary &library() { return app->library(); }
    db::Connection &album() { return app->albums().connection(); }
    // Runs a one-value query on the open album; with no row it returns 0.
    qint64 scalar(const QString &sql, const QVariantList &params = {}) {
        return album().scalar(sql, params).value_or(QVariant()).toLongLong();
    }
    // Ticks a row's check box through the model, as a click would; the ASSERT stops the calling
    // test if the model refuses.
    void check(qint64 id) {
        LibraryModel &m = library().model();
        ASSERT_TRUE(m.setData(m.index(m.rowOf(id), 0), Qt::Checked, Qt::CheckStateRole));
    }
    // Writes a green JPEG of the given size into the private home and returns its path for the
    // scripted open dialog.
    QString jpeg(const QString &name, QSize size) {
        const QString file = home.path(name);
        EXPECT_TRUE(photo(size, qRgb(90, 160, 90)).save(file, "JPEG"));
        return file;
    }

    // Picture ids filled in by the constructor.
    qint64 beach = 0;
    qint64 city = 0;
};

TEST(PictureLibraryWindow, ListsTheAlbumAndPreviewsAtThePanesSize) {
    LibraryWindow d;
    // Sets the stored size text of beach and reloads, so the status line can show it; beach is row
    // 0 and the current row.
    ASSERT_TRUE(
        d.album().execute(QStringLiteral("update pic_Library set pic_Size=? where pic_ID=?"),
                          {QStringLiteral("1600 X 1200"), d.beach}));
    d.app->reloadLibrary();
    LibraryModel &model = d.library().model();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(d.library().currentRow(), 0);
    EXPECT_EQ(d.library().statusText(), QStringLiteral("beach.jpg 1600 X 1200, Total Picture: 2"));
    EXPECT_TRUE(d.window().statusText(2).startsWith(QStringLiteral("Library: 2 Pictures ")));
    // City is already in the play order, so its row is marked as added.
    EXPECT_TRUE(model.data(model.index(model.rowOf(d.city), 0), LibraryModel::AddedRole).toBool());

    // The preview arrives from the worker, decoded no larger than the pane.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.library().preview()->picture().isNull(); }, 5000));
    const QSize pane = d.library().preview()->contentsRect().size();
    const QImage shown = d.library().preview()->picture();
    EXPECT_LE(shown.width(), pane.width());
    EXPECT_LE(shown.height(), pane.height());
    // The stored width is 1600, so a narrower result shows the decode was scaled to the pane.
    EXPECT_LT(shown.width(), 1600);
    // Drawn with the photo's own proportions.
    const QRect drawn = d.library().preview()->pictureRect();
    // 1600 x 1200 is 4:3; the 0.02 margin allows for rounding of the drawn rectangle to whole
    // pixels.
    EXPECT_NEAR(double(drawn.width()) / drawn.height(), 4.0 / 3.0, 0.02);
}

TEST(PictureLibraryWindow, AddDeleteAndTheirRefusals) {
    LibraryWindow d;
    // With nothing ticked, the add only shows a message.
    d.library().addPictures();
    EXPECT_EQ(d.dialogs.messageTexts().last(), QStringLiteral("No selected picture!"));

    d.check(d.beach);
    d.library().addPictures();
    // City holds position 0, so the added beach follows at position 1.
    EXPECT_EQ(d.scalar(QStringLiteral("select pic_ID from pic_Sequance where pic_Sequance=1")),
              d.beach);
    LibraryModel &model = d.library().model();
    EXPECT_TRUE(model.data(model.index(model.rowOf(d.beach), 0), LibraryModel::AddedRole).toBool());
    EXPECT_TRUE(model.checkedIds().isEmpty()); // the reload clears the check marks

    d.check(d.beach);
    // Beach is now in the play order, so deletion is refused and both library rows remain.
    d.library().deletePictures();
    EXPECT_EQ(d.dialogs.messageTexts().last(),
              QStringLiteral("The picture has been added in album, it can not be deleted!"));
    EXPECT_EQ(d.scalar(QStringLiteral("select count(*) from pic_Library")), 2);
}

TEST(PictureLibraryWindow, ImportEditAndDeleteThroughTheWindow) {
    LibraryWindow d;
    const QStringList files{d.jpeg(QStringLiteral("Anne's party.jpg"), {320, 240}),
                            d.jpeg(QStringLiteral("harbour.jpg"), {640, 480})};
    // The scripted open dialog answers the next file-open question with both JPEGs.
    d.dialogs.openAnswers = {files};
    d.library().importPictures();
    EXPECT_FALSE(d.app->document().isBusy());
    LibraryModel &model = d.library().model();
    // The two fixture pictures plus the two imported ones.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(d.window().statusText(2).startsWith(QStringLiteral("Library: 4 Pictures ")));
    EXPECT_TRUE(d.library().optionsMenu()->actions().first()->isEnabled());

    // Edit the imported party picture: the list row and its Title overlay follow.
    const qint64 party = d.scalar(QStringLiteral("select pic_ID from pic_Library where "
                                                 "pic_Title=?"),
                                  {QStringLiteral("Anne's party.jpg")});
    d.library().selectRow(model.rowOf(party));
    PictureInformation seen;
    // The edit dialog is replaced by a callback that records what it was given and returns new
    // values.
    d.library().editDialog = [&](const PictureInformation &info) {
        seen = info;
        return std::optional<PictureInformation>({QStringLiteral("Anne's birthday"),
                                                  QDateTime(QDate(2025, 5, 17), QTime(20, 15)),
                                                  QStringLiteral("cake")});
    };
    d.library().editInformation();
    EXPECT_EQ(seen.title, QStringLiteral("Anne's party.jpg"));
    const int row = model.rowOf(party);
    // The list shows the date with seconds, while the Date overlay below keeps only the day part.
    EXPECT_EQ(model.data(model.index(row, LibraryModel::TitleColumn)).toString(),
              QStringLiteral("Anne's birthday"));
    EXPECT_EQ(model.data(model.index(row, LibraryModel::DateColumn)).toString(),
              QStringLiteral("05/17/2025 20:15:00"));
    EXPECT_EQ(overlayText(d.album(), party, QStringLiteral("Title")),
              QStringLiteral("Anne's birthday"));
    EXPECT_EQ(overlayText(d.album(), party, QStringLiteral("Date")), QStringLiteral("05/17/2025"));

    // A cancelled edit changes nothing.
    d.library().editDialog = [](const PictureInformation &) {
        return std::optional<PictureInformation>();
    };
    d.library().editInformation();
    EXPECT_EQ(overlayText(d.album(), party, QStringLiteral("Title")),
              QStringLiteral("Anne's birthday"));

    // Delete both imported pictures; No first, which still reloads.
    d.check(party);
    // The confirmation is answered No: nothing is deleted, yet the reload still clears the check
    // marks.
    d.dialogs.messageAnswers = {MsgResult::No};
    d.library().deletePictures();
    EXPECT_TRUE(model.checkedIds().isEmpty());
    d.library().checkAll();
    // Beach and the two imports are ticked; city stays unticked.
    EXPECT_EQ(model.checkedIds().size(), 3); // all but the one in the album
    d.dialogs.messageAnswers = {MsgResult::Yes};
    d.library().deletePictures();
    // Yes deletes the three ticked pictures, leaving city alone.
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(d.window().statusText(2).startsWith(QStringLiteral("Library: 1 Pictures ")));
}

TEST(PictureLibraryWindow, ShowsHidesAndItsCloseBoxUpdatesTheMenuAndSetting) {
    LibraryWindow d;
    QAction *menu = d.window().action(QStringLiteral("library"));
    // The fixture showed the window, so its menu item starts checked.
    ASSERT_TRUE(menu->isChecked());
    // Running the library action toggles the window: hidden first, shown again by the second run.
    d.window().run(QStringLiteral("library"));
    EXPECT_FALSE(d.library().isVisible());
    d.window().run(QStringLiteral("library"));
    EXPECT_TRUE(d.library().isVisible());

    // Closing with the close box unchecks the menu item and stores "0" under
    // frmPictureLibraryShow.
    d.library().close();
    EXPECT_FALSE(d.library().isVisible());
    EXPECT_FALSE(menu->isChecked());
    EXPECT_EQ(d.app->settings().read(QStringLiteral("frmPictureLibraryShow"), QString()),
              QStringLiteral("0"));

    // New shows it again.
    d.window().run(QStringLiteral("new"));
    EXPECT_TRUE(d.library().isVisible());
    EXPECT_TRUE(menu->isChecked());
    EXPECT_EQ(d.library().model().rowCount(), 0);
    EXPECT_EQ(d.window().statusText(2), QStringLiteral("Library: 0 Pictures 0 Bytes."));
}

TEST(EditInformationDialog, OkTakesTheFieldsCancelAsksAndTheCloseBoxCancels) {
    testing::HermeticHome home;
    testing::ScriptedDialogs dialogs;
    const QDateTime when(QDate(2024, 6, 30), QTime(14, 5, 9));
    {
        // The dialog exchanges values through its public fields: they fill the controls on show,
        // and OK copies the controls back.
        dlgEditValue dialog(dialogs);
        dialog.strTitle = QStringLiteral("beach.jpg");
        dialog.dteDate = when;
        dialog.strDescription = QStringLiteral("sand");
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Information"));
        EXPECT_EQ(dialog.txtTitle->text(), QStringLiteral("beach.jpg"));
        // The display format has no seconds, which is why the seconds of the given time survive as
        // long as the minute is unchanged.
        EXPECT_EQ(dialog.dtpDate->displayFormat(), QStringLiteral("MM/dd/yyyy HH:mm"));
        dialog.txtTitle->setText(QStringLiteral("Bay's edge"));
        dialog.txtDescription->setPlainText(QStringLiteral("tide"));
        dialog.cmdOK->click();
        EXPECT_FALSE(dialog.bolCancel);
        EXPECT_EQ(dialog.strTitle, QStringLiteral("Bay's edge"));
        EXPECT_EQ(dialog.strDescription, QStringLiteral("tide"));
        EXPECT_EQ(dialog.dteDate, when); // seconds kept while the minute stays
    }
    {
        dlgEditValue dialog(dialogs);
        dialog.show();
        // The scripted answers are used in order, one per question: No for the first cancel, Yes
        // for the second.
        dialogs.messageAnswers = {MsgResult::No, MsgResult::Yes};
        dialog.cmdCancel->click();
        // Answering No keeps the dialog open and leaves bolCancel false.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.bolCancel);
        EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Are you sure to cancel?"));
        dialog.cmdCancel->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.bolCancel);
    }
    {
        dlgEditValue dialog(dialogs);
        dialog.show();
        const std::size_t asked = dialogs.messages.size();
        // The close box cancels at once, asking nothing, so the message count is unchanged.
        dialog.close();
        EXPECT_TRUE(dialog.bolCancel);
        EXPECT_EQ(dialogs.messages.size(), asked);
    }
}

} // namespace
} // namespace picbook::designer
