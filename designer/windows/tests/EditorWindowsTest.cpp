/*
 * Drives the photo editor, the Edit Text dialog, the layout and property dialogs, the full-screen
 * preview, and the same windows reached through the designer's commands. Each EditorWindows test
 * starts from an album with one 400x300 picture at sequence 0 and three imported overlays (Title,
 * Description, Date). It calls open() before building a window on cn. Message boxes are answered
 * from dialogs.messageAnswers and logged in dialogs.messages, so tests queue answers before the
 * click that asks and then read the questions back. Edits are checked against the pic_Text and
 * setting tables with scalar().
 */
#include "../../app/tests/EditorKit.h"
#include "DesignerWindowsKit.h"

#include <designer/windows/BoardView.h>

#include <designer/app/OverlayRules.h>
#include <designer/windows/dlgNewPicbook.h>
#include <designer/windows/frmInputText.h>
#include <designer/windows/frmLayout.h>
#include <designer/windows/frmPhotoDesign.h>
#include <designer/windows/frmPreviewFullScreen.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace picbook::designer {
namespace {

using testkit::addImportedOverlays;

// Sends synchronously, so the widget has handled the event when this returns; button and buttons
// are separate so a move can report NoButton while the left button is held.
void sendMouse(QWidget *widget, QEvent::Type type, QPointF local, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class EditorWindows : public ::testing::Test, protected testkit::EditorAlbum {
protected:
    // Leaves a dialog by Cancel or its close box, answering No (it stays)
    // and then Yes (it closes).
    void leaveAnsweringNoThenYes(QDialog &dialog, QPushButton *cancel, bool closeBox) {
        dialogs.messageAnswers = {MsgResult::No};
        // The cast makes both arms void, since close() returns bool and click() returns nothing;
        // the conditional operator needs matching types.
        closeBox ? (void)dialog.close() : cancel->click();
        EXPECT_TRUE(dialog.isVisible());
        dialogs.messageAnswers = {MsgResult::Yes};
        closeBox ? (void)dialog.close() : cancel->click();
        EXPECT_FALSE(dialog.isVisible());
    }

    EditorWindows() {
        // The picture gets the three overlays that the tests below count and name.
        picId = album.addPicture(testing::solidImage({400, 300}, 0xFF3080C0u),
                                 QStringLiteral("beach.png"));
        album.addSequence(0, picId);
        addImportedOverlays(album, picId, QStringLiteral("beach.png"));
    }
    std::unique_ptr<frmPhotoDesign> editor() {
        auto e = std::make_unique<frmPhotoDesign>(
            frmPhotoDesign::Context{dialogs, kit, cn, QSize(1024, 768), 15.0}, picId);
        EXPECT_TRUE(e->loaded()) << e->loadError().toStdString();
        return e;
    }
    qint64 picId = -1;
};

TEST_F(EditorWindows, BoxDraggedToTheCentreIsStoredAtFiftyPercent) {
    open();
    auto e = editor();
    e->show();
    ASSERT_EQ(e->txtName.size(), 3);
    QWidget *area = e->picWorkarea;
    EXPECT_EQ(e->txtName[0]->text(), QStringLiteral("Title"));
    EXPECT_EQ(e->txtName[0]->toolTip(), QStringLiteral("beach.png"));
    // The Date box starts at 90% of the work-area width on the top edge; for a width of 800 that
    // is x = 720, y = 0.
    EXPECT_EQ(e->txtName[2]->pos(), QPoint(int(std::lround(area->width() * 0.9)), 0));

    // Typing at a box does not rename it: names change in the dialog only.
    QTest::keyClicks(e->txtName[2], QStringLiteral("Renamed"));
    EXPECT_EQ(e->design().box(2).name, QStringLiteral("Date"));

    OverlayBoxLabel *box = e->txtName[2];
    const QPointF centre(area->width() / 2.0, area->height() / 2.0);
    // A press inside the box picks it as the dragged one, by index.
    sendMouse(box, QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(e->dragged(), 2);
    EXPECT_EQ(box->cursor().shape(), Qt::SizeAllCursor);
    // Moves report the pointer inside the box; its corner jumps there.
    sendMouse(box, QEvent::MouseMove, QPointF(40, 30), Qt::NoButton, Qt::LeftButton);
    // Local coordinates are worked out from the box's current position, because the first move has
    // already shifted it. With corner p and local = centre - p, the corner lands on centre, which
    // the editor stores as 50%.
    sendMouse(box, QEvent::MouseMove, centre - QPointF(box->pos()), Qt::NoButton, Qt::LeftButton);
    sendMouse(box, QEvent::MouseButtonRelease, centre - QPointF(box->pos()), Qt::LeftButton,
              Qt::NoButton);
    // Release ends the drag; -1 means no box is held.
    EXPECT_EQ(e->dragged(), -1);
    EXPECT_EQ(box->pos(), centre.toPoint());

    e->cmdOk->click();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_FALSE(e->bolCancel);
    // Rows are found by name, so the check does not depend on row order.
    const auto x = scalar(QStringLiteral("select X_percent from pic_Text where txt_Name='Date'"));
    const auto y = scalar(QStringLiteral("select Y_percent from pic_Text where txt_Name='Date'"));
    EXPECT_NEAR(x.toDouble(), 50.0, 1e-9);
    EXPECT_NEAR(y.toDouble(), 50.0, 1e-9);
    // The boxes that were not moved kept their values.
    EXPECT_EQ(scalar(QStringLiteral("select Y_percent from pic_Text where txt_Name='Description'"))
                  .toDouble(),
              95.0);
}

// closeBox picks the close box over Cancel, answer is the reply to the question, and open and
// cancelled are the expected window state and bolCancel.
TEST_F(EditorWindows, CancelAndTheCloseBoxAsk) {
    open();
    const struct {
        const char *name;
        bool closeBox;
        MsgResult answer;
        bool open;
        bool cancelled;
    } cases[] = {
        {"CancelNo", false, MsgResult::No, true, false},
        {"CancelYes", false, MsgResult::Yes, false, true},
        {"CloseBoxNo", true, MsgResult::No, true, false},
        // The caller refreshes as after OK, though nothing was saved.
        {"CloseBoxYes", true, MsgResult::Yes, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh editor per case, so one case's answer cannot leave the next one half closed.
        auto e = editor();
        e->show();
        // An added box gives the editor something to lose, and the count at the end shows it was
        // never written.
        e->addText();
        // Cleared so that exactly one question is counted for this case.
        dialogs.messages.clear();
        dialogs.messageAnswers = {c.answer};
        if (c.closeBox)
            e->close();
        else
            e->cmdCancel->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Are you sure to exit without change?"));
        EXPECT_EQ(dialogs.messages[0].defaultButton, MsgResult::No);
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
        EXPECT_EQ(e->isVisible(), c.open);
        EXPECT_EQ(e->bolCancel, c.cancelled);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from pic_Text")).toInt(), 3);
    }
}

TEST_F(EditorWindows, DateThatIsNoDateKeepsTheEditorOpenAndTheAlbumUnchanged) {
    open();
    const QStringList before = dumpTexts();
    auto e = editor();
    e->show();
    // Replaces the overlay dialog, so editBox takes these values as if the user had entered them
    // and pressed OK.
    e->editOverlay = [](OverlayEdit &values) {
        // Day 31 and month 31 cannot both be valid.
        values.text = QStringLiteral("31/31/2020");
        return true;
    };
    e->editBox(2);
    EXPECT_EQ(e->txtName[2]->toolTip(), QStringLiteral("31/31/2020"));
    e->addText();
    // OK refuses the whole design: the editor stays open, the message quotes the bad text, and no
    // overlay row changes, not even for the added box.
    e->cmdOk->click();
    EXPECT_TRUE(e->isVisible());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.messages.back().text.contains(QStringLiteral("31/31/2020")));
    EXPECT_EQ(dumpTexts(), before);
    EXPECT_EQ(e->txtName.size(), 4);
}

TEST_F(EditorWindows, DeleteFromThePopUpMenuAndAddText) {
    open();
    auto e = editor();
    e->show();
    // Title cannot be deleted; the refusal is a message, and no question is asked.
    e->deleteBox(0);
    EXPECT_EQ(dialogs.messages.back().text, kCannotDelete);
    // Deleting another box asks first; Yes lets it go.
    dialogs.messageAnswers = {MsgResult::Yes};
    e->deleteBox(2);
    EXPECT_EQ(e->txtName.size(), 2);
    e->addText();
    e->addText();
    ASSERT_EQ(e->txtName.size(), 4);
    // Added boxes are numbered in turn, so the second one is NoName2, placed at the integer centre
    // of the work area.
    EXPECT_EQ(e->txtName[3]->text(), QStringLiteral("NoName2"));
    EXPECT_EQ(e->txtName[3]->pos(),
              QPoint(e->picWorkarea->width() / 2, e->picWorkarea->height() / 2));
}

TEST_F(EditorWindows, PreviewClosesOnClickEnterAndEsc) {
    open();
    auto e = editor();
    // how picks the way out: 0 a click, 1 Return, 2 keypad Enter, 3 Escape.
    for (int how = 0; how < 4; ++how) {
        SCOPED_TRACE(how);
        frmPreviewFullScreen preview(e->photo(), e->design(), e.get());
        preview.show();
        // Lets the show and resize settle before the slide is compared with the window size.
        QApplication::processEvents();
        EXPECT_EQ(preview.slide().image().size(), preview.size());
        EXPECT_FALSE(preview.size().isEmpty());
        if (how == 0)
            QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::keyClick(&preview, how == 1 ? Qt::Key_Return
                                               : (how == 2 ? Qt::Key_Enter : Qt::Key_Escape));
        EXPECT_FALSE(preview.isVisible());
    }
}

// --- Edit Text --------------------------------------------------------------------------

class InputTextDialog : public EditorWindows {
protected:
    // Text uses CR LF line breaks, and slot 1 of otherNames is left empty.
    OverlayEdit values(const QString &name) {
        OverlayEdit v;
        v.name = name;
        v.text = QStringLiteral("line one\r\nline two");
        v.look.visible = true;
        v.look.fontSize = 8;
        v.otherNames = {QStringLiteral("Title"), QString(), QStringLiteral("Date")};
        return v;
    }
};

TEST_F(InputTextDialog, LoadsTheValuesAndLocksTheMirroredNames) {
    open();
    // Names are matched without regard to case or surrounding blanks, so each of these locks the
    // name field.
    for (const char *name : {"title", " Date ", "DESCRIPTION"}) {
        frmInputText d(dialogs, cn, values(QString::fromLatin1(name)));
        EXPECT_FALSE(d.txtName->isEnabled()) << name;
    }
    frmInputText d(dialogs, cn, values(QStringLiteral("NoName2")));
    EXPECT_TRUE(d.txtName->isEnabled());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Text"));
    // CR LF is shown as a plain line break in the editor.
    EXPECT_EQ(d.txtInput->toPlainText(), QStringLiteral("line one\nline two"));
    EXPECT_TRUE(d.chkVisible->isChecked());
    EXPECT_FALSE(d.chkApplytoAll->isChecked());
    EXPECT_EQ(d.chkApplytoAll->text(), QStringLiteral("Apply it to all 'NoName2'(Can not undo)"));
    // The caption follows the name that apply-to-all will use.
    d.txtName->setText(QStringLiteral("Caption"));
    EXPECT_EQ(d.chkApplytoAll->text(), QStringLiteral("Apply it to all 'Caption'(Can not undo)"));
    // OK is neither default nor auto-default, so Enter in the dialog never presses it.
    EXPECT_FALSE(d.cmdOK->isDefault());
    EXPECT_FALSE(d.cmdOK->autoDefault());
}

TEST_F(InputTextDialog, EnterMakesANewLineAndNeverPressesOk) {
    open();
    frmInputText d(dialogs, cn, values(QStringLiteral("NoName2")));
    d.show();
    d.txtInput->moveCursor(QTextCursor::End);
    QTest::keyClick(d.txtInput, Qt::Key_Return);
    QTest::keyClicks(d.txtInput, QStringLiteral("three"));
    QTest::keyClick(d.txtName, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.bolCancel);
    // Lines typed with Enter are joined back with CR LF, like the text passed in.
    EXPECT_EQ(d.values.text, QStringLiteral("line one\r\nline two\r\nthree"));
}

TEST_F(InputTextDialog, NameChecksKeepTheDialogOpen) {
    open();
    const struct {
        const char *name;
        QString typed;
        QString message; // empty: accepted
    } cases[] = {
        {"Empty", QStringLiteral("  "), kMustInputName},
        {"OtherOverlaysName", QStringLiteral(" date "), kNameExists},
        {"OwnName", QStringLiteral("NoName2"), QString()},
        {"BlanksKeptAsTyped", QStringLiteral(" My text "), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        frmInputText d(dialogs, cn, values(QStringLiteral("NoName2")));
        d.show();
        d.txtName->setText(c.typed);
        d.cmdOK->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_FALSE(d.bolCancel);
            EXPECT_EQ(d.values.name, c.typed);
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, c.message);
            EXPECT_TRUE(d.isVisible());
            // A refused OK leaves bolCancel set and values unchanged, so values only take the edit
            // once it is accepted.
            EXPECT_TRUE(d.bolCancel);
            EXPECT_EQ(d.values.name, QStringLiteral("NoName2"));
        }
    }
}

TEST_F(InputTextDialog, FontAndColourComeFromTheDialogsAndSizesRoundHalfToEven) {
    open();
    const struct {
        double chosen;
        double stored;
    } cases[] = {{10.5, 10}, {11.5, 12}, {4, 6}, {96, 80}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        frmInputText d(dialogs, cn, values(QStringLiteral("NoName2")));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(c.chosen);
        font.setItalic(true);
        font.setUnderline(true);
        dialogs.fontAnswers = {font};
        dialogs.colorAnswers = {0x00123456u};
        d.cmdFont->click();
        d.cmdColor->click();
        EXPECT_TRUE(d.txtInput->font().italic());
        d.chkVisible->setChecked(false);
        d.cmdOK->click();
        EXPECT_EQ(d.values.look.fontSize, c.stored);
        EXPECT_EQ(d.values.look.fontName, QStringLiteral("DejaVu Sans"));
        EXPECT_TRUE(d.values.look.italic);
        EXPECT_TRUE(d.values.look.underline);
        EXPECT_FALSE(d.values.look.bold);
        // The chosen colour is stored as the same number.
        EXPECT_EQ(d.values.look.foreColor, 0x00123456u);
        EXPECT_FALSE(d.values.look.visible);
    }
    // A cancelled font dialog changes nothing.
    frmInputText d(dialogs, cn, values(QStringLiteral("NoName2")));
    d.cmdFont->click();
    d.cmdColor->click();
    d.cmdOK->click();
    // Compared with a fresh look, since look does not depend on the name passed to values().
    EXPECT_EQ(d.values.look, values(QString()).look);
}

TEST_F(InputTextDialog, CancelAsksAndReturnsTheValuesPassedIn) {
    open();
    frmInputText d(dialogs, cn, values(QStringLiteral("NoName2")));
    d.show();
    d.txtName->setText(QStringLiteral("Other"));
    // The first answer is used by the Cancel click and the second by the close box.
    dialogs.messageAnswers = {MsgResult::No, MsgResult::Yes};
    d.cmdCancel->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(dialogs.messages.back().text,
              QStringLiteral("Are you sure to exit without your change?"));
    EXPECT_EQ(dialogs.messages.back().defaultButton, MsgResult::No);
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.bolCancel);
    // A cancelled dialog hands back the name passed in, not the Other that was typed.
    EXPECT_EQ(d.values.name, QStringLiteral("NoName2"));
}

TEST_F(InputTextDialog, ApplyToAllOnTitleStaysAfterTheEditorIsCancelled) {
    // A second picture, not put in a sequence, that also carries a Title overlay.
    const qint64 second =
        album.addPicture(testing::solidImage({40, 30}, 0xFF00FF00u), QStringLiteral("g.png"));
    addImportedOverlays(album, second, QStringLiteral("garden.png"));
    open();
    auto e = editor();
    e->show();
    e->editOverlay = [this](OverlayEdit &v) {
        frmInputText d(dialogs, cn, v);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(20);
        font.setBold(true);
        dialogs.fontAnswers = {font};
        dialogs.colorAnswers = {0x000000FFu};
        d.cmdFont->click();
        d.cmdColor->click();
        // Apply-to-all writes to every Title row in the album when OK is pressed.
        d.chkApplytoAll->setChecked(true);
        d.cmdOK->click();
        v = d.values;
        return !d.bolCancel;
    };
    e->editBox(0);
    dialogs.messageAnswers = {MsgResult::Yes};
    // The editor itself is then cancelled, yet the apply-to-all write is not undone.
    e->cmdCancel->click();
    EXPECT_TRUE(e->bolCancel);
    // Both Title rows carry the new look: blue 0x0000FF is stored as 255, and the position stays
    // at 0/0.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pic_Text where txt_Name='Title' and "
                                    "FontBold=1 and FontSize=20 and ForeColor=255 and "
                                    "X_percent=0 and Y_percent=0"))
                  .toInt(),
              2);
    // Each picture keeps its own text; only the look was shared.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat([Text], ',') from pic_Text where "
                                    "txt_Name='Title'"))
                  .toString(),
              QStringLiteral("beach.png,garden.png"));
    // Only the two Title rows were given a font, so no other row was touched.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from pic_Text where FontBold is not null")).toInt(),
        2);
}

