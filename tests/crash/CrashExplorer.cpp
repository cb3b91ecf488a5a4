// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashExplorer.h"

#include "BackupTestFiles.h"
#include "CrashStates.h"
#include "DiaryFiles.h"
#include "FileOpLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <set>
#include <stdexcept>

namespace {
constexpr int kChildTimeoutMs = 120000;

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

// An empty folder to lay states out in.
void emptyFolder(const QString& path) {
    QDir(path).removeRecursively();
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot make %1").arg(path));
}

QByteArray fingerprint(const FolderState& state, int returned) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(returned));
    for (const QString& folder : state.folders)
        hash.addData(QByteArray("d:") + folder.toUtf8() + '\0');
    for (const auto& [name, content] : state.files()) {
        hash.addData(QByteArray("f:") + name.toUtf8() + '\0' + QByteArray::number(content.size()) + '\0');
        hash.addData(content);
    }
    return hash.result();
}

void runChild(const QString& folder, const QString& log, const CrashRun& run) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TURVUK_CRASH_FOLDER"), folder);
    environment.insert(QStringLiteral("TURVUK_CRASH_LOG"), log);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CRASH_RECORDER));
    if (run.skipFolderFlush)
        environment.insert(QStringLiteral("TURVUK_CRASH_SKIP_FOLDER_FLUSH"), QStringLiteral("1"));
    if (!run.skipFileFlushUnder.isEmpty())
        environment.insert(QStringLiteral("TURVUK_CRASH_SKIP_FILE_FLUSH_UNDER"), run.skipFileFlushUnder);
    // A sanitized child wants its runtime first among the libraries; the recorder is not sanitized and comes first.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("verify_asan_link_order=0"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(CRASH_CHILD), QStringList{run.operation, folder} + run.arguments);
    if (!child.waitForFinished(kChildTimeoutMs) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        fail(QStringLiteral("crash_child %1 failed (exit %2): %3 %4")
                 .arg(run.operation)
                 .arg(child.exitCode())
                 .arg(QString::fromUtf8(child.readAllStandardOutput()),
                      QString::fromUtf8(child.readAllStandardError())));
}

// The record must end where the child left the folder; a call the recorder missed would show here.
void requireRecordMatches(const FileOpLog& record, const QString& folder) {
    const FolderState modelled = record.finalState();
    const FolderState real = FolderState::readFrom(folder);
    if (modelled.folders != real.folders)
        fail(QStringLiteral("the record's folders differ from the child's"));
    const auto modelledFiles = modelled.files();
    const auto realFiles = real.files();
    QStringList differing;
    for (const auto& [name, content] : realFiles) {
        const auto found = modelledFiles.find(name);
        if (found == modelledFiles.end() || found->second != content)
            differing << name;
    }
    for (const auto& [name, content] : modelledFiles)
        if (!realFiles.count(name))
            differing << name;
    if (!differing.isEmpty())
        fail(QStringLiteral("the record does not rebuild what the child left: %1").arg(differing.join(", ")));
}
} // namespace

QString CrashReport::summary(const QString& name) const {
    return QStringLiteral(
               "%1: %2 crash states checked (%3 built over %4 crash points; %5 calls returned in the run; %6 followed "
               "up), %7 broken")
        .arg(name)
        .arg(statesChecked)
        .arg(statesBuilt)
        .arg(crashPoints)
        .arg(marks.size())
        .arg(followedUp)
        .arg(violations.size());
}

CrashExplorer::CrashExplorer(QStringList passwords)
    : reader_(std::move(passwords)) {}

CrashReport CrashExplorer::explore(const QString& folder, const CrashRun& run) {
    QTemporaryDir work;
    const QString recorded = QDir(work.path()).filePath(QStringLiteral("recorded"));
    const QString scratch = QDir(work.path()).filePath(QStringLiteral("state"));
    const QString log = QDir(work.path()).filePath(QStringLiteral("operations.log"));
    const FolderState before = FolderState::readFrom(folder);
    emptyFolder(recorded);
    before.writeTo(recorded);

    runChild(QFileInfo(recorded).canonicalFilePath(), log, run);
    const FileOpLog record = FileOpLog::parse(BackupTestFiles::read(log), before);
    requireRecordMatches(record, recorded);

    CrashReport report;
    report.crashPoints = int(record.ops.size()) + 1;
    const CrashStates states(record);
    const auto readAt = [&](const FolderState& files) {
        emptyFolder(scratch);
        files.writeTo(scratch);
        return reader_.read(QDir(scratch).filePath(run.programFolder));
    };
    report.milestones.push_back(readAt(record.initial));
    for (int i = 0; i < int(record.ops.size()); ++i) {
        if (record.ops[i].kind != FileOp::Kind::Mark)
            continue;
        report.marks << record.ops[i].text;
        report.milestones.push_back(readAt(states.allKept(i + 1)));
    }

    const qsizetype stride = (states.count() + run.maxStates - 1) / run.maxStates;
    std::set<QByteArray> seen;
    std::set<QByteArray> followedUp;
    states.forEach(stride, [&](const CrashState& state) {
        ++report.statesBuilt;
        if (!seen.insert(fingerprint(state.files, state.returned)).second)
            return;
        ++report.statesChecked;
        const QString where =
            QStringLiteral("crash after #%1 (%2), %3, %4")
                .arg(state.point - 1)
                .arg(state.point > 0 ? record.ops[state.point - 1].describe() : QStringLiteral("start"))
                .arg(state.variant)
                .arg(state.returned > 0
                         ? QStringLiteral("last returned call \"%1\"").arg(report.marks[state.returned - 1])
                         : QStringLiteral("no call returned yet"));
        try {
            const DiaryContents found = readAt(state.files);
            const DiaryContents& last = report.milestones[state.returned];
            const bool underWay = state.returned + 1 < int(report.milestones.size());
            if (found != last && !(underWay && found == report.milestones[state.returned + 1])) {
                QStringList why = found.differencesFrom(last);
                if (underWay)
                    why << QStringLiteral("nor the state after \"%1\": %2")
                               .arg(report.marks[state.returned],
                                    found.differencesFrom(report.milestones[state.returned + 1]).join("; "));
                report.violations << where + QStringLiteral(": ") + why.join(QStringLiteral("; "));
                return;
            }
            // Opening the diary rolled a hot journal back: states that differ only in what was rolled back are
            // one state from here on, and what follows from one has been checked already.
            if (!followedUp.insert(fingerprint(FolderState::readFrom(scratch), 0)).second)
                return;
            ++report.followedUp;
            if (run.followUp)
                run.followUp(scratch);
            else
                DiaryFiles::takeBackup(QDir(scratch).filePath(run.programFolder));
        } catch (const std::exception& broken) {
            report.violations << where + QStringLiteral(": ") + QString::fromUtf8(broken.what());
        }
    });
    return report;
}
