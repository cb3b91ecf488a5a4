// SPDX-License-Identifier: GPL-3.0-or-later
// The services as the running program has them: real message boxes, clock, pause and printers.
#pragma once

#include "Services.h"

#include <memory>

class ProgramFolder;

class QtMessageBoxes final : public MessageBoxes {
protected:
    MessageAnswer showNow(QWidget* parent, const Message& message) override;
    std::optional<int> askNumberNow(QWidget* parent, const NumberQuestion& question) override;
    std::optional<QString> askPasswordNow(QWidget* parent, const PasswordQuestion& question) override;
    void dismissOpenQuestions() override;
};

class SystemClock final : public Clock {
public:
    // Local wall-clock time, so it jumps whenever the system clock is set.
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class EventLoopPause final : public Pause {
public:
    void oneSecond() override;
};

class ImmediateProgramEnd final : public ProgramEnd {
public:
    // Does not return, and no destructor of the caller runs.
    void endNow(int exitCode) override;
};

// The Print dialog and the file dialogs are questions too: while the boxes are closing before a lock, none opens.
class SystemPrinting final : public Printing {
public:
    explicit SystemPrinting(const MessageBoxes& messages)
        : messages_(messages) {}
    std::optional<QString> defaultPrinterName() const override;
    bool askPrintDialog(QPrinter& printer, QWidget* parent) override;

private:
    const MessageBoxes& messages_;
};

class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(const MessageBoxes& messages)
        : messages_(messages) {}
    std::optional<QString> askFileToWrite(QWidget* parent, const FileQuestion& question) override;
    std::optional<QString> askFileToRead(QWidget* parent, const FileQuestion& question) override;
    std::optional<QString> askFolder(QWidget* parent, const FileQuestion& question) override;

private:
    const MessageBoxes& messages_;
};

// Owns one of each and hands them out as Services.
class QtServices final {
public:
    explicit QtServices(const ProgramFolder& folder);
    ~QtServices();
    Services& services() { return services_; }

private:
    QtMessageBoxes messages_;
    SystemClock clock_;
    EventLoopPause pause_;
    ImmediateProgramEnd end_;
    SystemPrinting printing_{messages_};
    QtFileDialogs files_{messages_};
    std::unique_ptr<DictionaryLoader> dictionaries_;
    // Declared last because members are built in this order: its initialiser dereferences
    // dictionaries_, which must exist by then.
    Services services_;
};
