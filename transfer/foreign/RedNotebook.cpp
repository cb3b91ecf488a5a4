// SPDX-License-Identifier: GPL-3.0-or-later
// One month file. RedNotebook saves a month as a YAML mapping from day numbers to the day's content: the "text" in
// txt2tags markup, and one key per category, each mapping the category's entries to null (or null alone for a tag).
// Days of older versions hold a "Tags" category whose entries are the tags.
//
//   14:
//     Spor: {Koşu 5 km: null}
//     text: 'Bugün **güzel** bir gündü.'
//     İzmir: null
#include "RedNotebook.h"

#include "ExportFormat.h"

#include <QRegularExpression>

#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

namespace {
// A month nests four collections deep (month, day, category, its entries); anything deeper is no month file, and
// refusing it before the tree is built keeps a hostile file from recursing through the parser's stack.
constexpr int kMaxNesting = 8;

const QString kTextKey = QStringLiteral("text");
const QString kOldTagsKey = QStringLiteral("Tags");

struct Month {
    int year = 0;
    int month = 0;
};

std::optional<Month> monthOf(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})\\.txt$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const Month month{match.captured(1).toInt(), match.captured(2).toInt()};
    if (month.month < 1 || month.month > 12 || !QDate(month.year, month.month, 1).isValid())
        return std::nullopt;
    return month;
}

QString baseName(const QString& name) {
    return name.mid(name.lastIndexOf(u'/') + 1);
}

qint64 lineOf(const YAML::Mark& mark) {
    return mark.is_null() ? 0 : qint64(mark.line) + 1;
}

[[noreturn]] void refuse(const YAML::Mark& mark, const QString& place, const QString& reason) {
    throw RefusedFile(lineOf(mark), QStringLiteral("%1: %2").arg(place, reason));
}

QString textOf(const YAML::Node& scalar) {
    return QString::fromStdString(scalar.Scalar());
}

// Walks the file's events once before its tree is built: too deep a nesting, aliases (which let a few bytes stand
// for a tree too large to walk) and more than one document are refused with where they stand.
class ShapeCheck final : public YAML::EventHandler {
public:
    explicit ShapeCheck(const QString& fileName)
        : fileName_(fileName) {}

    void OnDocumentStart(const YAML::Mark& mark) override {
        if (++documents_ > 1)
            refuse(mark, fileName_,
                   QStringLiteral("dosyada birden çok YAML belgesi var; bir ay dosyası tek belgedir."));
    }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override {
        refuse(mark, fileName_, QStringLiteral("YAML takma adı (*) var; RedNotebook takma ad yazmaz."));
    }
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                         YAML::EmitterStyle::value) override {
        enter(mark);
    }
    void OnSequenceEnd() override { --depth_; }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {
        enter(mark);
    }
    void OnMapEnd() override { --depth_; }

private:
    void enter(const YAML::Mark& mark) {
        if (++depth_ > kMaxNesting)
            refuse(mark, fileName_,
                   QStringLiteral("iç içe %1 kattan derin bir yapı var; bu bir ay dosyası değil.").arg(kMaxNesting));
    }

    QString fileName_;
    int documents_ = 0;
    int depth_ = 0;
};

YAML::Node parse(QByteArrayView yaml, const QString& fileName) {
    if (!ExportFormat::isUtf8(yaml))
        throw RefusedFile(
            ExportFormat::firstLineNotUtf8(yaml),
            QStringLiteral("%1: UTF-8 olmayan bir bayt var; RedNotebook dosyalarını UTF-8 yazar.").arg(fileName));
    const std::string text(yaml.data(), std::size_t(yaml.size()));
    try {
        std::istringstream stream(text);
        YAML::Parser parser(stream);
        ShapeCheck check(fileName);
        while (parser.HandleNextDocument(check)) {
        }
        return YAML::Load(text);
    } catch (const YAML::Exception& failure) {
        refuse(failure.mark, fileName,
               QStringLiteral("YAML olarak okunamadı (%1).").arg(QString::fromStdString(failure.msg)));
    }
}

