// SPDX-License-Identifier: GPL-3.0-or-later
// What a key costs while writing: from a key press sent to the main screen's real text area (spelling on, the Turkish
// dictionary read and the whole text checked) to the end of the text area's next paint, against a bare QPlainTextEdit
// of the same size and font holding the same text. Entries of 10 KiB, 100 KiB and 1 MiB, in paragraphs of a few
// lines and in one paragraph. A letter and a backspace take turns, so the text stays the same size; the cursor stands
// in the middle of the text, in sight. Wall time: the time the user waits for the letter to appear.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryProgram.h"
#include "EntryTextArea.h"
#include "ProgramWindows.h"
#include "RatioReporter.h"
#include "SpellHighlighter.h"
#include "TestServices.h"
#include "TextAreaSpelling.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace {
constexpr double kGoal = 1.2;
// One frame at 60 Hz.
constexpr double kFrameSeconds = 1.0 / 60;
constexpr const char* kFramePair = "typing/10KiB_paragraphs";

struct Size {
    const char* name;
    int bytes;
};
constexpr Size kSizes[] = {{"10KiB", 10 * 1024}, {"100KiB", 100 * 1024}, {"1MiB", 1024 * 1024}};

// Diary prose with a word in every twenty-odd written without its Turkish marks, as people type it, so that the
// spelling has words to mark; in paragraphs of a few lines, or all in one.
QString entryText(int bytes, bool oneParagraph) {
    QString text = BenchData::sampleText(bytes, 2006).replace(QStringLiteral("yağmur"), QStringLiteral("yagmur"));
    return oneParagraph ? text.replace(QLatin1Char('\n'), QLatin1Char(' ')) : text;
}

// Notes the paints of one viewport.
class PaintSeen final : public QObject {
public:
    explicit PaintSeen(QWidget* viewport) { viewport->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
    bool painted = false;
};

// One text area typed into: a letter, then a backspace, each waited for until the area has painted.
class Typist final {
public:
    explicit Typist(QPlainTextEdit* area)
        : area_(area)
        , seen_(area->viewport()) {}

    void pressKey() {
        const bool letter = !std::exchange(typedLetter_, !typedLetter_);
        QKeyEvent press(QEvent::KeyPress, letter ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                        letter ? QStringLiteral("a") : QString());
        seen_.painted = false;
        QApplication::sendEvent(area_, &press);
        const QDeadlineTimer deadline(10000);
        while (!seen_.painted && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!seen_.painted)
            throw std::runtime_error("the text area did not paint after a key");
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, press.text());
        QApplication::sendEvent(area_, &release);
    }

private:
    QPlainTextEdit* area_;
    PaintSeen seen_;
    bool typedLetter_ = false;
};

// The cursor in the middle of the text, in sight; everything the text's arrival started has run.
void putCursorInTheMiddle(QPlainTextEdit* area) {
    QTextCursor middle(area->document());
    middle.setPosition(area->document()->characterCount() / 2);
    area->setTextCursor(middle);
    area->centerCursor();
    QApplication::processEvents();
}

// The main screen of a real program, writing a new entry of `text` with its whole text checked, and beside it a
// bare text area of the same size and font with the same text.
struct Desk {
    Desk(BenchData& data, const QString& text)
        : fakes(data.copyOf(1000, QStringLiteral("typing"))) {
        program.openMain(data.key());
        main = visibleWindow(QStringLiteral("AnaEkran"));
        if (!main)
            throw std::runtime_error("the main screen did not open");
        area = main->findChild<EntryTextArea*>(QStringLiteral("YaziAlani"));
        auto* spelling = main->findChild<TextAreaSpelling*>();
        const QDeadlineTimer deadline(60000);
        while (!spelling->isReady() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!spelling->isReady())
            throw std::runtime_error("the Turkish dictionary was not read (hunspell-tr)");
        area->setFocus();
        area->setEntryText(text);
        while (!spelling->highlighter()->isComplete() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!spelling->highlighter()->isComplete())
            throw std::runtime_error("the spelling did not check the whole text");
        putCursorInTheMiddle(area);

        bare.setFont(area->font());
        bare.resize(area->size());
        bare.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        bare.setPlainText(text);
        bare.show();
        putCursorInTheMiddle(&bare);
    }

    // The screens outlive the program object that opened them.
    ~Desk() { delete main.data(); }

    TestServices fakes;
    DiaryProgram program{fakes.services()};
    QPointer<QWidget> main;
    EntryTextArea* area = nullptr;
    QPlainTextEdit bare;
};

RatioReporter::Operations prepareTyping(BenchData& data, int bytes, bool oneParagraph) {
    auto desk = std::make_shared<Desk>(data, entryText(bytes, oneParagraph));
    auto ours = std::make_shared<Typist>(desk->area);
    auto bare = std::make_shared<Typist>(&desk->bare);
    return {[desk, ours] { ours->pressKey(); }, [desk, bare] { bare->pressKey(); }};
}
} // namespace

void registerTypingBenchmarks(RatioReporter& ratios, BenchData& data) {
    for (const Size& size : kSizes)
        for (const bool oneParagraph : {false, true}) {
            const std::string name =
                std::string("typing/") + size.name + (oneParagraph ? "_one_paragraph" : "_paragraphs");
            ratios.registerAlternating(name, kGoal, benchmark::kMillisecond, [&data, size, oneParagraph] {
                return prepareTyping(data, size.bytes, oneParagraph);
            });
        }
}

void printTypingSummary(const RatioReporter& ratios) {
    const std::string ours = std::string(kFramePair) + "/ours";
    const auto wall = ratios.seconds(ours, Compare::WallTime);
    if (!wall)
        return;
    char line[200];
    std::snprintf(line, sizeof line, "%-20s wall %s from a key to the text area's paint, 10 KiB (goal %.1f ms: %s)\n",
                  "typing_frame", ratios.describe(ours, Compare::WallTime).c_str(), kFrameSeconds * 1000,
                  *wall <= kFrameSeconds ? "met" : "MISSED");
    std::cout << line << std::flush;
}
