/*
 * Tests ProfileFile, a reader and writer of INI-style profiles, and readBounded, which reads a
 * device up to a byte limit. The read cases pin down the lookup rules: case-insensitive names, the
 * value after the first "=", trimmed blanks, stripped quotes, ignored comments and keys outside
 * sections, and repeated sections searched. The write cases check that only the needed line
 * changes and that the file's line ends and non-UTF-8 bytes are kept. They also check that text
 * unable to stay on one line is refused and that no temporary file is left behind. Each test gets
 * a fresh temporary directory from the fixture.
 */
#include <platform/BoundedRead.h>
#include <platform/ProfileFile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <unistd.h>

using picbook::ProfileFile;

namespace {

class ProfileFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir must be declared before path.
    QString path = dir.filePath(QStringLiteral("picbook.ini"));

    // WriteOnly truncates any earlier content. A failed ASSERT here returns only from put, not
    // from the test.
    void put(const QByteArray &bytes) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    [[nodiscard]] QByteArray contents() const {
        QFile f(path);
        // The "<missing>" marker makes an absent file distinguishable from an empty one in a
        // failed comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

struct ReadCase {
    const char *name;
    QByteArray file;
    const char *section;
    const char *key;
    // nullopt means the key must be absent. An empty QString means it is present with an empty
    // value.
    std::optional<QString> expected;
};

// Lets gtest print a case by its name instead of dumping its raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os) {
    *os << c.name;
}

class ProfileReadTest : public ProfileFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadTest, FindsValuesAsTheProfileServicesDo) {
    const ReadCase &c = GetParam();
    put(c.file);
    EXPECT_EQ(ProfileFile::readValue(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
              c.expected);
}

const QString Blend = QStringLiteral("BlendTimes(How many loop times to finish?)");

// Notable cases: the first of two keys matching case-insensitively wins. A later section with the
// same name is also searched when the first lacks the key. Lines starting with ";" and lines
// without "=" are never keys.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileReadTest,
    ::testing::Values(
        ReadCase{"SectionAndKeyIgnoreCase", "[Effect]\nEffectNumber=8\n", "eFFECT", "EFFECTNUMBER",
                 QStringLiteral("8")},
        ReadCase{"KeyWithBlanksParenthesesAndQuestionMark",
                 "[Blend]\nBlendTimes(How many loop times to finish?)=400\n", "Blend",
                 "blendtimes(how many loop times to finish?)", QStringLiteral("400")},
        ReadCase{"KeyWithoutClosingParenthesis",
                 "[RndSquare]\nRndSquareNumber_Y(How many squares at vertical=30\n", "RndSquare",
                 "RndSquareNumber_Y(How many squares at vertical", QStringLiteral("30")},
        ReadCase{"EverythingAfterTheFirstEqualsIsValue", "[S]\nk=a=b\n", "S", "k",
                 QStringLiteral("a=b")},
        ReadCase{"BlanksAroundNameAndValueIgnored", "  [ S ]  \n  k  =  v w  \n", "S", "k",
                 QStringLiteral("v w")},
        ReadCase{"EnclosingQuotesRemoved", "[S]\nk=\"  x  \"\n", "S", "k", QStringLiteral("  x  ")},
        ReadCase{"BlankValueIsPresentAndEmpty", "[S]\nk=   \n", "S", "k", QString()},
        ReadCase{"CrLfLineEnds", "[S]\r\nk=v\r\n", "S", "k", QStringLiteral("v")},
        ReadCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF[S]\nk=\xC3\xA9t\xC3\xA9\n", "S", "k",
                 QStringLiteral("\u00e9t\u00e9")},
        ReadCase{"FirstOfTwoKeysWins", "[S]\nk=1\nK=2\n", "S", "k", QStringLiteral("1")},
        ReadCase{"RepeatedSectionSearchedToo", "[S]\na=1\n[T]\nb=2\n[s]\nb=3\n", "S", "b",
                 QStringLiteral("3")},
        ReadCase{"CommentIsNoKey", "[S]\n;k=1\n", "S", ";k", std::nullopt},
        ReadCase{"KeyOfAnotherSection", "[S]\nk=1\n[T]\n", "T", "k", std::nullopt},
        ReadCase{"KeyBeforeAnySection", "k=1\n[S]\n", "S", "k", std::nullopt},
        ReadCase{"LineWithoutEqualsIsNoKey", "[S]\nk\n", "S", "k", std::nullopt}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(ProfileFileTest, ValuesAreCutTo254Characters) {
    // Lengths 253 and 254 read back unchanged, while 255 and 400 read back as their first 254
    // characters.
    for (int length : {253, 254, 255, 400}) {
        const QString value(length, u'x');
        ASSERT_TRUE(ProfileFile::writeValue(path, QStringLiteral("S"), QStringLiteral("k"), value));
        EXPECT_EQ(ProfileFile::readValue(path, QStringLiteral("S"), QStringLiteral("k")),
                  value.left(254))
            << length;
    }
}

TEST_F(ProfileFileTest, MissingFileReadsAsAbsent) {
    // A missing file gives an empty section list, unlike the directory case below, where
    // readSection returns nothing.
    EXPECT_EQ(ProfileFile::readValue(path, QStringLiteral("S"), QStringLiteral("k")), std::nullopt);
    EXPECT_EQ(ProfileFile::readSection(path, QStringLiteral("S")),
              (QList<QPair<QString, QString>>{}));
}

struct WriteCase {
    const char *name;
    std::optional<QByteArray> before; // nullopt: no file
    const char *section;
    const char *key;
    const char *value;
    QByteArray after;
};

void PrintTo(const WriteCase &c, std::ostream *os) {
    *os << c.name;
}

class ProfileWriteTest : public ProfileFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteTest, ChangesOnlyWhatItMust) {
    const WriteCase &c = GetParam();
    // With no before content the file does not exist, so writeValue must create it.
    if (c.before)
        put(*c.before);
    QString error;
    ASSERT_TRUE(ProfileFile::writeValue(path, QString::fromUtf8(c.section),
                                        QString::fromUtf8(c.key), QString::fromUtf8(c.value),
                                        &error))
        << error.toStdString();
    EXPECT_EQ(contents(), c.after);
}

