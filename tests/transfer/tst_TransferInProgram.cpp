// SPDX-License-Identifier: GPL-3.0-or-later
// Export and import as the program opens them: Ctrl+E and Ctrl+I and the context menu, whose access keys are all
// different, one screen of each; an import renews the main screen's list; after a password change they go on with
// the new key; when the session ends they close and let go of the key.
#include "DiaryEntries.h"
#include "DiaryExport.h"
#include "ProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QWidgetList visibleScreens(const QString& name) {
    return ProgramFixture::visibleScreens(name);
}

QWidget* screen(const QString& name) {
    return ProgramFixture::screen(name);
}

void click(const QString& screenName, const char* button) {
    QWidget* shown = screen(screenName);
    QVERIFY(shown);
    QTest::mouseClick(shown->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

// A file to import, exported from a diary of its own.
QString exportOf(const QString& folder, const QList<DiaryEntries::Written>& entries) {
    TestDiary other;
    const DiaryKeyPtr key = DiaryKey::random();
    DiaryEntries::write(other.database(), *key, entries);
    const QString path = QDir(folder).filePath(QStringLiteral("dışa.txt"));
    DiaryExport::run(other.database(), *key, {ExportRequest::Kind::Text, path, std::nullopt, {}});
    return path;
}

// The program with its main screen open on a diary with a password.
class OpenDiary final {
public:
    OpenDiary() { fixture.openMain(); }
    QWidget* main() const { return fixture.main(); }

    ProgramFixture fixture;
    TestDiary& diary = fixture.diary;
    TestServices& fakes = fixture.fakes;
    DiaryProgram& program = fixture.program;
    DiaryKeyPtr& key = fixture.key;
    QTemporaryDir out;
};
} // namespace

class TestTransferInProgram final : public QObject {
    Q_OBJECT
private slots:
    void shortcut_opensItsScreenOnce_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opened");
        QTest::newRow("Ctrl+E") << int(Qt::Key_E) << "DisaAktar";
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << "IceAktar";
    }

    void shortcut_opensItsScreenOnce() {
        QFETCH(int, key);
        QFETCH(QString, opened);
        OpenDiary session;
        QVERIFY(QTest::qWaitForWindowActive(session.main()));
        QTest::keyClick(session.main(), Qt::Key(key), Qt::ControlModifier);
        QTRY_VERIFY(screen(opened));
        session.main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(session.main()));
        QTest::keyClick(session.main(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(visibleScreens(opened).size(), 1);
    }

    void contextMenu_holdsExportAndImport_withAccessKeysOfTheirOwn() {
        OpenDiary session;
        QWidget* list = session.main()->findChild<QListWidget*>(QStringLiteral("List1"))->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), list->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(list, &event);
        auto* menu = session.main()->findChild<QMenu*>(QStringLiteral("AnaEkranMenu"));
        QVERIFY(menu);
        QStringList keys;
        QAction* importing = nullptr;
        for (QAction* action : menu->actions()) {
            const QString caption = action->text();
            const qsizetype amp = caption.indexOf(QLatin1Char('&'));
            if (action->isSeparator())
                continue;
            QVERIFY2(amp >= 0 && amp + 1 < caption.size(), qPrintable(caption));
            keys << caption.mid(amp + 1, 1).toLower();
            if (action->objectName() == QLatin1String("IceAktarAction"))
                importing = action;
        }
        QVERIFY(keys.contains(QStringLiteral("d")) && keys.contains(QStringLiteral("t")));
        const qsizetype items = keys.size();
        keys.removeDuplicates();
        QCOMPARE(keys.size(), items);
        QVERIFY(importing);
        importing->trigger();
        menu->close();
        QVERIFY(screen(QStringLiteral("IceAktar")));
    }

    void import_renewsTheMainScreensList() {
        OpenDiary session;
        session.fixture.runCommand(QStringLiteral("IceAktarAction"));
        session.fakes.files.answerNext(
            exportOf(session.out.path(), {{"01.01.2001", "01:01:01", "bir"}, {"02.01.2001", "02:02:02", "iki"}}));
        click(QStringLiteral("IceAktar"), "Command1");
        click(QStringLiteral("IceAktar"), "Command2");
        auto* list = session.main()->findChild<QListWidget*>(QStringLiteral("List1"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("02.01.2001"));
        QCOMPARE(session.main()->findChild<QLabel*>(QStringLiteral("lblverisay"))->text(),
                 QStringLiteral("Kayıt Sayısı : 2"));
    }

    void importFromAnotherProgram_renewsTheMainScreensList() {
        OpenDiary session;
        session.fixture.runCommand(QStringLiteral("IceAktarAction"));
        const QString path = session.out.filePath(QStringLiteral("jrnl.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"tags": {}, "entries": [{"title": "bir", "body": "", "date": "2001-01-01", "time": "01:01"}]})");
        file.close();
        session.fakes.files.answerNext(path);
        click(QStringLiteral("IceAktar"), "Command1");
        click(QStringLiteral("IceAktar"), "Command2");
        auto* list = session.main()->findChild<QListWidget*>(QStringLiteral("List1"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("01.01.2001"));
    }

    void afterAPasswordChange_importSealsWithTheNewKey() {
        OpenDiary session;
        session.fixture.runCommand(QStringLiteral("IceAktarAction"));
        const DiaryKeyPtr newKey = session.diary.database().changePassword(*session.key, QStringLiteral("yeni"));
        session.fixture.replaceSessionKey(newKey);
        session.fakes.files.answerNext(exportOf(session.out.path(), {{"01.01.2001", "01:01:01", "bir"}}));
        click(QStringLiteral("IceAktar"), "Command1");
        click(QStringLiteral("IceAktar"), "Command2");
        QCOMPARE(DiaryEntries::shown(session.diary.database(), *newKey),
                 DiaryEntries::shown({{"01.01.2001", "01:01:01", "bir"}}));
    }

    void endOfTheSession_closesBothScreens_andNothingKeepsTheKey() {
        OpenDiary session;
        const std::weak_ptr<const DiaryKey> held = session.key;
        session.key.reset();
        session.fixture.runCommand(QStringLiteral("DisaAktarAction"));
        session.fixture.runCommand(QStringLiteral("IceAktarAction"));
        QVERIFY(screen(QStringLiteral("DisaAktar")) && screen(QStringLiteral("IceAktar")));
        session.fixture.returnToLogin();
        QVERIFY(!screen(QStringLiteral("DisaAktar")) && !screen(QStringLiteral("IceAktar")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(held.expired());
    }
};

QTEST_MAIN(TestTransferInProgram)
#include "tst_TransferInProgram.moc"
