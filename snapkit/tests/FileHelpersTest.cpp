/*
 * Tests the file, directory, temporary-name and value helpers of clsFileAndRegProcess inside a
 * temporary directory. That directory also serves as XDG_STATE_HOME, so getTempDir resolves
 * beneath it. The listing, existence and clearing tests fix which entries count: hidden names and
 * directories never match, wildcards ignore case, and locked files survive ClearFile. The
 * temporary-name test injects a VirtualClock and a FixedRandom, then sets both back to null so
 * later calls use the default sources.
 */
#include <platform/Clock.h>
#include <platform/FileLock.h>
#include <platform/Random.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <testsupport/EnvironmentGuard.h>

#include <gtest/gtest.h>

using snapkit::clsFileAndRegProcess;
using snapkit::Variant;

namespace {

void writeFile(const QString &path, const QByteArray &bytes = QByteArray("x")) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QSet<QString> asSet(const QStringList &list) {
    return QSet<QString>(list.begin(), list.end());
}

} // namespace

class FileHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        env.set("XDG_STATE_HOME", tmp.path());
        dir = tmp.path() + QStringLiteral("/albums/");
        ASSERT_TRUE(QDir().mkpath(dir));
    }
    QTemporaryDir tmp;
    picbook::testing::EnvironmentGuard env;
    QString dir;
    clsFileAndRegProcess k;
};

TEST_F(FileHelpersTest, FileListKeepsItsBoundsAtZeroFiftyOneAndFiftyTwo) {
    // An empty folder yields a one-element list holding an empty string; otherwise the list holds
    // exactly the n matching names.
    for (int n : {0, 51, 52}) {
        SCOPED_TRACE(n);
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        for (int i = 0; i < n; ++i)
            writeFile(dir +
                      QStringLiteral("a%1.%2").arg(i).arg(QLatin1String(i % 2 ? "PBK" : "pbk")));
        writeFile(dir + QStringLiteral("other.txt"));
        const QStringList list = k.getFilesByPointExtraFileNameInArray(dir, QStringLiteral("pbk"));
        if (n == 0) {
            EXPECT_EQ(list, QStringList{QString()});
        } else {
            EXPECT_EQ(list.size(), n); // upper bound n - 1
            EXPECT_FALSE(list.contains(QString()));
            EXPECT_FALSE(list.contains(QStringLiteral("other.txt")));
        }
    }
}

TEST_F(FileHelpersTest, FolderFormsSearchTheSamePatternAndHiddenEntriesNeverMatch) {
    // One visible match among a file without an extension, a hidden file and a directory named
    // like a match.
    writeFile(dir + QStringLiteral("one.pbk"));
    writeFile(dir + QStringLiteral("noext"));
    writeFile(dir + QStringLiteral(".hidden.pbk"));
    QDir().mkpath(dir + QStringLiteral("folder.pbk"));
    const QString bare = tmp.path() + QStringLiteral("/albums");
    const QSet<QString> pbk{QStringLiteral("one.pbk")};
    // A trailing slash and surrounding spaces must not change the result.
    for (const QString &form :
         {bare, bare + QLatin1Char('/'), QStringLiteral("  ") + bare + QStringLiteral("/ ")})
        EXPECT_EQ(asSet(k.getFilesByPointExtraFileNameInArray(form, QStringLiteral("pbk"))), pbk);
    // The default "*" gives "*.*", which has always listed names without a dot too.
    EXPECT_EQ(asSet(k.getFilesByPointExtraFileNameInArray(bare)),
              (QSet<QString>{QStringLiteral("one.pbk"), QStringLiteral("noext")}));
}