// An existing key keeps its spelling and the text up to "=", and only the value after it is
// replaced. A new key goes after its section's last key, ahead of the blank line. A new section is
// appended after a blank line, and a last line without a line break gets one.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileWriteTest,
    ::testing::Values(
        WriteCase{"CreatesFileSectionAndKey", std::nullopt, "Stop", "StopTime", "5",
                  "[Stop]\nStopTime=5\n"},
        WriteCase{"ReplacesValueKeepingKeySpellingAndOtherLines",
                  "; mine\n[S]\n  Key = old \nodd line\n", "s", "KEY", "new",
                  "; mine\n[S]\n  Key =new\nodd line\n"},
        WriteCase{"NewKeyGoesAfterTheSectionsLastKey", "[A]\na=1\n\n[B]\nb=2\n", "a", "c", "3",
                  "[A]\na=1\nc=3\n\n[B]\nb=2\n"},
        WriteCase{"NewSectionAppendedAfterBlankLine", "[A]\na=1\n", "B",
                  "BlendTimes(How many loop times to finish?)", "400",
                  "[A]\na=1\n\n[B]\nBlendTimes(How many loop times to finish?)=400\n"},
        WriteCase{"LastLineWithoutLineBreak", "[A]\na=1", "A", "b", "2", "[A]\na=1\nb=2\n"},
        WriteCase{"KeepsCrLf", "[A]\r\na=1\r\n", "A", "b", "2", "[A]\r\na=1\r\nb=2\r\n"},
        WriteCase{"KeepsBytesThatAreNotUtf8", "\xFF\xFE junk\n[A]\na=1\n", "A", "a", "\xC3\xA9",
                  "\xFF\xFE junk\n[A]\na=\xC3\xA9\n"},
        WriteCase{"EmptyValue", "[A]\na=1\n", "A", "a", "", "[A]\na=\n"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// Each case is refused: a newline or CR in the value, "=" in the key, a blank key, an empty
// section, or a line break in the section. So are keys that would read as a section header or a
// comment. The file must stay byte-for-byte unchanged.
TEST_F(ProfileFileTest, RefusesWhatCannotBeOneLineAndLeavesFileAlone) {
    put("[A]\na=1\n");
    const struct {
        const char *section;
        const char *key;
        const char *value;
    } cases[] = {{"A", "a", "two\nlines"}, {"A", "a", "cr\r"}, {"A", "k=v", "1"},
                 {"A", "  ", "1"},         {"", "a", "1"},     {"A\nB", "a", "1"},
                 {"A", "[X]", "1"},        {"A", ";note", "1"}};
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(ProfileFile::writeValue(path, QString::fromUtf8(c.section),
                                             QString::fromUtf8(c.key), QString::fromUtf8(c.value),
                                             &error))
            << c.key;
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(contents(), QByteArray("[A]\na=1\n"));
}

TEST_F(ProfileFileTest, WriteReplacesAtomicallyAndLeavesNoTemporaryFile) {
    // The brightwing directory does not exist yet, so the first write must create it.
    const QString nested = dir.filePath(QStringLiteral("brightwing/picbook.ini"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ProfileFile::writeValue(nested, QStringLiteral("S"),
                                            QStringLiteral("k%1").arg(i), QStringLiteral("v")));
    // Hidden is included so that a leftover dot-named temporary file would also show up.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("brightwing")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("picbook.ini")});
    // The section name is matched case-insensitively, and all three writes must have landed in one
    // section.
    EXPECT_EQ(ProfileFile::readSection(nested, QStringLiteral("s"))->size(), 3);
}

TEST_F(ProfileFileTest, ReadSectionListsKeysInFileOrder) {
    // readSection must stop at the next section header, so Drag's key is not included.
    put("[Blend]\nItemNumbers=1\nItem_1=BlendTimes(How many loop times to finish?)\n"
        "BlendTimes(How many loop times to finish?)=400\n[Drag]\nItemNumbers=2\n");
    const auto entries = ProfileFile::readSection(path, QStringLiteral("BLEND"));
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries,
              (QList<QPair<QString, QString>>{{QStringLiteral("ItemNumbers"), QStringLiteral("1")},
                                              {QStringLiteral("Item_1"), Blend},
                                              {Blend, QStringLiteral("400")}}));
}

TEST_F(ProfileFileTest, DirectoryAsPathFailsCleanly) {
    // A directory as the path makes both reads return nothing and the write fail with a message.
    EXPECT_EQ(ProfileFile::readValue(dir.path(), QStringLiteral("S"), QStringLiteral("k")),
              std::nullopt);
    EXPECT_EQ(ProfileFile::readSection(dir.path(), QStringLiteral("S")), std::nullopt);
    QString error;
    EXPECT_FALSE(ProfileFile::writeValue(dir.path(), QStringLiteral("S"), QStringLiteral("k"),
                                         QStringLiteral("v"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ProfileFileTest, UnreadableProfileIsNeverReplaced) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not apply to root";
    put("[S]\nk=1\n");
    // Leaves the owner only write permission, so reading fails. The write must then refuse,
    // instead of replacing the file with one built from nothing.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_EQ(ProfileFile::readValue(path, QStringLiteral("S"), QStringLiteral("k")), std::nullopt);
    EXPECT_FALSE(ProfileFile::writeValue(path, QStringLiteral("S"), QStringLiteral("j"),
                                         QStringLiteral("2")));
    // Read permission is restored so contents() can check that the bytes are untouched.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(contents(), QByteArray("[S]\nk=1\n"));
}

TEST_F(ProfileFileTest, BinaryGarbageSurvivesAWrite) {
    std::mt19937 engine(7);
    // 64 KiB of seeded random bytes.
    QByteArray garbage(64 * 1024, '\0');
    for (auto &byte : garbage)
        byte = char(engine() & 0xFF);
    put(garbage);
    (void)ProfileFile::readValue(path, QStringLiteral("S"), QStringLiteral("k"));
    ASSERT_TRUE(ProfileFile::writeValue(path, QStringLiteral("Stop"), QStringLiteral("StopTime"),
                                        QStringLiteral("5")));
    // The garbage must survive as the file's prefix, with the new section appended after it.
    EXPECT_TRUE(contents().startsWith(garbage));
    EXPECT_EQ(ProfileFile::readValue(path, QStringLiteral("stop"), QStringLiteral("stoptime")),
              QStringLiteral("5"));
}

} // namespace

namespace {

struct LineEnd {
    const char *name;
    QByteArray eol;
};

class ProfileLineEndTest : public ProfileFileTest, public ::testing::WithParamInterface<LineEnd> {};

// Profiles written by other editors: every key reads, and a write changes
// its line in place, in the file's own line ends, without a second section.
TEST_P(ProfileLineEndTest, ReadsAndWritesInTheFilesOwnLineEnds) {
    // Bare CR is included, so the reader must treat a lone "\r" as a line end too.
    const QByteArray eol = GetParam().eol;
    const QByteArray file =
        "[Stop]" + eol + "StopTime=9" + eol + "[Current]" + eol + "MusicOpen=0" + eol;
    put(file);
    EXPECT_EQ(ProfileFile::readValue(path, QStringLiteral("Stop"), QStringLiteral("StopTime")),
              QStringLiteral("9"));
    EXPECT_EQ(ProfileFile::readValue(path, QStringLiteral("Current"), QStringLiteral("MusicOpen")),
              QStringLiteral("0"));

    ASSERT_TRUE(ProfileFile::writeValue(path, QStringLiteral("Stop"), QStringLiteral("StopTime"),
                                        QStringLiteral("4")));
    ASSERT_TRUE(ProfileFile::writeValue(path, QStringLiteral("Current"),
                                        QStringLiteral("CoverFile"), QStringLiteral("c.gif")));
    // StopTime changes in place, and CoverFile is appended after MusicOpen with the same line end,
    // inside the existing Current section.
    EXPECT_EQ(contents(), "[Stop]" + eol + "StopTime=4" + eol + "[Current]" + eol + "MusicOpen=0" +
                              eol + "CoverFile=c.gif" + eol);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileLineEndTest,
                         ::testing::Values(LineEnd{"Lf", "\n"}, LineEnd{"CrLf", "\r\n"},
                                           LineEnd{"BareCr", "\r"}),
                         [](const ::testing::TestParamInfo<LineEnd> &param) {
                             return std::string(param.param.name);
                         });

// A device that remembers the largest read asked of it.
class CountingDevice final : public QIODevice {
public:
    // Unbuffered, so each read reaches readData with the caller's own size rather than QIODevice's
    // internal buffer size.
    explicit CountingDevice(QByteArray data) : m_data(std::move(data)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 largestRequest = 0;

protected:
    qint64 readData(char *out, qint64 max) override {
        largestRequest = std::max(largestRequest, max);
        // Returns what is left, and 0 once the data is used up, which signals the end.
        const qint64 n = std::min<qint64>(max, m_data.size() - m_position);
        std::memcpy(out, m_data.constData() + m_position, size_t(n));
        m_position += n;
        return n;
    }
    // Writing always fails, since the device is read-only.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_position = 0;
};

TEST(BoundedRead, TakesWhatTheFileHoldsInSmallSteps) {
    const QByteArray small("[Stop]\nStopTime=5\n");
    CountingDevice device(small);
    // Returns the content when it fits within the limit.
    EXPECT_EQ(picbook::readBounded(device, ProfileFile::MaxFileSize), small);
    // Never a buffer of the limit's size for a file of a few bytes.
    EXPECT_LE(device.largestRequest, picbook::ReadStep);

    // Data exactly at the limit is read whole, while one byte more than the limit makes
    // readBounded return nothing.
    CountingDevice large(QByteArray(3 * picbook::ReadStep + 5, 'x'));
    EXPECT_EQ(picbook::readBounded(large, 3 * picbook::ReadStep + 5)->size(),
              3 * picbook::ReadStep + 5);
    CountingDevice tooLarge(QByteArray(3 * picbook::ReadStep + 5, 'x'));
    EXPECT_FALSE(picbook::readBounded(tooLarge, 3 * picbook::ReadStep + 4));
}

} // namespace
