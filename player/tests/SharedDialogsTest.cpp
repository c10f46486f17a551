/*
 * Tests two shared dialog pieces under Qt's offscreen platform. QtDialogs::qtNameFilters turns a
 * "label|patterns|label|patterns" filter string into Qt name filters. The dlgVerifyPassword dialog
 * is checked for its look and for its OK, close-box and Escape handling, with its modal loop
 * driven through execWith.
 */
#include <QtDialogs.h>
#include <dlgVerifyPassword.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace picbook;

namespace {

struct FilterCase {
    const char *filter;
    QStringList expected;
};

class FilterText : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterText, BecomesQtNameFilters) {
    EXPECT_EQ(QtDialogs::qtNameFilters(QString::fromLatin1(GetParam().filter)),
              GetParam().expected);
}

// Each label is paired with the patterns after it. "*.*" becomes "*", extensions become
// case-insensitive bracket patterns, and semicolons become spaces. An empty pattern gives "*",
// while an empty string, or a label with no separator, gives no filter at all.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterText,
    ::testing::Values(FilterCase{"All Files(*.*)|*.*|Snapfolio Files(*.pbk)|*.pbk",
                                 {QStringLiteral("All Files(*.*) (*)"),
                                  QStringLiteral("Snapfolio Files(*.pbk) (*.[pP][bB][kK])")}},
                      FilterCase{"Pictures|*.jpg;*.gif",
                                 {QStringLiteral("Pictures (*.[jJ][pP][gG] *.[gG][iI][fF])")}},
                      FilterCase{"Sounds|", {QStringLiteral("Sounds (*)")}}, FilterCase{"", {}},
                      FilterCase{"Label only", {}}));

// Runs `action` on the dialog once its modal loop is running, then exec()s it.
void execWith(dlgVerifyPassword &dialog, const std::function<void()> &action) {
    // The zero-delay timer fires only once exec() has started its event loop. With the dialog as
    // context, the timer is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, action);
    dialog.exec();
}

TEST(VerifyPasswordDialog, LooksAsBothProgramsExpect) {
    dlgVerifyPassword dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Verify User Password"));
    EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.lblIncorrect->text(), QStringLiteral("Incorrect password !"));
    EXPECT_TRUE(dialog.lblIncorrect->isHidden());
    EXPECT_TRUE(dialog.cmdOK->isDefault());
    EXPECT_FALSE(dialog.CancelMode);
    EXPECT_TRUE(dialog.strInputPassword.isEmpty());
}

// One dialog is reused across three exec() calls, so each step starts from the state the previous
// one left.
TEST(VerifyPasswordDialog, OkCancelEscAndCloseBox) {
    dlgVerifyPassword dialog;
    execWith(dialog, [&] {
        dialog.txtPassword->setText(QStringLiteral("Secret"));
        dialog.cmdOK->click();
    });
    EXPECT_FALSE(dialog.CancelMode);
    EXPECT_EQ(dialog.strInputPassword, QStringLiteral("Secret"));

    // The close box changes nothing; the text stays in the box.
    execWith(dialog, [&] {
        dialog.txtPassword->setText(QStringLiteral("other"));
        dialog.close();
    });
    EXPECT_FALSE(dialog.CancelMode);
    EXPECT_EQ(dialog.strInputPassword, QStringLiteral("Secret"));
    EXPECT_EQ(dialog.txtPassword->text(), QStringLiteral("other"));

    // Escape must set CancelMode, unlike the close box above.
    execWith(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_TRUE(dialog.CancelMode);
}

} // namespace

int main(int argc, char **argv) {
    // Set before QApplication is built, so the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