TEST_F(InputTextDialog, FailedApplyToAllChangesNothingAndStaysOpen) {
    open();
    // An album whose overlays cannot be written: the update fails in the
    // database.
    ASSERT_TRUE(cn.execute(QStringLiteral("alter table pic_Text rename to pic_Text_kept")));
    // SQLite views cannot be written without triggers, so any update of pic_Text now fails while
    // reads still work.
    ASSERT_TRUE(cn.execute(QStringLiteral("create view pic_Text as select * from pic_Text_kept")));
    OverlayEdit title = values(QStringLiteral("Title"));
    // This is the Title overlay's own dialog, so its own slot is empty and the other two names are
    // listed.
    title.otherNames = {QString(), QStringLiteral("Description"), QStringLiteral("Date")};
    frmInputText d(dialogs, cn, title);
    d.show();
    d.chkVisible->setChecked(false);
    d.chkApplytoAll->setChecked(true);
    // Joins each row's Visible and FontName into one string, so any change to any row shows up.
    const QString kept = QStringLiteral("select group_concat(ifnull(Visible, 'null') || "
                                        "ifnull(FontName, 'null'), ',') from pic_Text_kept");
    const QVariant before = scalar(kept);
    d.cmdOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.bolCancel);
    ASSERT_FALSE(dialogs.messages.empty());
    // The database error is passed on in the message, and it names the view.
    EXPECT_TRUE(dialogs.messages.back().text.contains(QStringLiteral("view")));
    EXPECT_EQ(scalar(kept), before);
    // Unchecked, the same edit goes through.
    d.chkApplytoAll->setChecked(false);
    // Without apply-to-all nothing is written to the database, so the same edit is accepted.
    d.cmdOK->click();
    EXPECT_FALSE(d.bolCancel);
    EXPECT_FALSE(d.values.look.visible);
}