TEST_F(FileHelpersTest, FileExistsSeesOnlyVisibleRegularFiles) {
    writeFile(dir + QStringLiteral("Photo.JPG"));
    writeFile(dir + QStringLiteral(".secret"));
    // "?" stands for exactly one character, so P?.jpg cannot match Photo.JPG.
    const struct {
        QString name;
        bool exists;
    } cases[] = {
        {dir + QStringLiteral("Photo.JPG"), true},
        {dir + QStringLiteral("*.jpg"), true}, // wildcards match ignoring case
        {dir + QStringLiteral("Ph?to.*"), true},
        {dir + QStringLiteral("P?.jpg"), false},
        {dir + QStringLiteral("*.png"), false},
        {dir + QStringLiteral(".secret"), false},
        {dir + QStringLiteral(".sec*"), false},
        {tmp.path() + QStringLiteral("/albums"), false}, // a directory
        {dir, false},
        {QStringLiteral("   "), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(k.FileExists(c.name), c.exists) << c.name.toStdString();
}

TEST_F(FileHelpersTest, ClearFileDeletesMatchesButSkipsHeldFilesAndUnterminatedFolders) {
    const QString temp = k.getTempDir();
    ASSERT_EQ(temp, tmp.path() + QStringLiteral("/picbook/tmp/"));
    // Three files match PB!!! in different cases; keep.ldb must survive every call.
    for (const char *name : {"1.PB!!!", "2.pb!!!", "held.PB!!!", "keep.ldb"})
        writeFile(temp + QLatin1String(name));
    // The glued path a folder without '/' would produce must survive too.
    const QString glued = tmp.path() + QStringLiteral("/picbook/tmp1.PB!!!");
    writeFile(glued);

    // A folder given without a trailing '/' is skipped entirely: all four files and the glued path
    // remain, and the result is empty.
    EXPECT_EQ(k.ClearFile(tmp.path() + QStringLiteral("/picbook/tmp"), QStringLiteral("PB!!!")),
              QString());
    EXPECT_EQ(QDir(temp).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(QFile::exists(glued));

    // A lock through another descriptor conflicts exactly like one held by
    // another process (flock locks belong to the open file description).
    picbook::FileLock held(temp + QStringLiteral("held.PB!!!"));
    ASSERT_TRUE(held.isLocked());
    // With held.PB!!! locked, the other two matches are deleted and the result is still empty.
    EXPECT_EQ(k.ClearFile(temp, QStringLiteral("PB!!!")), QString());
    EXPECT_EQ(asSet(QDir(temp).entryList(QDir::Files)),
              (QSet<QString>{QStringLiteral("held.PB!!!"), QStringLiteral("keep.ldb")}));
    EXPECT_EQ(k.ClearFile(temp, QStringLiteral("nothing")), QString()); // empty list: no-op
}

TEST_F(FileHelpersTest, TemporaryNamesHaveTheirFixedForm) {
    // Each expected name comes from the clock time and one random draw, with the text after its
    // first dot as the extension.
    const struct {
        QTime time;
        double r;
        QString name;
    } cases[] = {
        {QTime(14, 3, 7), 0.705545, QStringLiteral("14030712770555.PB!!!")},
        {QTime(0, 0, 0), 0.0, QStringLiteral("0000001201.TM!!!")},
        {QTime(23, 59, 59), 0.9999999999, QStringLiteral("2359591259100000.TM!!!")},
        {QTime(9, 5, 30), 0.5, QStringLiteral("090530123050001.PB!!!")},
    };
    for (const auto &c : cases) {
        picbook::VirtualClock clock(0, QDateTime(QDate(2026, 3, 4), c.time));
        picbook::FixedRandom random({c.r});
        k.setClock(&clock);
        k.setRandom(&random);
        // marker is the text after the first dot, such as PB!!! or TM!!!.
        const QString marker = c.name.section(QLatin1Char('.'), 1);
        EXPECT_EQ(k.getTempFileNameWithoutPath(marker), c.name);
        // Each name consumes exactly one random draw.
        EXPECT_EQ(random.drawsTaken(), 1u);
    }
    // Resetting to null returns k to the system clock and the process generator.
    k.setClock(nullptr);
    k.setRandom(nullptr);
}

TEST_F(FileHelpersTest, DirectoryTestsAndFileDates) {
    writeFile(dir + QStringLiteral("f.txt"));
    // Blank paths, files and missing entries are not directories; a trailing slash still counts.
    const struct {
        QString path;
        bool valid;
    } dirs[] = {
        {QString(), false},
        {QStringLiteral("  "), false},
        {tmp.path() + QStringLiteral("/albums"), true},
        {dir, true},
        {dir + QStringLiteral("f.txt"), false},
        {dir + QStringLiteral("missing"), false},
    };
    for (const auto &c : dirs)
        EXPECT_EQ(k.isValidateDirectory(c.path), c.valid) << c.path.toStdString();

    // A missing file reports a fixed early date rather than an invalid one.
    EXPECT_EQ(k.getFileDate(dir + QStringLiteral("missing.txt")), QDate(1601, 1, 1));
    // The date is taken in UTC; sampling before and after the write tolerates a change of day in
    // between.
    const QDate before = QDateTime::currentDateTimeUtc().date();
    writeFile(dir + QStringLiteral("new.txt"));
    const QDate after = QDateTime::currentDateTimeUtc().date();
    const QDate date = k.getFileDate(dir + QStringLiteral("new.txt"));
    EXPECT_TRUE(date == before || date == after) << date.toString().toStdString();
}

TEST_F(FileHelpersTest, ValueHelpers) {
    // Every single quote is doubled, including leading, trailing and adjacent ones.
    const struct {
        QString in;
        QString out;
    } sql[] = {
        {QStringLiteral("it's"), QStringLiteral("it''s")},
        {QStringLiteral("''"), QStringLiteral("''''")},
        {QStringLiteral("'a'b'"), QStringLiteral("''a''b''")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const auto &c : sql)
        EXPECT_EQ(k.changeSql(c.in), c.out);

    // Null is replaced by change; the empty string and false are values and come back as given.
    const struct {
        Variant in;
        Variant change;
        Variant out;
    } nulls[] = {
        {Variant::null(), Variant(QString()), Variant(QString())},
        {Variant(), Variant(0), Variant(0)},
        {Variant(5), Variant(0), Variant(5)},
        {Variant(QString()), Variant(8), Variant(QString())}, // "" is a value, not Null
        {Variant(false), Variant(8), Variant(false)},
    };
    for (const auto &c : nulls)
        EXPECT_EQ(k.ValueIfNull(c.in, c.change), c.out);
    // change defaults to the empty string.
    EXPECT_EQ(k.ValueIfNull(Variant::null()), Variant(QString()));
}

TEST_F(FileHelpersTest, TextFilesComeBackWithCrLfLines) {
    // Lines split on CR LF or on a lone CR and are rejoined with CR LF, including after the last
    // line; the bytes decode as UTF-8, and an empty or missing file gives an empty string.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"a\r\nb\r\n", QStringLiteral("a\r\nb\r\n")},
        {"a\rb", QStringLiteral("a\r\nb\r\n")},
        {"a\nb", QStringLiteral("a\nb\r\n")}, // a lone LF stays inside the line
        {"a\r\n\r\nb", QStringLiteral("a\r\n\r\nb\r\n")},
        {"", QString()},
        {"\xc3\xa9t\xc3\xa9", QStringLiteral("\u00e9t\u00e9\r\n")},
    };
    for (const auto &c : cases) {
        writeFile(dir + QStringLiteral("tip.txt"), c.bytes);
        EXPECT_EQ(k.getTxtFileContent(dir + QStringLiteral("tip.txt")), c.text);
    }
    EXPECT_EQ(k.getTxtFileContent(dir + QStringLiteral("missing.txt")), QString());
}
