// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderNesting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using FolderNesting::Relation;

Q_DECLARE_METATYPE(Relation)

// In a folder of its own: Dropbox/Turvuk (a portable diary inside a synced folder) with a subfolder, another folder
// whose name begins with the diary's, and links to the diary's folder and to its subfolder.
class TestFolderNesting final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        const QDir root(root_.path());
        QVERIFY(root.mkpath(QStringLiteral("Dropbox/Turvuk/alt")));
        QVERIFY(root.mkpath(QStringLiteral("Dropbox/Turvuk2")));
        QVERIFY(root.mkpath(QStringLiteral("Belgeler")));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("Dropbox/Turvuk")), root.filePath(QStringLiteral("bag"))));
        QVERIFY(
            QFile::link(root.filePath(QStringLiteral("Dropbox/Turvuk/alt")), root.filePath(QStringLiteral("alt-bag"))));
        QVERIFY(QDir::setCurrent(root.filePath(QStringLiteral("Dropbox"))));
    }

    void relation_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<Relation>("expected");
        const auto row = [](const char* name, const char* first, const char* second, Relation expected) {
            QTest::newRow(name) << QString::fromUtf8(first) << QString::fromUtf8(second) << expected;
        };
        row("one folder", "Dropbox/Turvuk", "Dropbox/Turvuk", Relation::Same);
        row("trailing slashes and doubled ones", "Dropbox//Turvuk/", "Dropbox/Turvuk", Relation::Same);
        row("a synced folder holding the diary", "Dropbox", "Dropbox/Turvuk", Relation::SecondInsideFirst);
        row("a subfolder of the diary's", "Dropbox/Turvuk/alt", "Dropbox/Turvuk", Relation::FirstInsideSecond);
        row("folders side by side", "Belgeler", "Dropbox/Turvuk", Relation::Apart);
        row("a name that begins with the other's", "Dropbox/Turvuk2", "Dropbox/Turvuk", Relation::Apart);
        row("a link to the folder", "bag", "Dropbox/Turvuk", Relation::Same);
        row("inside, through a link", "bag/alt", "Dropbox/Turvuk", Relation::FirstInsideSecond);
        row("holding, through a link", "Dropbox", "bag", Relation::SecondInsideFirst);
        row(".. after a link goes up from where the link leads", "alt-bag/..", "Dropbox/Turvuk", Relation::Same);
        row("a folder not made yet, inside", "Dropbox/Turvuk/yeni/daha", "Dropbox/Turvuk", Relation::FirstInsideSecond);
        row("a folder not made yet, under a link", "alt-bag/../yeni", "Dropbox/Turvuk", Relation::FirstInsideSecond);
        row("two folders not made yet, one in the other", "yok", "yok/alt", Relation::SecondInsideFirst);
        row("two folders not made yet, side by side", "yok/bir", "yok/iki", Relation::Apart);
        row("a folder not made yet beside an existing one", "Dropbox/yeni", "Dropbox/Turvuk", Relation::Apart);
        row(".. inside a folder not made yet", "Dropbox/yeni/../Turvuk", "Dropbox/Turvuk", Relation::Same);
        row("no folder", "", "Dropbox/Turvuk", Relation::Apart);
        row("the root holds everything", "/", "Dropbox/Turvuk", Relation::SecondInsideFirst);
    }

    void relation() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(Relation, expected);
        QCOMPARE(FolderNesting::relation(inRoot(first), inRoot(second)), expected);
    }

    // A relative path counts from the working folder, as the file system takes it.
    void relativePath_countsFromTheWorkingFolder() {
        QCOMPARE(FolderNesting::relation(QStringLiteral("Turvuk/alt"), inRoot(QStringLiteral("Dropbox/Turvuk"))),
                 Relation::FirstInsideSecond);
        QVERIFY(FolderNesting::isWithin(QStringLiteral("."), inRoot(QStringLiteral("Dropbox"))));
        QVERIFY(!FolderNesting::isWithin(QStringLiteral(".."), inRoot(QStringLiteral("Dropbox"))));
    }

private:
    QString inRoot(const QString& path) const {
        return path.isEmpty() || path.startsWith(u'/') ? path : root_.path() + u'/' + path;
    }

    QTemporaryDir root_;
};

QTEST_APPLESS_MAIN(TestFolderNesting)
#include "tst_FolderNesting.moc"
