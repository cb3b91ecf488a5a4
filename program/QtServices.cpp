// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtServices.h"

#include "DictionaryLoader.h"
#include "ProgramFolder.h"

#include <QInputDialog>
#include <QLineEdit>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPrinterInfo>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {
// Gives the keyboard back to the window a dialog was shown over once the dialog is gone. The window manager may hand
// it to another window of the program instead (the maximised main screen), where the next access key would press
// that window's button.
class KeyboardReturn final {
public:
    explicit KeyboardReturn(QWidget* parent)
        : window_(parent ? parent->window() : nullptr) {}
    ~KeyboardReturn() {
        if (window_ && window_->isVisible())
            window_->activateWindow();
    }
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    QPointer<QWidget> window_;
};
} // namespace

std::optional<int> QtMessageBoxes::askNumberNow(QWidget* parent, const NumberQuestion& question) {
    const KeyboardReturn keyboardReturn(parent);
    bool accepted = false;
    const int value = QInputDialog::getInt(parent, question.title, question.text, question.value, question.minimum,
                                           question.maximum, 1, &accepted);
    return accepted ? std::optional<int>(value) : std::nullopt;
}

MessageAnswer QtMessageBoxes::showNow(QWidget* parent, const Message& message) {
    const KeyboardReturn keyboardReturn(parent);
    QMessageBox box(parent);
    box.setWindowTitle(message.title);
    box.setText(message.text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(message.icon == MessageIcon::Critical      ? QMessageBox::Critical
                : message.icon == MessageIcon::Information ? QMessageBox::Information
                                                           : QMessageBox::NoIcon);
    if (message.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(message.defaultAnswer == MessageAnswer::No ? QMessageBox::No : QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Evet"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Hayır"));
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
    return MessageAnswer::Ok;
}

std::optional<QString> QtMessageBoxes::askPasswordNow(QWidget* parent, const PasswordQuestion& question) {
    const KeyboardReturn keyboardReturn(parent);
    bool accepted = false;
    const QString password =
        QInputDialog::getText(parent, question.title, question.text, QLineEdit::Password, QString(), &accepted);
    return accepted ? std::optional<QString>(password) : std::nullopt;
}

void QtMessageBoxes::dismissOpenQuestions() {
    // Every question the program asks is one of these dialogs; a progress window of work under way is not.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (!dialog || !dialog->isVisible())
            continue;
        if (qobject_cast<QMessageBox*>(dialog))
            dialog->done(QMessageBox::No);
        else if (qobject_cast<QInputDialog*>(dialog) || qobject_cast<QFileDialog*>(dialog) ||
                 qobject_cast<QPrintDialog*>(dialog))
            dialog->reject();
    }
}

void EventLoopPause::oneSecond() {
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void ImmediateProgramEnd::endNow(int exitCode) {
    // Nothing is pending: every store operation has closed its connection before it returned.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

std::optional<QString> SystemPrinting::defaultPrinterName() const {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return std::nullopt;
    return printer.printerName();
}

bool SystemPrinting::askPrintDialog(QPrinter& printer, QWidget* parent) {
    if (messages_.isClosing())
        return false;
    const KeyboardReturn keyboardReturn(parent);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

namespace {
std::optional<QString> askFile(QWidget* parent, const FileQuestion& question, QFileDialog::AcceptMode mode) {
    const KeyboardReturn keyboardReturn(parent);
    QFileDialog dialog(parent, question.title, question.startPath, question.filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(question.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
} // namespace

std::optional<QString> QtFileDialogs::askFileToWrite(QWidget* parent, const FileQuestion& question) {
    if (messages_.isClosing())
        return std::nullopt;
    return askFile(parent, question, QFileDialog::AcceptSave);
}

std::optional<QString> QtFileDialogs::askFileToRead(QWidget* parent, const FileQuestion& question) {
    if (messages_.isClosing())
        return std::nullopt;
    return askFile(parent, question, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFileDialogs::askFolder(QWidget* parent, const FileQuestion& question) {
    if (messages_.isClosing())
        return std::nullopt;
    const KeyboardReturn keyboardReturn(parent);
    QFileDialog dialog(parent, question.title, question.startPath);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

QtServices::QtServices(const ProgramFolder& folder)
    // A dictionary laid beside the program goes with a portable folder; otherwise the one Debian installs.
    : dictionaries_(std::make_unique<DictionaryLoader>())
    , services_{folder.path(),
                folder.shareFolder(),
                messages_,
                clock_,
                pause_,
                end_,
                printing_,
                files_,
                {folder.dictionariesFolder(), kSystemDictionaryFolder},
                *dictionaries_} {}

QtServices::~QtServices() = default;
