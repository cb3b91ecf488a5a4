// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextAreaSpelling.h"

#include "DictionaryLoader.h"
#include "Failure.h"
#include "SpellHighlighter.h"
#include "SpellingStore.h"
#include "SpellingWords.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QThreadPool>
#include <QTimer>

TextAreaSpelling::TextAreaSpelling(QPlainTextEdit* area, DiaryDatabase database, std::function<DiaryKeyPtr()> key,
                                   QStringList dictionaryFolders, DictionaryLoader& dictionaries, QObject* parent)
    : QObject(parent)
    , area_(area)
    , database_(std::move(database))
    , key_(std::move(key))
    , dictionaryFolders_(std::move(dictionaryFolders))
    , dictionaries_(dictionaries)
    , highlighter_(new SpellHighlighter(this)) {
    setObjectName(QStringLiteral("YazimDenetimi"));
    area_->installEventFilter(this);
    area_->viewport()->installEventFilter(this);
    // Made before its session began (the login makes the main screen while the key is derived), it waits for the
    // session to know the kept switch, and reads no dictionary meanwhile that would slow the derivation down.
    if (key_())
        readKept();
}

bool TextAreaSpelling::isKeptOn() {
    const DiaryKeyPtr key = key_();
    if (!key)
        return true;
    try {
        return SpellingStore::isOn(database_, *key);
    } catch (const Failure& failure) {
        // Told once the screen that shows notices has heard of this object: it is being made now.
        QMetaObject::invokeMethod(
            this,
            [this, description = failure.description()] {
                emit notice(QStringLiteral("Yazım denetimi ayarı açılamadı, açık sayılıyor: ") + description);
            },
            Qt::QueuedConnection);
        return true;
    }
}

void TextAreaSpelling::setOn(bool on) {
    try {
        // Without a session there is nothing to keep it in: the switch works for this screen.
        if (const DiaryKeyPtr key = key_())
            SpellingStore::storeOn(database_, *key, on);
    } catch (const Failure& failure) {
        // The switch works for this session all the same.
        emit notice(QStringLiteral("Yazım denetimi ayarı kaydedilemedi: ") + failure.description());
    }
    if (on == on_)
        return;
    on_ = on;
    if (!on_)
        highlighter_->setChecker(nullptr);
    else if (checker_)
        attach();
    else
        loadDictionary();
}

void TextAreaSpelling::readKept() {
    on_ = isKeptOn();
    if (!on_) {
        highlighter_->setChecker(nullptr);
    } else if (checker_) {
        loadPersonalWords();
        attach();
    } else {
        loadDictionary();
    }
}

void TextAreaSpelling::loadDictionary() {
    if (loading_)
        return;
    const std::optional<DictionaryFiles> files = SpellDictionary::find(dictionaryFolders_);
    if (!files) {
        markUnavailable(QStringLiteral("Türkçe sözlük (%1) bulunamadı").arg(SpellDictionary::kTurkish));
        return;
    }
    loading_ = true;
    dictionaries_.request(*files, this, [this](const DictionaryLoader::Result& result) { dictionaryLoaded(result); });
}

void TextAreaSpelling::dictionaryLoaded(const DictionaryLoader::Result& result) {
    loading_ = false;
    if (!result.dictionary) {
        markUnavailable(result.failure);
        return;
    }
    checker_ = std::make_unique<SpellChecker>(result.dictionary);
    loadPersonalWords();
    if (on_)
        attach();
    emit ready();
}

void TextAreaSpelling::loadPersonalWords() {
    const DiaryKeyPtr key = key_();
    if (!key)
        return;
    try {
        checker_->setPersonalWords(SpellingStore::personalWords(database_, *key));
    } catch (const Failure& failure) {
        // A diary that does not open is reported by the screen's own steps; a dictionary that does not open with
        // the key is told here. Either way it is never written over: an addition opens it first.
        if (failure.number() == Vault::kDamagedText)
            emit notice(QStringLiteral("Kişisel sözlük açılamadı: ") + failure.description());
    }
}

void TextAreaSpelling::markUnavailable(const QString& why) {
    // Said by the switch in the main screen's context menu; the status line keeps what the screen says.
    unavailableReason_ = why;
}

void TextAreaSpelling::attach() {
    if (highlighter_->document() != area_->document())
        highlighter_->setDocument(area_->document());
    highlighter_->setChecker(checker_.get());
}

