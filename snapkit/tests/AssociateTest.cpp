/*
 * Tests clsFileAndRegProcess::Associate and the freedesktop helpers behind it, with XDG_DATA_HOME
 * and XDG_CONFIG_HOME pointed into a temporary home. The fixture reads back three outputs: the
 * MIME package XML, the desktop entry and mimeapps.list. The tests check that a second association
 * changes nothing and that program paths round-trip through the Exec key as a launcher parses it.
 * They also check that unsafe type names and extensions are refused or sanitised before they
 * become file names, and that setDefaultApplication edits only the target type's default.
 */
#include <snapkit/FreedesktopAssociation.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fd = snapkit::freedesktop;

namespace {

// A missing or unreadable file reads as an empty string.
QString readText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeText(const QString &path, const QString &text) {
    // Creates the parent directory first: sections 0 to -2 drop the last path component.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    // A failed ASSERT here returns only from this helper, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// The reading side of a desktop entry's Exec key, as a launcher does it:
// undo the value escapes, split into arguments honouring double quotes and
// their backslash escapes, then turn "%%" back into "%".
QStringList execArguments(const QString &value) {
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A trailing lone backslash has no next character and is kept as is.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value[++i];
            // s, n, t and r are value escapes; any other escaped character, such as a second
            // backslash, stands for itself.
            unescaped += n == QLatin1Char('n')   ? QChar(u'\n')
                         : n == QLatin1Char('t') ? QChar(u'\t')
                         : n == QLatin1Char('r') ? QChar(u'\r')
                         : n == QLatin1Char('s') ? QChar(u' ')
                                                 : n;
        } else {
            unescaped += value[i];
        }
    }
    QStringList args;
    QString current;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        // Inside quotes, a backslash takes the next character literally, so an escaped quote does
        // not end the quoted part.
        if (quoted && c == QLatin1Char('\\') && i + 1 < unescaped.size()) {
            current += unescaped[++i];
        } else if (c == QLatin1Char('"')) {
            // any records that quotes appeared, so a pair of empty quotes still yields an empty
            // argument.
            quoted = !quoted;
            any = true;
        } else if (!quoted && c == QLatin1Char(' ')) {
            if (any || !current.isEmpty())
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty())
        args << current;
    // Turns each %% into %; a lone %, as in the path with 100%, passes through unchanged.
    for (QString &a : args)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// Returns the value of the first line that starts with key and "=", with no trimming, or an empty
// string when no line matches.
QString keyValue(const QString &text, const QString &key) {
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return {};
}

} // namespace

class AssociateTest : public ::testing::Test {
protected:
    // Redirects the XDG data and config lookups into the temporary home before any Associate call.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    }
    QString data(const QString &rel) const { return home.path() + QStringLiteral("/data/") + rel; }
    QString mimeApps() const { return home.path() + QStringLiteral("/config/mimeapps.list"); }
    QStringList files() const {
        return {readText(data(QStringLiteral("mime/packages/snapkit-picbook.xml"))),
                readText(data(QStringLiteral("applications/snapkit-picbook.desktop"))),
                readText(mimeApps())};
    }
    QTemporaryDir home;
    snapkit::clsFileAndRegProcess k;
};

TEST_F(AssociateTest, TwiceIsOnceAndReplacesOnlyTheUsersChoiceForTheType) {
    // A user's mimeapps.list with an entry in another section and a previous default for
    // application/x-picbook; only that default may change.
    writeText(mimeApps(), QStringLiteral("[Added Associations]\n"
                                         "image/png=gimp.desktop;\n"
                                         "\n"
                                         "[Default Applications]\n"
                                         "text/plain=gedit.desktop;\n"
                                         "application/x-picbook=other-viewer.desktop;\n"));
    // The directory name contains a space, so the program path needs quoting in Exec.
    const QString program = home.path() + QStringLiteral("/My Apps/showcaster");
    k.Associate(QStringLiteral(".pbk"), QStringLiteral("Picbook"), program,
                QStringLiteral("Picbook <Album> & more"));
    const QStringList once = files();
    k.Associate(QStringLiteral(".pbk"), QStringLiteral("Picbook"), program,
                QStringLiteral("Picbook <Album> & more"));
    // The second call must leave all three files identical to the first.
    EXPECT_EQ(files(), once);

    // The file type Picbook becomes the subtype x-picbook, and the description is XML-escaped.
    EXPECT_TRUE(once[0].contains(QStringLiteral("<mime-type type=\"application/x-picbook\">")));
    EXPECT_TRUE(once[0].contains(QStringLiteral("<glob pattern=\"*.pbk\"/>")));
    EXPECT_TRUE(once[0].contains(QStringLiteral("Picbook &lt;Album&gt; &amp; more")));
    EXPECT_EQ(keyValue(once[1], QStringLiteral("MimeType")),
              QStringLiteral("application/x-picbook;"));
    // Icon is the program's file name without its directory.
    EXPECT_EQ(keyValue(once[1], QStringLiteral("Icon")), QStringLiteral("showcaster"));
    // Only the application/x-picbook line changes, in place; order, the blank line and the other
    // section stay.
    EXPECT_EQ(once[2], QStringLiteral("[Added Associations]\n"
                                      "image/png=gimp.desktop;\n"
                                      "\n"
                                      "[Default Applications]\n"
                                      "text/plain=gedit.desktop;\n"
                                      "application/x-picbook=snapkit-picbook.desktop;\n"));
}

