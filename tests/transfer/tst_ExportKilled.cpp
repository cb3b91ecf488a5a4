// SPDX-License-Identifier: GPL-3.0-or-later
// An export killed half-way with SIGKILL leaves no file behind, neither under the target's name nor as a temporary
// file, and an older file of that name exactly as it was.
#include "DiaryExport.h"
#include "TestDiary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr int kChildTimeoutMs = 60000;
constexpr int kEntries = 1000;
constexpr int kTextBytes = 5000;

QStringList folderListing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The bytes the child has in files of `folder` that are open for it, named or not.
qint64 bytesOpenIn(qint64 pid, const QString& folder) {
    qint64 bytes = 0;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System)) {
        const QFileInfo info(descriptors.filePath(fd));
        if (info.symLinkTarget().startsWith(folder + QLatin1Char('/')))
            bytes += info.size();
    }
    return bytes;
}
} // namespace

class TestExportKilled final : public QObject {
    Q_OBJECT
private slots:
    void killedHalfWay_leavesNoFile_andTheOlderOneAsItWas_data() {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("no older file") << false;
        QTest::newRow("an older file") << true;
    }

    void killedHalfWay_leavesNoFile_andTheOlderOneAsItWas() {
        QFETCH(bool, olderFile);
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        std::vector<NewEntry> entries;
        for (int i = 0; i < kEntries; ++i)
            entries.push_back({QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QByteArray(kTextBytes, 'a')});
        QVERIFY(diary.database().addEntries(*key, entries));

        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("günlük.txt"));
        const QByteArray older("önceki dışa aktarım\n");
        if (olderFile) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(older);
        }
        const QStringList before = folderListing(out.path());

        QProcess child;
        const QByteArray hex = QByteArray(reinterpret_cast<const char*>(key->data()), DiaryKey::kSize).toHex();
        child.start(QStringLiteral(EXPORT_CHILD), {diary.folder(), QString::fromLatin1(hex), target});
        QByteArray output;
        while (!output.contains("writing\n")) {
            QVERIFY2(child.waitForReadyRead(kChildTimeoutMs), output.constData());
            output += child.readAllStandardOutput();
        }
        // Half-way: a part of the export is written to disk, in a file the folder does not show.
        QVERIFY(bytesOpenIn(child.processId(), QFileInfo(out.path()).canonicalFilePath()) >= qint64(kTextBytes) * 200);
        child.kill();
        QVERIFY(child.waitForFinished(kChildTimeoutMs));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QCOMPARE(folderListing(out.path()), before);
        if (olderFile) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), older);
        }
    }
};

QTEST_MAIN(TestExportKilled)
#include "tst_ExportKilled.moc"