// --- Layout --------------------------------------------------------------------------------

TEST_F(EditorWindows, LayoutLoadsPullsBackAndSavesWholeNumbers) {
    album.setSetting(QStringLiteral("X_percent"), 20);
    // W_percent is a width, so the right slider shows X plus W, here 20 + 60 = 80.
    album.setSetting(QStringLiteral("W_percent"), 60);
    open();
    frmLayout layout(dialogs, cn);
    ASSERT_TRUE(layout.loaded());
    layout.show();
    EXPECT_EQ(layout.windowTitle(), QStringLiteral("Layout"));
    EXPECT_EQ(layout.sldAdjust[0]->value(), 20);
    EXPECT_EQ(layout.sldAdjust[1]->value(), 80);
    const int w = layout.picWorkarea->width();
    // The view spans the slider range; each edge is rounded on its own, and the width is taken
    // from the rounded edges.
    EXPECT_EQ(layout.picView->geometry().left(), int(std::lround(w * 0.2)));
    EXPECT_EQ(layout.picView->width(), int(std::lround(w * 0.8)) - int(std::lround(w * 0.2)));

    // The left slider dragged past the right one stops there.
    layout.sldAdjust[0]->setValue(95);
    EXPECT_EQ(layout.sldAdjust[0]->value(), 80);
    EXPECT_EQ(layout.sldAdjust[1]->value(), 80);
    EXPECT_EQ(layout.sldAdjust[0]->toolTip(), QStringLiteral("Left percent value: 80%"));

    layout.sldAdjust[0]->setValue(10);
    layout.sldAdjust[1]->setValue(90);
    layout.sldAdjust[2]->setValue(5);
    layout.sldAdjust[3]->setValue(95);
    EXPECT_EQ(layout.sldAdjust[3]->toolTip(), QStringLiteral("Bottom percent value: 95%"));
    // Stored as X, W = right - left, Y, H = bottom - top: 10, 80, 5, 90.
    layout.cmdOK->click();
    EXPECT_FALSE(layout.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("select X_percent || '/' || W_percent || '/' || Y_percent || "
                                    "'/' || H_percent from setting"))
                  .toString(),
              QStringLiteral("10/80/5/90"));
}

