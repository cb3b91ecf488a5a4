// SPDX-License-Identifier: GPL-3.0-or-later
// Scriptable stand-ins for every service, so handlers run in tests without a person.
#pragma once

#include "Navigator.h"
#include "Services.h"
#include "Session.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

// Records every box shown and answers Yes/No boxes from a queue (No when nothing is queued).
class ScriptedMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer showNow(QWidget* parent, const Message& message) override;
    // Records the question and gives the next queued number (a cancel when nothing is queued).
    std::optional<int> askNumberNow(QWidget* parent, const NumberQuestion& question) override;
    // Records the question and gives the next queued password (a cancel when nothing is queued).
    std::optional<QString> askPasswordNow(QWidget* parent, const PasswordQuestion& question) override;

    void dismissOpenQuestions() override { ++dismissals_; }
    // How often the open questions were answered for the user; a question open meanwhile gets the cautious answer.
    int dismissals() const { return dismissals_; }
    // Runs while a box or a number question is open, as a user's other doings or the passing time would.
    std::function<void()> whileShown;

    void answerNext(MessageAnswer answer) { answers_.enqueue(answer); }
    void answerNextNumber(std::optional<int> number) { numbers_.enqueue(number); }
    void answerNextPassword(std::optional<QString> password) { passwords_.enqueue(std::move(password)); }
    const QList<PasswordQuestion>& passwordQuestions() const { return passwordQuestions_; }
    const QList<NumberQuestion>& numberQuestions() const { return numberQuestions_; }
    const QList<Message>& shown() const { return shown_; }
    QStringList texts() const;
    QStringList titles() const;
    void clear() { shown_.clear(); }

private:
    QQueue<MessageAnswer> answers_;
    QList<Message> shown_;
    QQueue<std::optional<int>> numbers_;
    QList<NumberQuestion> numberQuestions_;
    QQueue<std::optional<QString>> passwords_;
    QList<PasswordQuestion> passwordQuestions_;
    int dismissals_ = 0;
};

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return moment; }
    QDateTime moment = QDateTime(QDate(2006, 5, 7), QTime(14, 5, 9));
};

// Counts the pauses; `during`, when set, runs inside each, where the real pause lets events through.
class RecordingPause final : public Pause {
public:
    void oneSecond() override {
        ++count;
        if (during)
            during();
    }
    int count = 0;
    std::function<void()> during;
};

class RecordingProgramEnd final : public ProgramEnd {
public:
    void endNow(int exitCode) override {
        ended = true;
        lastExitCode = exitCode;
    }
    bool ended = false;
    int lastExitCode = -1;
};

// A printer line for tests: a named printer, or none; the dialog answer is scripted.
class FakePrinting final : public Printing {
public:
    std::optional<QString> defaultPrinterName() const override { return printerName; }
    bool askPrintDialog(QPrinter& printer, QWidget* parent) override;
    // Runs while the dialog is open; when the open questions are dismissed meanwhile, the dialog is cancelled.
    std::function<void()> whileAsked;
    const ScriptedMessageBoxes* questions = nullptr;

    std::optional<QString> printerName = QStringLiteral("Test Yazıcısı");
    bool dialogAccepts = true;
    int dialogCount = 0;
    // When set, the dialog directs the print into this PDF file.
    QString pdfOutput;
};

// Answers file questions from a queue (a cancel when nothing is queued) and records them.
class ScriptedFileDialogs final : public FileDialogs {
public:
    std::optional<QString> askFileToWrite(QWidget* parent, const FileQuestion& question) override;
    std::optional<QString> askFileToRead(QWidget* parent, const FileQuestion& question) override;
    std::optional<QString> askFolder(QWidget* parent, const FileQuestion& question) override;

    void answerNext(std::optional<QString> path) { answers_.enqueue(std::move(path)); }
    const QList<FileQuestion>& asked() const { return asked_; }
    // Runs while a question is open, as a user's other doings would; when the open questions are dismissed
    // meanwhile, the dialog is cancelled.
    std::function<void()> whileAsked;
    const ScriptedMessageBoxes* questions = nullptr;

private:
    std::optional<QString> answer(const FileQuestion& question);

    QQueue<std::optional<QString>> answers_;
    QList<FileQuestion> asked_;
};

class DictionaryLoader;

// All fakes together, handed to screens as Services.
class TestServices final {
public:
    explicit TestServices(const QString& programFolder);
    Services& services() { return services_; }

    ScriptedMessageBoxes messages;
    FixedClock clock;
    RecordingPause pause;
    RecordingProgramEnd end;
    FakePrinting printing;
    ScriptedFileDialogs files;
    // One loader for the whole test program, as the program has one for its run: the dictionary is read once.
    DictionaryLoader& dictionaries;

private:
    Services services_;
};

// Records which screens were asked for, and what happened to its session; the first `failingLogins` logins fail as a
// diary that cannot be opened.
class RecordingNavigator final : public Navigator {
public:
    RecordingNavigator();

    void openLogin() override;
    void openFirstPassword() override { opened << QStringLiteral("Sifreilk"); }
    void openMain(DiaryKeyPtr key) override;
    void openPasswordChange() override { opened << QStringLiteral("YonSifre"); }
    void openBackup() override { opened << QStringLiteral("Yedekle"); }
    void openAbout() override { opened << QStringLiteral("Hakkinda"); }
    void openCredits() override { opened << QStringLiteral("Zevrat"); }
    bool showEntry(qint64 number) override;
    // Asks the session for a lock, as Ctrl+L does, and records whether work held it back.
    void lock();

    // Begun with a key by the fixtures that open the session's screens.
    Session session;
    // "yeni anahtar" after a key change, "GirisEkrani (yeniden)" after a restore, "liste yenilendi" when entries
    // changed, "kilit" or "kilit (bekliyor)" for a lock.
    QStringList opened;
    DiaryKeyPtr mainKey;
    QList<qint64> shownEntries;
    int failingLogins = 0;
};
