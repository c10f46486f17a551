/*
 * Checks that ComponentFactory::create matches prog IDs ignoring case but not surrounding spaces.
 */
#include <snapkit/ComponentFactory.h>

#include <gtest/gtest.h>

using snapkit::Component;
using snapkit::ComponentFactory;

TEST(ComponentFactoryTest, CreatesByProgIdIgnoringCase) {
    const struct {
        const char *progId;
        size_t
            kind; // index into Component: 0 nothing, 1 clsFileAndRegProcess, 2 clsOftenUseFunction
    } cases[] = {
        {"Snapkit.clsFileAndRegProcess", 1},  {"SNAPKIT.CLSFILEANDREGPROCESS", 1},
        {"snapkit.clsOftenUseFunction", 2},   {"Snapkit.clsOther", 0},
        {" Snapkit.clsFileAndRegProcess", 0}, {"", 0},
    };
    for (const auto &c : cases) {
        const Component component = ComponentFactory::create(QString::fromLatin1(c.progId));
        EXPECT_EQ(component.index(), c.kind) << c.progId;
    }
    // The typed factory gives a result that tests true for its own prog ID in any case, and false
    // for another class's ID.
    EXPECT_TRUE(
        ComponentFactory::createFileAndRegProcess(QStringLiteral("snapkit.clsfileandregprocess")));
    EXPECT_FALSE(
        ComponentFactory::createFileAndRegProcess(QStringLiteral("Snapkit.clsOftenUseFunction")));
}