TEST_F(EditorWindows, LayoutLabelShowsTheFocusedControlsTooltip) {
    open();
    frmLayout layout(dialogs, cn);
    layout.show();
    QApplication::setActiveWindow(&layout);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&layout));
    layout.picWorkarea->setFocus();
    // Called directly instead of waiting for Timer1, so the label can be checked straight after
    // the focus change.
    layout.refreshTooltipLabel();
    EXPECT_EQ(layout.lblTooltip->text(), layout.picWorkarea->toolTip());
    layout.sldAdjust[2]->setFocus();
    layout.refreshTooltipLabel();
    // The top slider shows the album's stored top value of 10.
    EXPECT_EQ(layout.lblTooltip->text(), QStringLiteral("Top percent value: 10%"));
    layout.cmdOK->setFocus();
    layout.refreshTooltipLabel();
    // A control without a tooltip empties the label.
    EXPECT_EQ(layout.lblTooltip->text(), QString());
    EXPECT_EQ(layout.Timer1->interval(), 100);
    EXPECT_TRUE(layout.Timer1->isActive());
}

TEST_F(EditorWindows, LayoutCancelAndCloseBoxLeaveTheAlbumAlone) {
    open();
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        frmLayout layout(dialogs, cn);
        layout.show();
        layout.sldAdjust[0]->setValue(40);
        leaveAnsweringNoThenYes(layout, layout.cmdCancel, closeBox);
        // The slider moved to 40, but X_percent keeps its stored 10 after leaving.
        EXPECT_EQ(scalar(QStringLiteral("select X_percent from setting")).toInt(), 10);
    }
}

