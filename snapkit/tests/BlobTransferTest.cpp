/*
 * Tests the blob transfer methods of clsFileAndRegProcess against FakeField, an in-memory
 * BlobField that logs each AppendChunk size, each GetChunk request and the ExpectAppend hint.
 * FileToBlob and BlobToFile are checked for chunk sizes, appending after existing field content,
 * replacing longer files and the errors they report. LoadPictureFromField is checked for null
 * fields, scaling into a box, unreadable data and text columns. XDG_STATE_HOME points into a
 * temporary directory through an EnvironmentGuard.
 */
#include <snapkit/clsFileAndRegProcess.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <testsupport/EnvironmentGuard.h>

#include <gtest/gtest.h>

#include <vector>

using snapkit::BlobField;
using snapkit::clsFileAndRegProcess;
using snapkit::PictureHolder;

namespace {

// An in-memory field that records how it was driven.
class FakeField final : public BlobField {
public:
    QByteArray value;
    bool null = false;
    // A long-data column by default; 0 makes it a text column, which the methods refuse.
    int attributes = LongDataAttribute;
    std::vector<std::int64_t> appended;  // sizes of AppendChunk calls
    std::vector<std::int64_t> requested; // n of GetChunk calls
    std::int64_t expected = -1;          // last ExpectAppend hint

    int Attributes() const override { return attributes; }
    bool IsNull() const override { return null; }
    // A null field reports size 0.
    std::int64_t ActualSize() const override { return null ? 0 : value.size(); }
    bool AppendChunk(const QByteArray &chunk, QString *) override {
        appended.push_back(chunk.size());
        value += chunk;
        // Any append makes the field non-null.
        null = false;
        return true;
    }
    // Hands out successive slices from m_read; a request past the end returns what remains, then
    // empty arrays.
    QByteArray GetChunk(std::int64_t n, QString *) override {
        requested.push_back(n);
        const QByteArray out = value.mid(m_read, qsizetype(n));
        m_read += out.size();
        return out;
    }
    void ExpectAppend(std::int64_t bytes) override { expected = bytes; }

private:
    qsizetype m_read = 0;
};

QByteArray pattern(qsizetype n) {
    QByteArray out(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char((i * 31 + 7) & 0xff);
    return out;
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Expected chunk sizes: full steps, then the remainder. Total 20000 with step 8192 gives 8192,
// 8192, 3616; total 0 gives none.
std::vector<std::int64_t> chunksOf(std::int64_t total, std::int64_t step) {
    std::vector<std::int64_t> out;
    for (; total > 0; total -= std::min(total, step))
        out.push_back(std::min(total, step));
    return out;
}

} // namespace

class BlobTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        env.set("XDG_STATE_HOME", tmp.path() + QStringLiteral("/state"));
    }
    QString path(const char *name) const {
        return tmp.path() + QLatin1Char('/') + QLatin1String(name);
    }
    QTemporaryDir tmp;
    picbook::testing::EnvironmentGuard env;
    clsFileAndRegProcess k;
};

TEST_F(BlobTransferTest, FilesMoveIntoTheFieldInChunks) {
    // A chunkSize of 0 or below expects the 8192 step; size 10 with chunk 3 expects 3, 3, 3, 1.
    const struct {
        qsizetype size;
        int chunkSize;
        std::int64_t step;
    } cases[] = {
        {0, 8192, 8192},     {1, 8192, 8192}, {8192, 8192, 8192}, {8193, 8192, 8192},
        {20000, 8192, 8192}, {10, 3, 3},      {8193, 0, 8192},    {8193, -4, 8192},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.chunkSize);
        const QByteArray bytes = pattern(c.size);
        writeFile(path("in.bin"), bytes);
        FakeField field;
        field.value = "old:"; // appended chunks follow what the field holds
        // A successful call returns an error value that tests false.
        EXPECT_FALSE(k.FileToBlob(field, path("in.bin"), c.chunkSize));
        EXPECT_EQ(field.value, QByteArray("old:") + bytes);
        EXPECT_EQ(field.appended, chunksOf(c.size, c.step));
        // ExpectAppend receives the whole file size, even when it is 0.
        EXPECT_EQ(field.expected, c.size);
    }
}

