// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestServices.h"

#include "DictionaryLoader.h"
#include "Failure.h"
#include "FailureNumbers.h"

#include <QPrinter>

MessageAnswer ScriptedMessageBoxes::show(QWidget*, const Message& message) {
    shown_.append(message);
    if (message.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answers_.isEmpty() ? MessageAnswer::No : answers_.dequeue();
}

std::optional<int> ScriptedMessageBoxes::askNumber(QWidget*, const NumberQuestion& question) {
    numberQuestions_.append(question);
    return numbers_.isEmpty() ? std::nullopt : numbers_.dequeue();
}

QStringList ScriptedMessageBoxes::texts() const {
    QStringList all;
    for (const Message& message : shown_)
        all << message.text;
    return all;
}

QStringList ScriptedMessageBoxes::titles() const {
    QStringList all;
    for (const Message& message : shown_)
        all << message.title;
    return all;
}

bool FakePrinting::askPrintDialog(QPrinter& printer, QWidget*) {
    ++dialogCount;
    if (!pdfOutput.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfOutput);
    }
    return dialogAccepts;
}

std::optional<QString> ScriptedFileDialogs::askFileToWrite(QWidget*, const FileQuestion& question) {
    return answer(question);
}

std::optional<QString> ScriptedFileDialogs::askFileToRead(QWidget*, const FileQuestion& question) {
    return answer(question);
}

std::optional<QString> ScriptedFileDialogs::answer(const FileQuestion& question) {
    asked_.append(question);
    if (whileAsked)
        whileAsked();
    return answers_.isEmpty() ? std::nullopt : answers_.dequeue();
}

namespace {
DictionaryLoader& dictionariesOfThisRun() {
    static DictionaryLoader loader;
    return loader;
}
} // namespace

TestServices::TestServices(const QString& programFolder)
    : dictionaries(dictionariesOfThisRun())
    , services_{programFolder, messages, clock, pause, end, printing, files, {kSystemDictionaryFolder}, dictionaries} {}

void RecordingNavigator::openLogin() {
    if (failingLogins > 0) {
        --failingLogins;
        throw Failure(FailureNumber::kSqliteCantOpen, QStringLiteral("unable to open database file (DATA.MDB)"));
    }
    opened << QStringLiteral("GirisEkrani");
}
