// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayFiles.h"

#include "ExportFormat.h"
#include "ForeignFolder.h"
#include "ForeignLeftOut.h"

#include <QRegularExpression>

#include <optional>

namespace {
// A day's note is a few pages; a larger file is no day file but something named like one.
constexpr qint64 kMostDayFileBytes = qint64(16) << 20;
// Folders deeper than a journal's year and month folders are not walked into without end.
constexpr int kMostDepth = 16;
// A folder with more entries than this is no journal (the whole disk, chosen by mistake).
constexpr qint64 kMostItems = 2'000'000;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

const QRegularExpression kDayFileName(QStringLiteral(R"(^([0-9]{4}-[0-9]{2}-[0-9]{2})(.*)\.(md|txt)$)"),
                                      QRegularExpression::CaseInsensitiveOption);
// Lines of a front matter and a first line that say a time, each matched alone: a pattern over the whole text
// would take seconds on a large file that opens a front matter it never closes.
const QRegularExpression
    kFrontMatterTime(QStringLiteral(R"(^time:[ \t]*["']?([0-9]{1,2}:[0-9]{2}(:[0-9]{2})?)["']?[ \t]*$)"));
const QRegularExpression kTimeLine(QStringLiteral(R"(^(#+[ \t]*)?([0-9]{1,2}:[0-9]{2}(:[0-9]{2})?)[ \t]*$)"));

const QString kLinks = QStringLiteral("sembolik bağ");
const QString kOtherFiles = QStringLiteral("gün dosyası olmayan dosya");
const QString kEmptyDays = QStringLiteral("boş gün dosyası");
const QString kDeepFolders = QStringLiteral("çok derindeki klasör");

// The lines of a text one by one, without their line ends.
class Lines final {
public:
    explicit Lines(QStringView text)
        : text_(text) {}

    std::optional<QStringView> next() {
        if (at_ > text_.size())
            return std::nullopt;
        qsizetype end = text_.indexOf(u'\n', at_);
        if (end < 0)
            end = text_.size();
        QStringView line = text_.sliced(at_, end - at_);
        at_ = end + 1;
        return line.endsWith(u'\r') ? line.chopped(1) : line;
    }

private:
    QStringView text_;
    qsizetype at_ = 0;
};

bool isFence(QStringView line, bool closing) {
    const QStringView trimmed = line.trimmed();
    return trimmed == u"---" || (closing && trimmed == u"...");
}

// The time the text says, as written ("14:05", "9:30:15"); empty when it says none.
QString timeSaid(const QString& text) {
    Lines lines(text);
    const QStringView first = lines.next().value_or(QStringView());
    if (!isFence(first, false)) {
        const QRegularExpressionMatch line = kTimeLine.match(first);
        return line.hasMatch() ? line.captured(2) : QString();
    }
    QString said;
    for (auto line = lines.next(); line; line = lines.next()) {
        if (isFence(*line, true))
            return said;
        if (const QRegularExpressionMatch time = kFrontMatterTime.match(*line); time.hasMatch() && said.isEmpty())
            said = time.captured(1);
    }
    // A front matter that never closes is none.
    return {};
}

QTime timeOf(const QString& text, const QString& place) {
    const QString said = timeSaid(text);
    if (said.isEmpty())
        return QTime(0, 0);
    const QTime time =
        QTime::fromString(said, said.count(u':') == 2 ? QStringLiteral("H:mm:ss") : QStringLiteral("H:mm"));
    if (!time.isValid())
        throw RefusedFile(1, QStringLiteral("%1: \"%2\" bir saat değil.").arg(place, said));
    return time;
}

QString textOf(QByteArrayView bytes, const QString& place) {
    if (bytes.startsWith(QByteArrayView(kByteOrderMark)))
        bytes = bytes.sliced(3);
    if (const qint64 line = ExportFormat::firstLineNotUtf8(bytes))
        throw RefusedFile(line, QStringLiteral("%1: UTF-8 olmayan bir bayt var; dosya UTF-8 metin değil. Metni UTF-8 "
                                               "olarak kaydedip yeniden deneyin.")
                                    .arg(place));
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        throw RefusedFile(1 + bytes.first(nul).count('\n'),
                          QStringLiteral("%1: NUL karakteri var; bu bir metin dosyası değil.").arg(place));
    return QString::fromUtf8(bytes);
}

class Walk final {
public:
    explicit Walk(const ForeignSink& sink)
        : sink_(sink) {}

