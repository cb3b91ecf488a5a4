// SPDX-License-Identifier: GPL-3.0-or-later
// DiaroBackup.xml holds Diaro's database tables as rows of fields:
//
//   <data version="2">
//     <table name="diaro_tags"><r><uid>t1</uid><title>İzmir</title></r></table>
//     <table name="diaro_entries"><r><uid>e1</uid><date>1719984376406</date><tz_offset>+03:00</tz_offset>
//       <title>Deniz</title><text>...</text><tags>,t1,</tags><location_uid/><mood>0</mood>...</r></table>
//     <table name="diaro_attachments"><r><entry_uid>e1</entry_uid><type>photo</type>...</r></table>
//   </data>
//
// The tag table may follow the entries, so the file is walked twice: once for tags and what is left out, once to hand
// on the entries.
#include "Diaro.h"

#include "ExportFormat.h"
#include "ZipArchive.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <map>

namespace {
const QString kBackupName = QStringLiteral("DiaroBackup.xml");
const QString kEncryptedName = QStringLiteral("DiaroBackup.denc");
const QString kSource = QStringLiteral("Diaro yedeği (DiaroBackup.xml, sürüm 2)");

// The offset of the time zone an entry was written in; Diaro writes "+03:00" and "-05:30".
constexpr int kLargestOffsetHours = 14;

using Fields = QHash<QString, QString>;

struct Row {
    QString table;
    Fields fields;
    qint64 line = 0;
    // Counts the rows of its table from 1.
    qint64 number = 0;
};

QString baseName(const QString& name) {
    return name.mid(name.lastIndexOf(u'/') + 1);
}

// Whether `xml` starts with '<' after a byte order mark and XML's blanks, as every XML document does.
bool startsAsXml(const QByteArray& xml) {
    qsizetype at = xml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < xml.size() && QByteArrayView(" \t\r\n").contains(xml[at]))
        ++at;
    return at < xml.size() && xml[at] == '<';
}

const ZipMember* memberNamed(const ZipArchive& archive, const QString& name) {
    for (const ZipMember& member : archive.members())
        if (baseName(member.name) == name)
            return &member;
    return nullptr;
}

// Reads the rows of every table in the file's order. Anything but tables of rows of text fields is refused, and so is
// a document type declaration, whose entities could make a few bytes stand for gigabytes.
class Tables final {
public:
    Tables(const QByteArray& xml, const QString& place)
        : reader_(xml)
        , place_(place) {}

    template <typename Visit> void each(Visit visit) {
        expectElement(QStringLiteral("data"));
        const QString version = reader_.attributes().value(QStringLiteral("version")).toString();
        if (!version.isEmpty() && version != QStringLiteral("2"))
            refuse(QStringLiteral("Diaro yedeğinin %1. sürümü; yalnızca 2. sürüm okunur.").arg(version));
        while (nextChild()) {
            expectName(QStringLiteral("table"));
            const QString table = reader_.attributes().value(QStringLiteral("name")).toString();
            qint64 number = 0;
            while (nextChild()) {
                expectName(QStringLiteral("r"));
                Row row{table, {}, reader_.lineNumber(), ++number};
                while (nextChild()) {
                    const QString field = reader_.name().toString();
                    row.fields.insert(field, reader_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
                    failOnError();
                }
                visit(row);
            }
        }
        while (!reader_.atEnd()) {
            reader_.readNext();
            failOnDeclarations();
        }
        failOnError();
    }

private:
    [[noreturn]] void refuse(const QString& reason) const {
        throw RefusedFile(reader_.lineNumber(), QStringLiteral("%1: %2").arg(place_, reason));
    }
    void failOnError() const {
        if (reader_.hasError())
            refuse(QStringLiteral("XML olarak okunamadı (%1).").arg(reader_.errorString()));
    }
    void failOnDeclarations() const {
        if (reader_.tokenType() == QXmlStreamReader::DTD || reader_.tokenType() == QXmlStreamReader::EntityReference)
            refuse(QStringLiteral("belge türü bildirimi (DOCTYPE) var; Diaro bunu yazmaz."));
    }
    void expectName(const QString& name) const {
        if (reader_.name() != name)
            refuse(QStringLiteral("<%1> yerine <%2> öğesi var.").arg(name, reader_.name().toString()));
    }
    void expectElement(const QString& name) {
        while (!reader_.atEnd() && reader_.readNext() != QXmlStreamReader::StartElement)
            failOnDeclarations();
        failOnError();
        if (!reader_.isStartElement())
            refuse(QStringLiteral("dosyada hiç öğe yok."));
        expectName(name);
    }
    // Moves to the next child element of the current one; false at its end.
    bool nextChild() {
        const bool found = reader_.readNextStartElement();
        failOnError();
        return found;
    }

    QXmlStreamReader reader_;
    QString place_;
};

[[noreturn]] void refuse(const Row& row, const QString& place, const QString& reason) {
    throw RefusedFile(row.line, QStringLiteral("%1, %2. kayıt: %3").arg(place).arg(row.number).arg(reason));
}

bool holds(const Fields& fields, const QString& name, const QStringList& unset = {}) {
    const QString value = fields.value(name).trimmed();
    return !value.isEmpty() && !unset.contains(value);
}

// What the tables say of the entries beyond their own rows: tag names and what the diary cannot take.
struct Context {
    QHash<QString, QString> tagTitles;
    std::map<QString, qint64> leftOut;

    void count(const QString& what) { ++leftOut[what]; }