// The entries written under a category, as RedNotebook's own export lists them.
QStringList categoryEntries(const YAML::Node& entries, const QString& place, const QString& category) {
    QStringList found;
    if (entries.IsNull())
        return found;
    if (!entries.IsMap())
        refuse(entries.Mark(), place, QStringLiteral("\"%1\" kategorisi bir eşleme değil.").arg(category));
    for (const auto& pair : entries) {
        if (!pair.first.IsScalar() || !pair.second.IsNull())
            refuse(pair.first.Mark(), place,
                   QStringLiteral("\"%1\" kategorisinin bir girdisi metin değil.").arg(category));
        found << textOf(pair.first);
    }
    return found;
}

// A day's text, its categories as tags, and the categories' entries listed after the text.
std::optional<ForeignEntry> dayEntry(const YAML::Node& content, const QDate& date, const QString& place) {
    if (content.IsNull())
        return std::nullopt;
    if (!content.IsMap())
        refuse(content.Mark(), place, QStringLiteral("gün bir eşleme (text ve kategoriler) değil."));
    ForeignEntry entry{date, QTime(0, 0, 0), {}, {}, {}, false, place};
    QStringList listed;
    bool sawText = false;
    for (const auto& pair : content) {
        if (!pair.first.IsScalar())
            refuse(pair.first.Mark(), place, QStringLiteral("bir anahtar metin değil."));
        const QString key = textOf(pair.first);
        if (key == kTextKey) {
            if (std::exchange(sawText, true))
                refuse(pair.first.Mark(), place, QStringLiteral("\"text\" iki kez yazılmış."));
            if (!pair.second.IsNull() && !pair.second.IsScalar())
                refuse(pair.second.Mark(), place, QStringLiteral("\"text\" bir metin değil."));
            entry.text = pair.second.IsNull() ? QString() : textOf(pair.second);
            continue;
        }
        const QStringList entries = categoryEntries(pair.second, place, key);
        if (key == kOldTagsKey) {
            entry.tags << entries;
            continue;
        }
        entry.tags << key;
        if (!entries.isEmpty())
            listed << QStringLiteral("- ") + key;
        for (const QString& written : entries)
            listed << QStringLiteral("  - ") + written;
    }
    if (!listed.isEmpty())
        entry.text += (entry.text.isEmpty() ? QString() : QStringLiteral("\n\n")) + listed.join(u'\n');
    if (entry.text.trimmed().isEmpty() && entry.tags.isEmpty())
        return std::nullopt;
    return entry;
}
} // namespace

namespace RedNotebook {
bool isMonthFileName(const QString& fileName) {
    return monthOf(fileName).has_value();
}

void readMonth(QByteArrayView yaml, const QString& fileName, const ForeignSink& sink) {
    const std::optional<Month> month = monthOf(baseName(fileName));
    if (!month)
        throw RefusedFile(0, QStringLiteral("%1: adı bir ay dosyasının adı (YYYY-AA.txt) değil.").arg(fileName));
    const YAML::Node root = parse(yaml, fileName);
    if (root.IsNull())
        return;
    if (!root.IsMap())
        refuse(root.Mark(), fileName, QStringLiteral("ay dosyası gün numaralarından günlere bir eşleme değil."));

    static const QRegularExpression dayNumber(QStringLiteral("^\\d{1,2}$"));
    const int lastDay = QDate(month->year, month->month, 1).daysInMonth();
    // A map, not a sorted vector: assigning a YAML::Node writes into the node it refers to instead of rebinding it.
    std::map<int, YAML::Node> days;
    for (const auto& pair : root) {
        const QString key = pair.first.IsScalar() ? textOf(pair.first) : QString();
        const int day = dayNumber.match(key).hasMatch() ? key.toInt() : 0;
        if (day < 1 || day > lastDay)
            refuse(pair.first.Mark(), fileName,
                   QStringLiteral("\"%1\" bu ayın bir günü (1-%2) değil.").arg(key).arg(lastDay));
        if (!days.try_emplace(day, pair.second).second)
            refuse(pair.first.Mark(), fileName, QStringLiteral("%1. gün iki kez yazılmış.").arg(day));
    }
    for (const auto& [day, content] : days) {
        const QString place = QStringLiteral("%1, %2. gün").arg(fileName).arg(day);
        if (std::optional<ForeignEntry> entry = dayEntry(content, QDate(month->year, month->month, day), place))
            sink(std::move(*entry));
    }
}
} // namespace RedNotebook