    void folder(const QString& path, const QString& shown, int depth) {
        for (const ForeignFolder::Item& item : ForeignFolder::items(path, shown, depth == 0)) {
            if (++seen_ > kMostItems)
                throw RefusedFile(0, QStringLiteral("%1: klasörde %2 öğeden fazlası var; bir günlük klasörü seçin.")
                                         .arg(shown)
                                         .arg(kMostItems));
            if (item.name.startsWith(u'.'))
                continue;
            const QString itemPath = path + u'/' + item.name;
            const QString itemShown = depth == 0 ? item.name : shown + u'/' + item.name;
            if (item.kind == ForeignFolder::Kind::Link)
                ForeignLeftOut::add(leftOut_, kLinks, 1);
            else if (item.kind == ForeignFolder::Kind::Folder && depth + 1 > kMostDepth)
                ForeignLeftOut::add(leftOut_, kDeepFolders, 1);
            else if (item.kind == ForeignFolder::Kind::Folder)
                folder(itemPath, itemShown, depth + 1);
            else if (item.kind == ForeignFolder::Kind::File && kDayFileName.match(item.name).hasMatch())
                dayFile(itemPath, itemShown, item.name);
            else
                ForeignLeftOut::add(leftOut_, kOtherFiles, 1);
        }
    }

    std::vector<LeftOut> leftOut() { return std::move(leftOut_); }

private:
    void dayFile(const QString& path, const QString& place, const QString& name) {
        const QRegularExpressionMatch parts = kDayFileName.match(name);
        ForeignEntry entry;
        entry.date = QDate::fromString(parts.captured(1), QStringLiteral("yyyy-MM-dd"));
        if (!entry.date.isValid())
            throw RefusedFile(0,
                              QStringLiteral("%1: \"%2\" takvimde olan bir gün değil.").arg(place, parts.captured(1)));
        const QByteArray bytes = ForeignFolder::fileBytes(path, place, kMostDayFileBytes);
        entry.text = textOf(bytes, place);
        if (entry.text.trimmed().isEmpty()) {
            ForeignLeftOut::add(leftOut_, kEmptyDays, 1);
            return;
        }
        entry.time = timeOf(entry.text, place);
        entry.title = parts.captured(2).trimmed();
        while (!entry.title.isEmpty() && QStringLiteral("-_.").contains(entry.title.front()))
            entry.title = entry.title.mid(1).trimmed();
        entry.place = place;
        sink_(std::move(entry));
    }

    const ForeignSink& sink_;
    std::vector<LeftOut> leftOut_;
    qint64 seen_ = 0;
};

bool holdsDayFile(const QString& path, int depth, qint64& seen) {
    std::vector<ForeignFolder::Item> items;
    try {
        items = ForeignFolder::items(path, path, depth == 0);
    } catch (const RefusedFile&) {
        return false;
    }
    for (const ForeignFolder::Item& item : items) {
        if (++seen > kMostItems)
            return false;
        if (item.name.startsWith(u'.'))
            continue;
        if (item.kind == ForeignFolder::Kind::File && kDayFileName.match(item.name).hasMatch())
            return true;
        if (item.kind == ForeignFolder::Kind::Folder && depth < kMostDepth &&
            holdsDayFile(path + u'/' + item.name, depth + 1, seen))
            return true;
    }
    return false;
}
} // namespace

bool DayFiles::recognises(const QString& folder) {
    qint64 seen = 0;
    return holdsDayFile(folder, 0, seen);
}

ForeignSummary DayFiles::read(const QString& folder, const ForeignSink& sink) {
    Walk walk(sink);
    walk.folder(folder, folder, 0);
    return {QStringLiteral("Gün dosyaları klasörü (YYYY-AA-GG ile başlayan .md ve .txt dosyaları)"), walk.leftOut()};
}
