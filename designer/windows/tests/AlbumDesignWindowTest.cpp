/*
 * Shows a default-built main window, waits until it is exposed, then checks its opening caption
 * and that close() succeeds and hides it.
 */
#include <designer/windows/frmAlbumDesign.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace picbook::designer {
namespace {

TEST(AlbumDesignWindow, OpensWithItsInitialCaptionAndCloses) {
    frmAlbumDesign window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brightwing Picbook Designer"));
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace picbook::designer
