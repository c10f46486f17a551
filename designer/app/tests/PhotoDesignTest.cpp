/*
 * Checks the overlay editing rules as plain functions over tables of cases, then the PhotoDesign
 * model on a real album with one 400 x 300 photo in the sequence. The model is built for a screen
 * size and a twips-per-pixel value; load reads a picture's overlays as boxes, moveBox, updateBox,
 * addText and deleteBox change them in memory, and save writes them back. applyLookToAll writes a
 * look straight to the store. Positions are twips on a fixed work area and are stored as percents.
 */
#include "EditorKit.h"

#include <designer/app/OverlayEdit.h>
#include <designer/app/OverlayRules.h>
#include <designer/app/PhotoDesign.h>

#include <cmath>

namespace picbook::designer {
namespace {

using testkit::addImportedOverlays;
using testkit::EditorAlbum;

// --- Rules on tables -----------------------------------------------------------

TEST(OverlayNames, ChecksOfTheOverlayDialog) {
    // The empty first entry stands for the overlay being edited, so typing its own name again is
    // no clash.
    const QStringList others{QString(), QStringLiteral("Title"), QStringLiteral("Date"),
                             QStringLiteral("My Caption")};
    const struct {
        const char *name;
        QString typed;
        QString problem;
    } cases[] = {
        {"Empty", QString(), kMustInputName},
        {"OnlyBlanks", QStringLiteral("   "), kMustInputName},
        {"OtherNameOtherCaseAndBlanks", QStringLiteral(" date "), kNameExists},
        {"OtherNameExactly", QStringLiteral("Title"), kNameExists},
        {"InnerBlanksDiffer", QStringLiteral("My  Caption"), QString()},
        {"NewName", QStringLiteral("Caption 2"), QString()},
        // The edited overlay's own entry is empty, so its own name is fine.
        {"OwnNameAgain", QStringLiteral("NoName2"), QString()},
    };
    // Typed names are trimmed and compared without regard to case, so " date " clashes with Date,
    // while inner blanks count, so a doubled space makes a new name; an empty or all-blank name is
    // refused first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlayNameProblem(c.typed, others), c.problem);
    }
}

TEST(OverlayNames, NoNameNumberIsTheLargestPlusOne) {
    const struct {
        const char *name;
        QStringList names;
        qint64 next;
    } cases[] = {
        {"None", {QStringLiteral("Title"), QStringLiteral("Date")}, 1},
        {"InOrder", {QStringLiteral("NoName1"), QStringLiteral("NoName2")}, 3},
        // The last one in order is not the largest.
        {"OutOfOrder",
         {QStringLiteral("NoName1"), QStringLiteral("NoName3"), QStringLiteral("NoName2")},
         4},
        {"AnyCaseAndBlanks", {QStringLiteral("  noname7 "), QStringLiteral("NONAME2")}, 8},
        {"RestNotANumber",
         {QStringLiteral("NoName5"), QStringLiteral("NoNameX"), QStringLiteral("NoName 3a")},
         6},
        {"PrefixAlone", {QStringLiteral("NoName"), QStringLiteral("NoName ")}, 1},
        {"NumberTooLarge",
         {QStringLiteral("NoName99999999999999999999999"), QStringLiteral("NoName4")},
         5},
    };
    // The next number is the largest N among names that, trimmed and in any case, are NoName
    // followed by digits only, plus one. Other text after the prefix, the bare prefix and a number
    // too large to read are skipped, so NoName5 beside NoNameX gives 6 and the oversized entry
    // beside NoName4 gives 5; with no match it is 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextNoNameNumber(c.names), c.next);
    }
}

