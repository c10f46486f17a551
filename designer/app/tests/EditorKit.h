#pragma once

// An album on disk with photos and overlays for the editors' tests, opened
// on a connection of its own, and a dump of pic_Text that tells every stored
// value and its storage class apart.

#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <albumstore/Statement.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>
#include <testsupport/ScriptedDialogs.h>
#include <testsupport/TestImages.h>

#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace picbook::designer::testkit {

// The three overlays an import gives a photo (font and colour columns null).
inline void addImportedOverlays(testing::AlbumMaker &album, qint64 picId, const QString &title,
                                const QString &date = QStringLiteral("03/07/2021")) {
    album.addText(picId, {{QStringLiteral("txt_Name"), QStringLiteral("Title")},
                          {QStringLiteral("Text"), title},
                          {QStringLiteral("X_percent"), 0},
                          {QStringLiteral("Y_percent"), 0},
                          {QStringLiteral("Visible"), 1}});
    album.addText(picId, {{QStringLiteral("txt_Name"), QStringLiteral("Description")},
                          {QStringLiteral("Text"), QStringLiteral("")},
                          {QStringLiteral("X_percent"), 0},
                          {QStringLiteral("Y_percent"), 95},
                          {QStringLiteral("Visible"), 1}});
    album.addText(picId, {{QStringLiteral("txt_Name"), QStringLiteral("Date")},
                          {QStringLiteral("Text"), date},
                          {QStringLiteral("X_percent"), 90},
                          {QStringLiteral("Y_percent"), 0},
                          {QStringLiteral("Visible"), 1}});
}

struct EditorAlbum {
    EditorAlbum() : album(home.path(QStringLiteral("editors.pbk"))) {}

    // Closes the maker and opens the album on `cn`.
    void open() {
        album.close();
        QString error;
        ASSERT_TRUE(cn.open(
            db::albumConnectionString(album.path(), testing::installedDatabasePassword()), &error))
            << error.toStdString();
    }

    // Every pic_Text row (by rowid order) with each value's storage class
    // and its exact value.
    QStringList dumpTexts() {
        QStringList rows;
        auto s = cn.prepare(QStringLiteral("select * from pic_Text order by pic_ID, rowid"));
        EXPECT_TRUE(s);
        while (s && s->step() == db::Statement::StepResult::Row) {
            QStringList cells;
            for (int c = 0; c < s->columnCount(); ++c) {
                const QVariant v = s->value(c);
                const QString kind = QString::fromLatin1(v.isNull() ? "null" : v.typeName());
                cells << kind + QLatin1Char(':') +
                             (v.typeId() == QMetaType::Double
                                  ? QString::number(v.toDouble(), 'g', 17)
                                  : v.toString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {}) {
        return cn.scalar(sql, params).value_or(QVariant());
    }

    testing::HermeticHome home;
    testing::AlbumMaker album;
    db::Connection cn;
    snapkit::clsFileAndRegProcess kit;
    testing::ScriptedDialogs dialogs;
};

} // namespace picbook::designer::testkit
