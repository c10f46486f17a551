/*
 * Tests for the password dialog covering its initial look, how its layout grows when the
 * incorrect-password line appears, and what OK, the close box and Escape leave in CancelMode and
 * strInputPassword. execWith runs each scripted interaction inside the dialog's own modal loop,
 * and every test builds its own dialog.
 */
#include <ui/QtDialogs.h>
#include <ui/dlgVerifyPassword.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace picbook;

namespace {

// Runs `action` on the dialog once its modal loop is running, then exec()s it.
void execWith(dlgVerifyPassword &dialog, const std::function<void()> &action) {
    // A zero-delay timer fires only once exec() starts processing events, so the action runs while
    // the dialog is modal; the action must end the dialog, or exec() never returns.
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

TEST(VerifyPasswordDialog, GrowsToFitTheIncorrectLineInsteadOfSqueezingTheBox) {
    dlgVerifyPassword dialog;
    // Showing the dialog makes the layout assign real sizes before the heights are recorded.
    dialog.show();
    const int boxHeight = dialog.txtPassword->height();
    const int buttonHeight = dialog.cmdOK->height();
    const int dialogHeight = dialog.height();
    dialog.setIncorrectVisible(true);
    // Lets the layout apply the resize before the new heights are compared.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.lblIncorrect->isVisible());
    EXPECT_GT(dialog.height(), dialogHeight);
    EXPECT_EQ(dialog.txtPassword->height(), boxHeight);
    EXPECT_EQ(dialog.cmdOK->height(), buttonHeight);
    EXPECT_GE(dialog.lblIncorrect->height(), dialog.lblIncorrect->sizeHint().height());
}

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

    // The same dialog is reused, so CancelMode going true here comes from Escape alone.
    execWith(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_TRUE(dialog.CancelMode);
}

} // namespace