TEST_F(EditorWindows, PropertyCancelAndCloseBoxAskOnceAndStoreNothing) {
    open();
    const QString title = scalar(QStringLiteral("select Title from setting")).toString();
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        dlgNewPicbook dialog(dialogs, kit, cn);
        dialog.show();
        dialog.txtTitleOfPicbook->setText(QStringLiteral("Changed"));
        // Cleared so that only the two questions from the No and the Yes are counted.
        dialogs.messages.clear();
        leaveAnsweringNoThenYes(dialog, dialog.cmdCancel, closeBox);
        // Leaving by either way sets Cancel.
        EXPECT_TRUE(dialog.Cancel);
        EXPECT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages.back().text,
                  QStringLiteral("Are you sure to exit without save you setting."));
        EXPECT_EQ(scalar(QStringLiteral("select Title from setting")).toString(), title);
    }
    // OK stores and closes without a question.
    dlgNewPicbook dialog(dialogs, kit, cn);
    dialog.show();
    dialog.txtTitleOfPicbook->setText(QStringLiteral("Changed"));
    dialogs.messages.clear();
    dialog.cmdOK->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Cancel);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(scalar(QStringLiteral("select Title from setting")).toString(),
              QStringLiteral("Changed"));
}

// --- Wired into the designer ---------------------------------------------------------------

