// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestServices.h"

#include "DictionaryLoader.h"
#include "Failure.h"
#include "FailureNumbers.h"

#include <QPrinter>

namespace {
// Runs `whileOpen` as a question stays open; true when the questions were dismissed meanwhile.
bool dismissedWhile(const std::function<void()>& whileOpen, const ScriptedMessageBoxes* questions) {
    const int before = questions ? questions->dismissals() : 0;
    if (whileOpen)
        whileOpen();
    return questions && questions->dismissals() != before;
}
} // namespace

MessageAnswer ScriptedMessageBoxes::showNow(QWidget*, const Message& message) {
    shown_.append(message);
    const bool dismissed = dismissedWhile(whileShown, this);
    if (message.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (dismissed)
        return MessageAnswer::No;
    return answers_.isEmpty() ? MessageAnswer::No : answers_.dequeue();
}

std::optional<int> ScriptedMessageBoxes::askNumberNow(QWidget*, const NumberQuestion& question) {
    numberQuestions_.append(question);
    if (dismissedWhile(whileShown, this))
        return std::nullopt;
    return numbers_.isEmpty() ? std::nullopt : numbers_.dequeue();
}

std::optional<QString> ScriptedMessageBoxes::askPasswordNow(QWidget*, const PasswordQuestion& question) {
    passwordQuestions_.append(question);
    if (dismissedWhile(whileShown, this))
        return std::nullopt;
    return passwords_.isEmpty() ? std::nullopt : passwords_.dequeue();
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
    if (questions && questions->isClosing())
        return false;
    ++dialogCount;
    if (dismissedWhile(whileAsked, questions))
        return false;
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

std::optional<QString> ScriptedFileDialogs::askFolder(QWidget*, const FileQuestion& question) {
    return answer(question);
}

std::optional<QString> ScriptedFileDialogs::answer(const FileQuestion& question) {
    if (questions && questions->isClosing())
        return std::nullopt;
    asked_.append(question);
    if (dismissedWhile(whileAsked, questions))
        return std::nullopt;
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
    , services_{programFolder, programFolder, messages, clock, pause, end, printing, files, {kSystemDictionaryFolder},
                dictionaries} {
    printing.questions = &messages;
    files.questions = &messages;
}

RecordingNavigator::RecordingNavigator() {
    QObject::connect(&session, &Session::keyReplaced, &session, [this] {
        mainKey = session.key();
        opened << QStringLiteral("yeni anahtar");
    });
    QObject::connect(&session, &Session::entriesChanged, &session,
                     [this] { opened << QStringLiteral("liste yenilendi"); });
    QObject::connect(&session, &Session::ending, &session, [this](Session::End why) {
        if (why == Session::End::Restore) {
            mainKey.reset();
            opened << QStringLiteral("GirisEkrani (yeniden)");
        }
    });
}

void RecordingNavigator::openMain(DiaryKeyPtr key) {
    mainKey = std::move(key);
    opened << QStringLiteral("AnaEkran");
}

bool RecordingNavigator::showEntry(qint64 number) {
    shownEntries << number;
    return true;
}

void RecordingNavigator::lock() {
    opened << (session.isLockHeld() ? QStringLiteral("kilit (bekliyor)") : QStringLiteral("kilit"));
    session.lock();
}

void RecordingNavigator::openLogin() {
    if (failingLogins > 0) {
        --failingLogins;
        throw Failure(FailureNumber::kSqliteCantOpen, QStringLiteral("unable to open database file (DATA.MDB)"));
    }
    opened << QStringLiteral("GirisEkrani");
}