TEST_F(BlobTransferTest, FieldsMoveIntoFilesInChunksReplacingLongerFiles) {
    for (qsizetype size : {0, 8193}) {
        SCOPED_TRACE(size);
        // The 30000-byte file is longer than any field here, so matching the field proves the file
        // was truncated.
        writeFile(path("out.bin"), pattern(30000).toUpper());
        FakeField field;
        field.value = pattern(size);
        EXPECT_FALSE(k.BlobToFile(field, path("out.bin")));
        EXPECT_EQ(readAll(path("out.bin")), field.value);
        // A zero-size field makes no GetChunk request.
        EXPECT_EQ(field.requested, chunksOf(size, 8192));
    }
}

TEST_F(BlobTransferTest, OnlyTheTwoStartChecksReachTheCaller) {
    writeFile(path("present.bin"), "data");
    writeFile(path(".hidden.bin"), "data");
    FakeField text;
    text.attributes = 0;
    const struct {
        const char *name;
        BlobField *field;
        QString file;
        int number;
    } toBlob[] = {
        // The attribute is checked before the file is looked at.
        {"text column, missing file", &text, path("missing.bin"), 1001},
        {"missing file", nullptr, path("missing.bin"), 53},
        {"hidden file", nullptr, path(".hidden.bin"), 53},
    };
    for (const auto &c : toBlob) {
        SCOPED_TRACE(c.name);
        FakeField longField;
        // nullptr in the table stands for a fresh long-data field.
        BlobField &field = c.field ? *c.field : longField;
        const snapkit::SnapkitError e = k.FileToBlob(field, c.file);
        EXPECT_EQ(e.number, c.number);
        EXPECT_EQ(e.description, c.number == 1001
                                     ? QStringLiteral("Field doesn't support the GetChunk method.")
                                     : QStringLiteral("File not found"));
    }
    // The refused text column received no append.
    EXPECT_TRUE(text.appended.empty());

    // BlobToFile also refuses a text column with 1001 and leaves the existing file untouched.
    const snapkit::SnapkitError e = k.BlobToFile(text, path("present.bin"));
    EXPECT_EQ(e.number, 1001);
    EXPECT_EQ(readAll(path("present.bin")), QByteArray("data"));
}

TEST_F(BlobTransferTest, PicturesLoadStraightFromTheField) {
    const QImage previous(3, 3, QImage::Format_RGB32);
    struct Case {
        const char *name;
        QByteArray bytes;
        bool null;
        int attributes;
        QSize box;
        QSize shown; // 0 x 0: no picture
    };
    // The 100x100 box fits 400x200 keeping its aspect, giving 100x50; an empty box keeps the
    // natural size.
    const Case cases[] = {
        {"null field keeps the picture",
         {},
         true,
         BlobField::LongDataAttribute,
         {},
         previous.size()},
        {"png", png(40, 20), false, BlobField::LongDataAttribute, {}, QSize(40, 20)},
        {"png into a smaller box",
         png(400, 200),
         false,
         BlobField::LongDataAttribute,
         {100, 100},
         QSize(100, 50)},
        {"not a picture", "garbage", false, BlobField::LongDataAttribute, {}, QSize(0, 0)},
        {"text column", png(40, 20), false, 0, {}, QSize(0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeField field;
        field.value = c.bytes;
        field.null = c.null;
        field.attributes = c.attributes;
        PictureHolder target(c.box);
        target.setPicture(previous);
        k.LoadPictureFromField(field, target);
        EXPECT_EQ(target.picture().size(), c.shown);
    }
    // After the loads, the temp directory must hold no *.TM!!! file.
    const QString temp = k.getTempDir();
    EXPECT_TRUE(QDir(temp).entryList({QStringLiteral("*.TM!!!")}, QDir::Files).isEmpty());
}
