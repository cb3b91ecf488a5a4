// SPDX-License-Identifier: GPL-3.0-or-later
// Reading another diary program's JSON file: parsing it with the line of a fault, and fields of the types expected.
#pragma once

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace ForeignJson {
// The JSON document `bytes` hold. Bytes that are not UTF-8 or not JSON (nesting too deep included) throw RefusedFile
// with the line of the fault and a reason that names `fileName`.
QJsonDocument parse(QByteArrayView bytes, const QString& fileName);

// Fields of an object, each refused (RefusedFile, line 0, a reason naming `place`) when it holds another type. A
// field that is missing or null gives nothing, or the default the name says.
std::optional<QString> optionalString(const QJsonObject& object, const QString& field, const QString& place);
QString stringOrEmpty(const QJsonObject& object, const QString& field, const QString& place);
QString requiredString(const QJsonObject& object, const QString& field, const QString& place);
bool boolOrFalse(const QJsonObject& object, const QString& field, const QString& place);
// A number that is a whole number of milliseconds or seconds; anything else is refused.
qint64 requiredInteger(const QJsonObject& object, const QString& field, const QString& place);
QJsonArray arrayOrEmpty(const QJsonObject& object, const QString& field, const QString& place);
// An array of strings ("tags"); an element of another type is refused.
QStringList stringsOrEmpty(const QJsonObject& object, const QString& field, const QString& place);
// The element of an array that must be an object ("entries[12]").
QJsonObject objectAt(const QJsonArray& array, qsizetype index, const QString& place);

// "fileName, field" and "fileName, field[index]" for messages.
QString placeOf(const QString& fileName, const QString& field);
QString placeOf(const QString& fileName, const QString& field, qsizetype index);
} // namespace ForeignJson