TEST_F(AssociateTest, ProgramPathsSurviveTheExecLine) {
    // Paths with spaces, quotes, shell metacharacters, a percent sign, backslashes, a tab and
    // entity-like text.
    const QString paths[] = {
        QStringLiteral("/opt/picbook/showcaster"),
        QStringLiteral("/home/ann/My Programs/show caster"),
        QStringLiteral("/tmp/odd \"quoted\" $HOME `cmd` 100% \\back\\slash"),
        QStringLiteral("/tmp/tab\there;semi&amp'apos"),
    };
    for (const QString &program : paths) {
        SCOPED_TRACE(program.toStdString());
        // Each call rewrites the same desktop entry, so the read sees the latest program.
        k.Associate(QStringLiteral(".pbk"), QStringLiteral("picbook"), program, QString());
        const QString entry =
            readText(data(QStringLiteral("applications/snapkit-picbook.desktop")));
        // Exec must parse back to exactly the path followed by the %f field code.
        EXPECT_EQ(execArguments(keyValue(entry, QStringLiteral("Exec"))),
                  (QStringList{program, QStringLiteral("%f")}));
    }
}

TEST_F(AssociateTest, NamesAreSanitisedBeforeTheyBecomeFileNames) {
    // Path-like names lose their separators and dot runs; "/.." sanitises to nothing at all.
    const struct {
        QString fileType;
        QString subtype;
    } cases[] = {
        {QStringLiteral("Picbook"), QStringLiteral("picbook")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("etc-passwd")},
        {QStringLiteral("a..b"), QStringLiteral("a.b")},
        {QStringLiteral("My Album File"), QStringLiteral("my-album-file")},
        {QStringLiteral("/.."), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fd::sanitiseMimeSubtype(c.fileType), c.subtype) << c.fileType.toStdString();

    // globExtension refuses an empty text, a lone dot, a path, a wildcard and a space.
    for (const char *ext : {"", ".", "./x", ".p*k", ".p k"})
        EXPECT_EQ(fd::globExtension(QLatin1String(ext)), QString()) << ext;
    EXPECT_EQ(fd::globExtension(QStringLiteral(".pbk")), QStringLiteral("pbk"));

    // Neither a refused type name nor a refused extension may create anything: the data directory
    // and mimeapps.list must stay absent.
    k.Associate(QStringLiteral(".pbk"), QStringLiteral("/.."), QStringLiteral("/bin/x"), QString());
    k.Associate(QStringLiteral("../x"), QStringLiteral("picbook"), QStringLiteral("/bin/x"),
                QString());
    EXPECT_FALSE(QDir(home.path() + QStringLiteral("/data")).exists());
    EXPECT_FALSE(QFile::exists(mimeApps()));
}

TEST(MimeAppsListTest, SetsTheDefaultKeepingEverythingElse) {
    // The last case shows that keys match ignoring case and spaces around "=": the first match is
    // replaced in place, later duplicates are dropped and comments are kept.
    const struct {
        const char *name;
        QString before;
        QString after;
    } cases[] = {
        {"no file", QString(), QStringLiteral("[Default Applications]\nx/y=a.desktop;\n")},
        {"other section only", QStringLiteral("[Added Associations]\nx/y=b.desktop;\n"),
         QStringLiteral(
             "[Added Associations]\nx/y=b.desktop;\n\n[Default Applications]\nx/y=a.desktop;\n")},
        {"section before another",
         QStringLiteral(
             "[Default Applications]\nt/p=g.desktop;\n\n[Removed Associations]\nq/r=s;\n"),
         QStringLiteral("[Default Applications]\nt/p=g.desktop;\nx/y=a.desktop;\n\n[Removed "
                        "Associations]\nq/r=s;\n")},
        {"previous choice, other case",
         QStringLiteral(
             "# mine\n[Default Applications]\nX/Y = old.desktop;\nt/p=g.desktop;\nx/y=dup;\n"),
         QStringLiteral("# mine\n[Default Applications]\nx/y=a.desktop;\nt/p=g.desktop;\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString once =
            fd::setDefaultApplication(c.before, QStringLiteral("x/y"), QStringLiteral("a.desktop"));
        EXPECT_EQ(once, c.after);
        // Applying the same default again must return the text unchanged.
        EXPECT_EQ(
            fd::setDefaultApplication(once, QStringLiteral("x/y"), QStringLiteral("a.desktop")),
            once);
    }
}