TEST(EditorCommands, PhotoEditAndLayoutFromTheMainWindow) {
    // Run with the full designer, so commands pass through the main window and the board.
    testkit::DesignerWindows d;
    const QString path = d.home.path(QStringLiteral("trip.pbk"));
    qint64 picId = -1;
    {
        testing::AlbumMaker album(path);
        const qint64 first =
            album.addPicture(testing::solidImage({64, 48}, 0xFF404040u), QStringLiteral("q"));
        album.addSequence(0, first);
        picId = album.addPicture(testing::solidImage({64, 48}, 0xFF808080u), QStringLiteral("p"));
        album.addSequence(1, picId);
        // Only the second picture carries overlays.
        addImportedOverlays(album, picId, QStringLiteral("p"));
        album.close();
    }
    ASSERT_TRUE(d.app->start(path));

    // Nothing selected on the board.
    d.app->command(QStringLiteral("photoedit"));
    // With no thumbnail selected, both commands only report; the edit command gives the layout
    // message checked below.
    d.app->command(QStringLiteral("edit"));
    ASSERT_GE(d.dialogs.messages.size(), 2u);
    EXPECT_EQ(d.dialogs.messages.back().text,
              QStringLiteral("Please select the photo you want to edit layout!"));

    // The selected thumbnail is the photo edited (a double click on the
    // board runs the same command).
    d.window().board()->clickThumbnail(1, false);
    bool opened = false;
    // The editor is modal, so run does not return until it closes. A zero timer fires inside that
    // modal loop and drives the dialog from there. ASSERT_NE only leaves the lambda, so opened
    // shows that the lambda reached the editor.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<frmPhotoDesign *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        opened = true;
        EXPECT_EQ(editor->design().picId(), picId);
        EXPECT_EQ(editor->txtName.size(), 3);
        d.dialogs.messageAnswers = {MsgResult::Yes};
        editor->cmdCancel->click();
    });
    d.window().run(QStringLiteral("photoedit"));
    EXPECT_TRUE(opened);

    // The editor on a picture: OK saves and the views are refreshed.
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<frmPhotoDesign *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->addText();
        editor->cmdOk->click();
    });
    // OK saves the added box, so exactly one NoName1 row appears.
    EXPECT_TRUE(d.app->editPhoto(picId));
    EXPECT_EQ(d.app->albums()
                  .connection()
                  .scalar(QStringLiteral("select count(*) from pic_Text where txt_Name='NoName1'"))
                  ->toInt(),
              1);

    // A picture that is not there is reported, no editor opens.
    const size_t before = d.dialogs.messages.size();
    // An id with no picture gets one message and returns false.
    EXPECT_FALSE(d.app->editPhoto(picId + 50));
    EXPECT_EQ(d.dialogs.messages.size(), before + 1);

    QTimer::singleShot(0, [] {
        auto *layout = qobject_cast<frmLayout *>(QApplication::activeModalWidget());
        ASSERT_NE(layout, nullptr);
        // The layout dialog is modal too, so it is driven the same way; moving the left slider to
        // 30 is stored as X_percent 30.
        layout->sldAdjust[0]->setValue(30);
        layout->cmdOK->click();
    });
    d.window().run(QStringLiteral("layout"));
    EXPECT_EQ(d.app->albums()
                  .connection()
                  .scalar(QStringLiteral("select X_percent from setting"))
                  ->toInt(),
              30);
}

} // namespace
} // namespace picbook::designer
