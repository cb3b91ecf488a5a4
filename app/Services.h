// SPDX-License-Identifier: GPL-3.0-or-later
// The seams through which screens reach everything modal or external, so tests can script them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DictionaryLoader;
class QPrinter;
class QWidget;

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Critical, Information };
enum class MessageAnswer { Ok, Yes, No };

inline const QString kApplicationTitle = QStringLiteral("Korvanis - Türvük V.1.0");

// One modal message box. A box that names no title of its own carries the application title.
struct Message {
    QString text;
    QString title = kApplicationTitle;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    // The button Enter presses in a Yes/No box: Yes, unless the question's cautious answer is No.
    MessageAnswer defaultAnswer = MessageAnswer::Yes;
};

// A modal question for a password, typed unseen, with OK and Cancel.
struct PasswordQuestion {
    QString text;
    QString title = kApplicationTitle;
};

// A modal question for a whole number within bounds, with OK and Cancel.
struct NumberQuestion {
    QString text;
    int value = 0;
    int minimum = 0;
    int maximum = 0;
    QString title = kApplicationTitle;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Yes/No boxes have the message's default answer, Yes unless it says No, as their default button.
    MessageAnswer show(QWidget* parent, const Message& message);
    // The number the user gave; nothing when the question was cancelled.
    std::optional<int> askNumber(QWidget* parent, const NumberQuestion& question);
    // The password typed; nothing when the question was cancelled.
    std::optional<QString> askPassword(QWidget* parent, const PasswordQuestion& question);

    // Before a lock, as nobody is there to answer: every question still open gets the cautious answer (a box No, a
    // box with only OK its OK, a number or password question, a file dialog and the Print dialog Cancel), and until
    // stopClosing() so does every box and question asked meanwhile, without being shown (the file dialogs and the
    // Print dialog ask isClosing() first). The text of a box with only OK (the outcome of work the lock waited for),
    // whether it was open or asked meanwhile, goes to `unshown`.
    void closeEveryQuestion(std::function<void(const QString& text)> unshown);
    void stopClosing() { unshown_ = nullptr; }
    bool isClosing() const { return bool(unshown_); }

protected:
    virtual MessageAnswer showNow(QWidget* parent, const Message& message) = 0;
    virtual std::optional<int> askNumberNow(QWidget* parent, const NumberQuestion& question) = 0;
    virtual std::optional<QString> askPasswordNow(QWidget* parent, const PasswordQuestion& question) = 0;
    // Answers every question open now the cautious way.
    virtual void dismissOpenQuestions() = 0;

private:
    std::function<void(const QString&)> unshown_;
    // The texts of the boxes with only OK open now, innermost last: a lock that closes them tells them on.
    QStringList openOutcomes_;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class Pause {
public:
    virtual ~Pause() = default;
    // Waits one second; user input is held back, but windows keep repainting.
    virtual void oneSecond() = 0;
};

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    // Ends the whole program at once: no further handler runs and nothing is asked.
    virtual void endNow(int exitCode = 0) = 0;
};

class Printing {
public:
    virtual ~Printing() = default;
    // The default printer's name; nothing when the system has no printer installed.
    virtual std::optional<QString> defaultPrinterName() const = 0;
    // Shows the system's Print dialog for `printer`; false when the user cancelled it.
    virtual bool askPrintDialog(QPrinter& printer, QWidget* parent) = 0;
};

// A modal question for a file: the dialog's title, the file or folder it starts at, its filter ("Metin dosyası
// (*.txt)") and the suffix a typed name without one gets.
struct FileQuestion {
    QString title;
    QString startPath;
    QString filter;
    QString defaultSuffix;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The file to write; the dialog itself asks before an existing file is chosen. Nothing when cancelled.
    virtual std::optional<QString> askFileToWrite(QWidget* parent, const FileQuestion& question) = 0;
    // An existing file to read; nothing when cancelled.
    virtual std::optional<QString> askFileToRead(QWidget* parent, const FileQuestion& question) = 0;
    // An existing folder; nothing when cancelled. The filter and suffix are not used.
    virtual std::optional<QString> askFolder(QWidget* parent, const FileQuestion& question) = 0;
};

struct Services {
    // Where the diary and every file written beside it lie.
    QString programFolder;
    // Where the program's read-only files (the movies) lie: the program folder itself when it is portable, the
    // package's share folder when the program is installed.
    QString shareFolder;
    MessageBoxes& messages;
    Clock& clock;
    Pause& pause;
    ProgramEnd& programEnd;
    Printing& printing;
    FileDialogs& files;
    // Where the Turkish spelling dictionary (tr_TR.aff and tr_TR.dic) is looked for, in this order.
    QStringList dictionaryFolders;
    // Reads the dictionary once for the whole run, however often the main screen opens.
    DictionaryLoader& dictionaries;
};

// Where Debian's hunspell-tr lays the Turkish dictionary.
inline const QString kSystemDictionaryFolder = QStringLiteral("/usr/share/hunspell");
