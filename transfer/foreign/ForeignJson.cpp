// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForeignJson.h"

#include "ExportFormat.h"

#include <QJsonParseError>

#include <algorithm>
#include <cmath>

namespace {
// The largest whole number a JSON number (a double) holds exactly.
constexpr double kLargestExactInteger = 9007199254740992.0;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

qint64 lineAt(QByteArrayView bytes, qsizetype offset) {
    const qsizetype end = std::clamp<qsizetype>(offset, 0, bytes.size());
    return 1 + std::count(bytes.begin(), bytes.begin() + end, '\n');
}

QString faultOf(const QJsonParseError& error) {
    switch (error.error) {
    case QJsonParseError::DeepNesting:
        return QStringLiteral("iç içe geçmiş yapı çok derin");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("UTF-8 olmayan bir metin var");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("belge çok büyük");
    default:
        return QStringLiteral("JSON sözdizimi bozuk (%1)").arg(error.errorString());
    }
}

[[noreturn]] void refuseType(const QString& place, const QString& field, const QString& type) {
    throw RefusedFile(0, QStringLiteral("%1: \"%2\" alanı %3 olmalı.").arg(place, field, type));
}

// The field's value, nothing when it is missing or null.
std::optional<QJsonValue> present(const QJsonObject& object, const QString& field) {
    const QJsonValue value = object.value(field);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}
} // namespace

QJsonDocument ForeignJson::parse(QByteArrayView bytes, const QString& fileName) {
    // Editors on some systems put a byte order mark before UTF-8; it is no part of the JSON, and on line 1.
    if (bytes.startsWith(QByteArrayView(kByteOrderMark)))
        bytes = bytes.sliced(3);
    if (const qint64 line = ExportFormat::firstLineNotUtf8(bytes))
        throw RefusedFile(line,
                          QStringLiteral("%1: UTF-8 olmayan bir bayt var; dosya UTF-8 JSON değil.").arg(fileName));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &error);
    if (error.error != QJsonParseError::NoError)
        throw RefusedFile(lineAt(bytes, error.offset),
                          QStringLiteral("%1 okunamadı: %2.").arg(fileName, faultOf(error)));
    return document;
}

std::optional<QString> ForeignJson::optionalString(const QJsonObject& object, const QString& field,
                                                   const QString& place) {
    const auto value = present(object, field);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        refuseType(place, field, QStringLiteral("metin"));
    return value->toString();
}

QString ForeignJson::stringOrEmpty(const QJsonObject& object, const QString& field, const QString& place) {
    return optionalString(object, field, place).value_or(QString());
}

QString ForeignJson::requiredString(const QJsonObject& object, const QString& field, const QString& place) {
    const auto value = optionalString(object, field, place);
    if (!value)
        throw RefusedFile(0, QStringLiteral("%1: \"%2\" alanı yok.").arg(place, field));
    return *value;
}

bool ForeignJson::boolOrFalse(const QJsonObject& object, const QString& field, const QString& place) {
    const auto value = present(object, field);
    if (!value)
        return false;
    if (!value->isBool())
        refuseType(place, field, QStringLiteral("doğru ya da yanlış (true/false)"));
    return value->toBool();
}

qint64 ForeignJson::requiredInteger(const QJsonObject& object, const QString& field, const QString& place) {
    const auto value = present(object, field);
    if (!value)
        throw RefusedFile(0, QStringLiteral("%1: \"%2\" alanı yok.").arg(place, field));
    const double number = value->toDouble();
    if (!value->isDouble() || !std::isfinite(number) || std::trunc(number) != number ||
        std::abs(number) > kLargestExactInteger)
        refuseType(place, field, QStringLiteral("bir tam sayı"));
    return qint64(number);
}

QJsonArray ForeignJson::arrayOrEmpty(const QJsonObject& object, const QString& field, const QString& place) {
    const auto value = present(object, field);
    if (!value)
        return {};
    if (!value->isArray())
        refuseType(place, field, QStringLiteral("bir dizi"));
    return value->toArray();
}

QStringList ForeignJson::stringsOrEmpty(const QJsonObject& object, const QString& field, const QString& place) {
    const QJsonArray array = arrayOrEmpty(object, field, place);
    QStringList strings;
    strings.reserve(array.size());
    for (qsizetype index = 0; index < array.size(); ++index) {
        if (!array.at(index).isString())
            refuseType(place, QStringLiteral("%1[%2]").arg(field).arg(index), QStringLiteral("metin"));
        strings << array.at(index).toString();
    }
    return strings;
}

QJsonObject ForeignJson::objectAt(const QJsonArray& array, qsizetype index, const QString& place) {
    if (!array.at(index).isObject())
        throw RefusedFile(0, QStringLiteral("%1: kayıt bir nesne olmalı.").arg(place));
    return array.at(index).toObject();
}

QString ForeignJson::placeOf(const QString& fileName, const QString& field) {
    return QStringLiteral("%1, %2").arg(fileName, field);
}

QString ForeignJson::placeOf(const QString& fileName, const QString& field, qsizetype index) {
    return QStringLiteral("%1, %2[%3]").arg(fileName, field).arg(index);
}