bool TextAreaSpelling::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu && on_ && checker_ && (watched == area_ || watched == area_->viewport())) {
        showMenu(*static_cast<QContextMenuEvent*>(event), watched == area_->viewport());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TextAreaSpelling::showMenu(const QContextMenuEvent& event, bool fromViewport) {
    const bool byMouse = event.reason() == QContextMenuEvent::Mouse && fromViewport;
    const QTextCursor place = byMouse ? area_->cursorForPosition(event.pos()) : area_->textCursor();
    const QPoint where = byMouse ? event.globalPos() : area_->viewport()->mapToGlobal(area_->cursorRect().center());
    QMenu* menu = area_->createStandardContextMenu();
    menu->setObjectName(QStringLiteral("YaziAlaniMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);

    const QTextBlock block = place.block();
    const QString text = block.text();
    const std::optional<SpellingWords::Span> span = SpellingWords::at(text, place.positionInBlock());
    const QString word = span ? text.mid(span->start, span->length) : QString();
    // Only a marked word has a menu of its own; the verdict is the one its mark was drawn by.
    if (span && checker_->verdict(word, nullptr) == SpellChecker::Verdict::Wrong) {
        // The word's place follows edits made while the menu is open; it is replaced only if it is still there.
        QTextCursor target(area_->document());
        target.setPosition(block.position() + int(span->start));
        target.setPosition(block.position() + int(span->end()), QTextCursor::KeepAnchor);
        QAction* first = menu->actions().value(0);
        menuPlaceholder_ = new QAction(QStringLiteral("Öneriler aranıyor..."), menu);
        menuPlaceholder_->setEnabled(false);
        auto* add = new QAction(QStringLiteral("Sözlüğe &ekle"), menu);
        add->setObjectName(QStringLiteral("SozlugeEkleAction"));
        connect(add, &QAction::triggered, this, [this, word] { addToDictionary(word); });
        auto* skip = new QAction(QStringLiteral("&Yok say"), menu);
        skip->setObjectName(QStringLiteral("YokSayAction"));
        connect(skip, &QAction::triggered, this, [this, word] { ignore(word); });
        menu->insertAction(first, menuPlaceholder_);
        menu->insertSeparator(first);
        menu->insertActions(first, {add, skip});
        menu->insertSeparator(first);
        menu_ = menu;
        menuWord_ = word;
        menuReplace_ = [target, word](const QString& replacement) mutable {
            if (target.selectedText() != word)
                return;
            target.beginEditBlock();
            target.insertText(replacement);
            target.endEditBlock();
        };
        const auto found = suggestions_.constFind(word);
        if (found != suggestions_.constEnd())
            fillSuggestions(word, found.value());
        else
            findSuggestions(word);
    }
    menu->popup(where);
}

void TextAreaSpelling::findSuggestions(const QString& word) {
    // The dictionary's search for suggestions takes up to a second or more; the menu opens at once and the
    // suggestions come into it when found. A word asked for again meanwhile waits for the same search.
    if (std::exchange(searching_[word], true))
        return;
    QThreadPool::globalInstance()->start(
        [dictionary = checker_->sharedDictionary(), word, receiver = QPointer<TextAreaSpelling>(this)] {
            const QStringList found = SpellChecker::suggestions(*dictionary, word, kMostSuggestions);
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    application,
                    [receiver, word, found] {
                        if (receiver)
                            receiver->fillSuggestions(word, found);
                    },
                    Qt::QueuedConnection);
        });
}

void TextAreaSpelling::fillSuggestions(const QString& word, const QStringList& suggestions) {
    searching_.remove(word);
    suggestions_.insert(word, suggestions);
    if (!menu_ || menuWord_ != word || !menuPlaceholder_)
        return;
    for (const QString& suggestion : suggestions) {
        auto* choice = new QAction(suggestion, menu_);
        choice->setObjectName(QStringLiteral("OneriAction"));
        connect(choice, &QAction::triggered, this,
                [replace = menuReplace_, suggestion]() mutable { replace(suggestion); });
        menu_->insertAction(menuPlaceholder_, choice);
    }
    if (suggestions.isEmpty()) {
        menuPlaceholder_->setText(QStringLiteral("(Öneri yok)"));
        return;
    }
    menu_->removeAction(menuPlaceholder_);
    menuPlaceholder_ = nullptr;
}

void TextAreaSpelling::addToDictionary(const QString& written) {
    const QString word = SpellChecker::normalized(written);
    checker_->addPersonalWord(word);
    highlighter_->recheck();
    const DiaryKeyPtr key = key_();
    try {
        if (!key)
            throw Failure(Vault::kDamagedText, QStringLiteral("Günlük kilitli."));
        SpellingStore::addPersonalWord(database_, *key, word);
    } catch (const Failure& failure) {
        emit notice(QStringLiteral("\"%1\" sözlüğe eklenemedi (yalnızca bu oturumda doğru sayılıyor): %2")
                        .arg(word, failure.description()));
    }
}

void TextAreaSpelling::ignore(const QString& word) {
    checker_->ignore(word);
    highlighter_->recheck();
}
