// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncPassInChild.h"

#include <QProcess>
#include <QRegularExpression>

namespace {
// Not a speed test: a pass of a few files takes a second; one that waits on a pipe never ends.
constexpr int kDeadlineMs = 120 * 1000;
} // namespace

QStringList ChildPasses::setAsideBy(int index) const {
    QStringList names;
    int pass = -1;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("pass ")))
            ++pass;
        else if (pass == index && line.startsWith(QLatin1String("aside ")))
            names << line.mid(6);
    }
    return names;
}

ChildPasses passInChild(const SyncTestBed& bed, int index, int passes, const Preload& preload) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!preload.library.isEmpty()) {
        environment.insert(preload.settings);
        environment.insert(QStringLiteral("LD_PRELOAD"), preload.library);
        // A sanitized child wants its runtime first among the libraries; the preloaded one is not sanitized.
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("verify_asan_link_order=0"));
    }
    const DiaryKey& key = *bed.keyOf(index);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(SYNC_PASS_CHILD),
                {bed.diaryPath(index), bed.syncFolder(index), QString::fromUtf8(bed.place(index)),
                 QStringLiteral("Bilgisayar %1").arg(index),
                 QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key.data()), DiaryKey::kSize).toHex()),
                 QString::number(passes)});
    ChildPasses result;
    if (!child.waitForFinished(kDeadlineMs)) {
        child.kill();
        child.waitForFinished();
        result.problem = QStringLiteral("the passes did not end within %1 s").arg(kDeadlineMs / 1000);
        return result;
    }
    result.lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    result.ended = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (!result.ended)
        result.problem = QStringLiteral("exit %1: %2 %3")
                             .arg(child.exitCode())
                             .arg(result.lines.join(u' '), QString::fromUtf8(child.readAllStandardError()));
    static const QRegularExpression counts(QStringLiteral("^pass sent=(\\d+) received=(\\d+)$"));
    for (const QString& line : result.lines)
        if (const QRegularExpressionMatch match = counts.match(line); match.hasMatch()) {
            result.sent += match.captured(1).toLongLong();
            result.received += match.captured(2).toLongLong();
        }
    return result;
}