// Title, Description and Date match trimmed and in any case, but only as whole names; of these
// only Title and Description cannot be deleted.
TEST(OverlayNames, MirroredAndUndeletableNames) {
    for (const char *name : {"Title", "title", " DESCRIPTION ", "Date"})
        EXPECT_TRUE(isMirroredName(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(isMirroredName(QStringLiteral("Titles")));
    EXPECT_TRUE(isUndeletableName(QStringLiteral(" tItLe")));
    EXPECT_TRUE(isUndeletableName(QStringLiteral("Description")));
    EXPECT_FALSE(isUndeletableName(QStringLiteral("Date")));
}

TEST(OverlayFont, SizesRoundHalvesToEvenAndStayInTheDialogsRange) {
    const struct {
        double points;
        bool limit;
        int stored;
    } cases[] = {{10.5, true, 10}, {11.5, true, 12}, {10.49, true, 10}, {12.0, true, 12},
                 {3.0, true, 6},   {95.0, true, 80}, {95.0, false, 95}, {8.5, false, 8}};
    // Halves round to even, so 10.5 gives 10 and 11.5 gives 12; with the limit on, the result is
    // clamped to 6..80 (3 gives 6, 95 gives 80), and without it 95 stays while 8.5 still rounds to
    // 8.
    for (const auto &c : cases)
        EXPECT_EQ(storedFontSize(c.points, c.limit), c.stored) << c.points << " " << c.limit;

    // A font chosen in the font dialog: size held to 6..80, rounded at OK.
    OverlayEdit edit;
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(11.5);
    chosen.setBold(true);
    chosen.setStrikeOut(true);
    // takeFont copies the family and the style flags of the chosen font; italic stays off because
    // it was never set.
    edit.takeFont(chosen);
    EXPECT_EQ(edit.look.fontName, QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(edit.look.bold);
    EXPECT_TRUE(edit.look.strikeout);
    EXPECT_FALSE(edit.look.italic);
    // The look keeps the chosen 11.5 until storedLook rounds it to 12; a chosen 120 is held to the
    // top of the range, 80.
    EXPECT_EQ(edit.storedLook().fontSize, 12.0);
    chosen.setPointSizeF(120);
    edit.takeFont(chosen);
    EXPECT_EQ(edit.storedLook().fontSize, 80.0);
}

TEST(OverlayDate, ReadMonthFirst) {
    // Month, day and year are read with or without leading zeros and with blanks around; a month
    // over 12, a day the month lacks, ISO order and words all give no date.
    EXPECT_EQ(readOverlayDate(QStringLiteral("03/07/2021")), QDate(2021, 3, 7));
    EXPECT_EQ(readOverlayDate(QStringLiteral(" 3/7/2021 ")), QDate(2021, 3, 7));
    EXPECT_EQ(readOverlayDate(QStringLiteral("12/31/1999")), QDate(1999, 12, 31));
    for (const char *bad : {"31/31/2020", "", "2021-03-07", "Sunday", "02/30/2021"})
        EXPECT_FALSE(readOverlayDate(QString::fromLatin1(bad))) << bad;
    // Stored dates in the forms albums hold are shown month first.
    EXPECT_EQ(overlayDateText(QStringLiteral("2021-03-07")), QStringLiteral("03/07/2021"));
    // Unpadded month-first text comes back padded, and text that reads as no date passes through
    // unchanged.
    EXPECT_EQ(overlayDateText(QStringLiteral("3/7/2021")), QStringLiteral("03/07/2021"));
    EXPECT_EQ(overlayDateText(QStringLiteral("last summer")), QStringLiteral("last summer"));
}

// --- The model on a real album --------------------------------------------------------

class PhotoDesignAlbum : public ::testing::Test, protected EditorAlbum {
protected:
    // Each album starts with one 400 x 300 picture at the first sequence position; tests that need
    // overlays add them before open().
    PhotoDesignAlbum() {
        picId = album.addPicture(testing::solidImage({400, 300}, 0xFF3080C0u),
                                 QStringLiteral("beach.png"));
        album.addSequence(0, picId);
    }
    PhotoDesign loadDesign() {
        // The model is sized for a 1024 x 768 screen at 15 twips per pixel; the numbers in the
        // placement test come from these two values.
        PhotoDesign design(QSize(1024, 768), 15.0);
        QString error;
        EXPECT_TRUE(design.load(cn, picId, &error)) << error.toStdString();
        return design;
    }
    qint64 picId = -1;
};

TEST_F(PhotoDesignAlbum, ImportedOverlaysBecomeBoxesWithTheDefaultsForNulls) {
    addImportedOverlays(album, picId, QStringLiteral("beach.png"), QStringLiteral("2021-03-07"));
    album.setSetting(QStringLiteral("BackgroundColor"), 0x00112233);
    open();
    const PhotoDesign design = loadDesign();
    // The imported overlays give three boxes in stored order, Title, Description and Date, and the
    // background colour comes from the album setting.
    ASSERT_EQ(design.count(), 3);
    EXPECT_EQ(design.backColor(), 0x00112233u);
    EXPECT_EQ(design.box(0).name, QStringLiteral("Title"));
    EXPECT_EQ(design.boxTopLeftTwips(0), QPointF(0, 0));
    EXPECT_EQ(design.boxTopLeftTwips(1), QPointF(0, 5700));
    EXPECT_EQ(design.boxTopLeftTwips(2), QPointF(7200, 0));
    // The stored ISO date is shown in the box month first, as overlayDateText shows it.
    EXPECT_EQ(design.box(2).text, QStringLiteral("03/07/2021"));
    OverlayLook defaults;
    defaults.visible = true;
    // Columns the import left null take the OverlayLook defaults, with visible on and a font size
    // of 8.
    EXPECT_EQ(design.box(1).look, defaults);
    EXPECT_EQ(design.box(1).look.fontSize, 8);
}

TEST_F(PhotoDesignAlbum, BoxMovedToTheCentreIsStoredAtFiftyPercent) {
    addImportedOverlays(album, picId, QStringLiteral("beach.png"));
    open();
    PhotoDesign design = loadDesign();
    // Half the work area's width and height is its centre, which save writes back as 50 percent on
    // both axes.
    design.moveBox(2, QPointF(PhotoDesign::kWorkWidth / 2, PhotoDesign::kWorkHeight / 2));
    QString error;
    ASSERT_TRUE(design.save(cn, &error)) << error.toStdString();
    const double x =
        scalar(QStringLiteral("select X_percent from pic_Text where txt_Name='Date'")).toDouble();
    const double y =
        scalar(QStringLiteral("select Y_percent from pic_Text where txt_Name='Date'")).toDouble();
    EXPECT_NEAR(x, 50.0, 1e-9);
    EXPECT_NEAR(y, 50.0, 1e-9);
}

// Stored positions outside 0..100 and fractions such as a third must come back exactly, so save
// must write unmoved boxes with exactly the values load read.
TEST_F(PhotoDesignAlbum, OpeningAndSavingAgainChangesNoStoredValue) {
    // Positions that no pixel grid of the model could reproduce.
    album.addText(picId, {{QStringLiteral("txt_Name"), QStringLiteral("Title")},
                          {QStringLiteral("Text"), QStringLiteral("Bob's \"beach\"\r\nday two")},
                          {QStringLiteral("X_percent"), 100.0 / 3.0},
                          {QStringLiteral("Y_percent"), 12.345678901234567},
                          {QStringLiteral("FontName"), QStringLiteral("DejaVu Sans")},
                          {QStringLiteral("FontSize"), 10.5},
                          {QStringLiteral("FontBold"), true},
                          {QStringLiteral("ForeColor"), 0x00FFFFFF},
                          {QStringLiteral("Visible"), true}});
    album.addText(picId, {{QStringLiteral("txt_Name"), QStringLiteral("Note")},
                          {QStringLiteral("Text"), QStringLiteral("it's")},
                          {QStringLiteral("X_percent"), -12.5},
                          {QStringLiteral("Y_percent"), 140.0000000001}});
    open();
    const QStringList before = dumpTexts();

    // Two rounds of load and save may fill null columns with defaults; the later round checks that
    // a third changes nothing more.
    for (int round = 0; round < 2; ++round) {
        PhotoDesign design = loadDesign();
        QString error;
        ASSERT_TRUE(design.save(cn, &error)) << error.toStdString();
    }
    const QStringList once = dumpTexts();
    {
        PhotoDesign design = loadDesign();
        ASSERT_TRUE(design.save(cn));
    }
    EXPECT_EQ(dumpTexts(), once);
    // Positions and texts of unmoved boxes are the values they had, exactly;
    // only the null columns took their defaults.
    ASSERT_EQ(once.size(), before.size());
    for (int i = 0; i < int(once.size()); ++i) {
        const QStringList a = before[i].split(QLatin1Char('|'));
        const QStringList b = once[i].split(QLatin1Char('|'));
        // Only columns 1 to 4 of each dumped row must equal the original exactly; the others may
        // have gained defaults.
        for (int column : {1, 2, 3, 4})
            EXPECT_EQ(a[column], b[column]) << "row " << i << " column " << column;
    }
}

TEST_F(PhotoDesignAlbum, AddedTextsAreNumberedAndDeletingAsksOrRefuses) {
    addImportedOverlays(album, picId, QStringLiteral("beach.png"));
    open();
    PhotoDesign design = loadDesign();
    for (int k = 1; k <= 3; ++k) {
        // No imported box is a NoName, so the added texts are NoName1 to NoName3 at indexes 3 to
        // 5, each at the centre of the 8000 x 6000 work area with the default look.
        const int i = design.addText();
        EXPECT_EQ(design.box(i).name, QStringLiteral("NoName%1").arg(k));
        EXPECT_EQ(design.boxTopLeftTwips(i), QPointF(4000, 3000));
        EXPECT_TRUE(design.box(i).look.visible);
        EXPECT_EQ(design.box(i).look.fontSize, 8);
    }

    // Title and Description are refused without a question.
    for (int i : {0, 1}) {
        // A refused delete shows kCannotDelete and asks nothing, so no scripted answer is used up.
        EXPECT_FALSE(design.deleteBox(i, dialogs));
        EXPECT_EQ(dialogs.messages.back().text, kCannotDelete);
    }
    const size_t refusals = dialogs.messages.size();
    // No (the preselected answer) keeps the box.
    EXPECT_FALSE(design.deleteBox(5, dialogs));
    EXPECT_EQ(dialogs.messages.size(), refusals + 1);
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Are you sure to delete the text? "));
    EXPECT_EQ(dialogs.messages.back().defaultButton, MsgResult::No);
    EXPECT_EQ(design.count(), 6);

    dialogs.messageAnswers = {MsgResult::Yes, MsgResult::Yes};
    // Removing NoName3 leaves 2 as the largest number, so the next added text is NoName3 again.
    EXPECT_TRUE(design.deleteBox(5, dialogs)); // NoName3
    EXPECT_EQ(design.box(design.addText()).name, QStringLiteral("NoName3"));
    // Date may be deleted, unlike Title and Description.
    EXPECT_TRUE(design.deleteBox(2, dialogs)); // Date
    ASSERT_TRUE(design.save(cn));
    // Save writes the boxes in model order: Title, Description, the two older NoName boxes and the
    // re-added NoName3.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(txt_Name, ',') from pic_Text")).toString(),
              QStringLiteral("Title,Description,NoName1,NoName2,NoName3"));
}

TEST_F(PhotoDesignAlbum, SaveMirrorsTitleDescriptionAndDateIntoTheLibrary) {
    addImportedOverlays(album, picId, QStringLiteral("beach.png"));
    open();
    PhotoDesign design = loadDesign();
    // Mirrored names are matched trimmed and in any case, so "description" and " Date " below
    // still reach the library row.
    design.updateBox(0, QStringLiteral("Title"), QStringLiteral("Bob's beach"), design.box(0).look);
    design.updateBox(1, QStringLiteral("description"), QStringLiteral("With 'quotes' ; drop"),
                     design.box(1).look);
    design.updateBox(2, QStringLiteral(" Date "), QStringLiteral("12/24/2020"), design.box(2).look);
    QString error;
    ASSERT_TRUE(design.save(cn, &error)) << error.toStdString();
    // Quotes and semicolons reach the library row unchanged, and the Date box's month-first text
    // is stored in ISO order.
    EXPECT_EQ(scalar(QStringLiteral("select pic_Title from pic_Library where pic_ID=?"), {picId})
                  .toString(),
              QStringLiteral("Bob's beach"));
    EXPECT_EQ(
        scalar(QStringLiteral("select pic_Description from pic_Library where pic_ID=?"), {picId})
            .toString(),
        QStringLiteral("With 'quotes' ; drop"));
    EXPECT_EQ(scalar(QStringLiteral("select pic_Date from pic_Library where pic_ID=?"), {picId})
                  .toString(),
              QStringLiteral("2020-12-24"));
    // Boolean look columns are stored as SQLite integers, not as text.
    EXPECT_EQ(scalar(QStringLiteral("select typeof(FontBold) || typeof(Visible) from pic_Text "
                                    "where txt_Name='Title'"))
                  .toString(),
              QStringLiteral("integerinteger"));
}

TEST_F(PhotoDesignAlbum, DateThatIsNoDateChangesNothing) {
    addImportedOverlays(album, picId, QStringLiteral("beach.png"));
    open();
    const QStringList before = dumpTexts();
    const QVariant title =
        scalar(QStringLiteral("select pic_Title from pic_Library where pic_ID=?"), {picId});
    PhotoDesign design = loadDesign();
    design.updateBox(0, QStringLiteral("Title"), QStringLiteral("changed"), design.box(0).look);
    design.moveBox(0, QPointF(100, 100));
    design.updateBox(2, QStringLiteral("Date"), QStringLiteral("31/31/2020"), design.box(2).look);
    QString error;
    // An unreadable date fails the whole save, with the text in the error: the overlays, the
    // library title and the moved box stay as stored, and no transaction is left open.
    EXPECT_FALSE(design.save(cn, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("31/31/2020"))) << error.toStdString();
    EXPECT_EQ(dumpTexts(), before);
    EXPECT_EQ(scalar(QStringLiteral("select pic_Title from pic_Library where pic_ID=?"), {picId}),
              title);
    EXPECT_EQ(cn.transactionLevel(), 0);
    // The boxes are kept: corrected, the same model saves.
    design.updateBox(2, QStringLiteral("Date"), QStringLiteral("12/31/2020"), design.box(2).look);
    // The model keeps its boxes after a failed save, so correcting the date is enough for the same
    // model to save.
    EXPECT_TRUE(design.save(cn, &error)) << error.toStdString();
}

TEST_F(PhotoDesignAlbum, PhotoIsPlacedInTheModelAsThePlayerPlacesIt) {
    // Picture view 10/10/80/80 on a 1024 x 768 screen: 819 x 614 pixels.
    open();
    const PhotoDesign design = loadDesign();
    // The 10/10/80/80 percent view is 800, 600, 6400, 4800 in twips, which puts the work area at
    // 8000 x 6000 twips.
    EXPECT_EQ(design.viewRectTwips(), QRectF(800, 600, 6400, 4800));
    const struct {
        const char *name;
        QSize photo;
        QRectF model;
    } cases[] = {
        // Natural size times 8000 / (1024 * 15): 400 px -> 6000 twips -> 3125.
        {"SmallerPhotoAtNaturalSize", {400, 300}, QRectF(2438, 1828, 3125, 2344)},
        // Larger: touches the left and right sides of the view.
        {"WidePhotoTouchesTheSides", {4000, 1000}, QRectF(800, 2200, 6400, 1600)},
        {"TallPhotoTouchesTopAndBottom", {1000, 4000}, QRectF(3400, 600, 1200, 4800)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A photo larger than the view is scaled to fit and centred: 4000 x 1000 becomes 6400 x
        // 1600 with y = 600 + (4800 - 1600) / 2 = 2200, and 1000 x 4000 becomes 1200 x 4800 with x
        // = 800 + (6400 - 1200) / 2 = 3400. The small photo, 3125 x 2343.75, centres at 2437.5,
        // 1828.125 and is rounded to whole twips.
        EXPECT_EQ(design.photoRectTwips(c.photo), c.model);
    }
    // An empty photo size gives no rectangle.
    EXPECT_FALSE(design.photoRectTwips(QSize()));
}

TEST_F(PhotoDesignAlbum, ApplyToAllChangesTheLookOfEveryOverlayOfThatName) {
    const qint64 second =
        album.addPicture(testing::solidImage({40, 30}, 0xFF00FF00u), QStringLiteral("g.png"));
    addImportedOverlays(album, picId, QStringLiteral("beach.png"));
    addImportedOverlays(album, second, QStringLiteral("garden.png"));
    // TITLE differs in case from the imported Title rows, and its Y_percent is left null.
    album.addText(second, {{QStringLiteral("txt_Name"), QStringLiteral("TITLE")},
                           {QStringLiteral("Text"), QStringLiteral("second title")},
                           {QStringLiteral("X_percent"), 33.5}});
    open();
    OverlayLook look;
    look.visible = true;
    look.bold = true;
    look.fontSize = 20;
    look.foreColor = 0x000000FF; // red
    QString error;
    // The look goes straight to the store for every overlay named title in any case, across both
    // pictures.
    ASSERT_TRUE(applyLookToAll(cn, QStringLiteral("title"), look, &error)) << error.toStdString();

    auto rows = cn.prepare(QStringLiteral(
        "select txt_Name, [Text], X_percent, Y_percent, FontBold, FontSize, ForeColor, Visible, "
        "FontItalic from pic_Text order by rowid"));
    int titles = 0;
    while (rows->step() == db::Statement::StepResult::Row) {
        const bool isTitle =
            rows->value(0).toString().compare(QStringLiteral("title"), Qt::CaseInsensitive) == 0;
        // Rows of other names keep their null FontBold, so only matching rows are touched.
        if (!isTitle) {
            EXPECT_TRUE(rows->value(4).isNull());
            continue;
        }
        ++titles;
        EXPECT_EQ(rows->value(4).toInt(), 1);
        EXPECT_EQ(rows->value(5).toDouble(), 20.0);
        EXPECT_EQ(rows->value(6).toLongLong(), 0xFF);
        // Every look column of a matching row is written, italic as 0 and the colour as the
        // integer 255.
        EXPECT_EQ(rows->value(8).toInt(), 0);
    }
    // Two imported titles and the added TITLE row.
    EXPECT_EQ(titles, 3);
    // Texts and positions of the three rows are unchanged, and the missing Y_percent is still
    // null.
    EXPECT_EQ(
        scalar(QStringLiteral("select group_concat([Text] || '@' || X_percent || '/' || "
                              "ifnull(Y_percent, '-'), ';') from pic_Text where txt_Name='Title'"))
            .toString(),
        QStringLiteral("beach.png@0.0/0.0;garden.png@0.0/0.0;second title@33.5/-"));
}

} // namespace
} // namespace picbook::designer