    void take(const Row& row) {
        if (row.table == QStringLiteral("diaro_tags"))
            tagTitles.insert(row.fields.value(QStringLiteral("uid")).trimmed(),
                             row.fields.value(QStringLiteral("title")).trimmed());
        else if (row.table == QStringLiteral("diaro_attachments"))
            count(row.fields.value(QStringLiteral("type")).trimmed() == QStringLiteral("photo")
                      ? QStringLiteral("fotoğraf")
                      : QStringLiteral("ek dosya"));
        else if (row.table == QStringLiteral("diaro_entries"))
            countEntryExtras(row.fields);
    }

    void countEntryExtras(const Fields& fields) {
        if (holds(fields, QStringLiteral("location_uid")))
            count(QStringLiteral("konum"));
        if (holds(fields, QStringLiteral("mood"), {QStringLiteral("0")}))
            count(QStringLiteral("ruh hâli"));
        if (holds(fields, QStringLiteral("weather_description"), {QStringLiteral("null")}) ||
            holds(fields, QStringLiteral("weather_icon"), {QStringLiteral("null")}))
            count(QStringLiteral("hava durumu"));
        if (holds(fields, QStringLiteral("folder_uid")))
            count(QStringLiteral("klasör bilgisi"));
    }
};

// Seconds east of UTC, from "+03:00".
std::optional<int> offsetSeconds(const QString& written) {
    static const QRegularExpression pattern(QStringLiteral("^([+-])(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(written);
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(2).toInt();
    const int minutes = match.captured(3).toInt();
    if (hours > kLargestOffsetHours || minutes > 59)
        return std::nullopt;
    return (match.captured(1) == QStringLiteral("-") ? -1 : 1) * (hours * 3600 + minutes * 60);
}

// The moment an entry was written, as the clock of its own time zone showed it.
QDateTime localTime(const Row& row, const QString& place) {
    static const QRegularExpression milliseconds(QStringLiteral("^-?\\d{1,16}$"));
    const QString date = row.fields.value(QStringLiteral("date")).trimmed();
    if (date.isEmpty())
        refuse(row, place, QStringLiteral("tarih yok."));
    if (!milliseconds.match(date).hasMatch())
        refuse(row, place, QStringLiteral("tarih (\"%1\") bir milisaniye sayısı değil.").arg(date));
    const QString zone = row.fields.value(QStringLiteral("tz_offset")).trimmed();
    if (zone.isEmpty())
        refuse(row, place, QStringLiteral("saat dilimi (tz_offset) yok; kaydın günü bilinemez."));
    const std::optional<int> offset = offsetSeconds(zone);
    if (!offset)
        refuse(row, place, QStringLiteral("saat dilimi (\"%1\") +SS:DD biçiminde değil.").arg(zone));
    return QDateTime::fromMSecsSinceEpoch(date.toLongLong() + qint64(*offset) * 1000, QTimeZone::utc());
}

QStringList tagsOf(const Row& row, const Context& context) {
    QStringList tags;
    for (const QString& id : row.fields.value(QStringLiteral("tags")).split(u',')) {
        const QString trimmed = id.trimmed();
        if (trimmed.isEmpty())
            continue;
        // An id its table does not name is kept as it is: a strange tag is better than a lost one.
        const QString title = context.tagTitles.value(trimmed);
        tags << (title.isEmpty() ? trimmed : title);
    }
    return tags;
}

ForeignEntry entryOf(const Row& row, const Context& context, const QString& place) {
    const QDateTime written = localTime(row, place);
    const QTime time = written.time();
    return {written.date(),
            QTime(time.hour(), time.minute(), time.second()),
            row.fields.value(QStringLiteral("title")),
            row.fields.value(QStringLiteral("text")),
            tagsOf(row, context),
            false,
            QStringLiteral("%1, %2. kayıt").arg(place).arg(row.number)};
}
} // namespace

namespace Diaro {
bool recognises(const ZipArchive& archive) {
    return memberNamed(archive, kBackupName) || memberNamed(archive, kEncryptedName);
}

ForeignSummary read(const ZipArchive& archive, const ForeignSink& sink) {
    const ZipMember* backup = memberNamed(archive, kBackupName);
    if (!backup && memberNamed(archive, kEncryptedName))
        throw RefusedFile(0, QStringLiteral("%1: bu Diaro yedeği şifreli (%2); şifreli yedekler okunmaz. Diaro'da "
                                            "şifrelemeyi kapatıp yeni bir yedek oluşturun ve onu seçin.")
                                 .arg(archive.fileName(), kEncryptedName));
    if (!backup)
        throw RefusedFile(
            0, QStringLiteral("%1: arşivde %2 yok; bu bir Diaro yedeği değil.").arg(archive.fileName(), kBackupName));

    const QByteArray xml = archive.read(*backup);
    const QString place = QStringLiteral("%1/%2").arg(archive.fileName(), backup->name);
    if (!startsAsXml(xml))
        throw RefusedFile(1, QStringLiteral("%1: XML değil; yedek şifrelenmiş olabilir. Diaro'da şifrelemeyi kapatıp "
                                            "yeni bir yedek oluşturun ve onu seçin.")
                                 .arg(place));
    // Diaro writes UTF-8; the XML reader would name only the first line for a byte that is not.
    if (!ExportFormat::isUtf8(xml))
        throw RefusedFile(ExportFormat::firstLineNotUtf8(xml),
                          QStringLiteral("%1: UTF-8 olmayan bir bayt var; Diaro yedeklerini UTF-8 yazar.").arg(place));
    Context context;
    Tables(xml, place).each([&](const Row& row) { context.take(row); });
    Tables(xml, place).each([&](const Row& row) {
        if (row.table == QStringLiteral("diaro_entries"))
            sink(entryOf(row, context, place));
    });

    ForeignSummary summary{kSource, {}};
    for (const auto& [what, count] : context.leftOut)
        summary.leftOut.push_back({what, count});
    return summary;
}
} // namespace Diaro
