// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlText.h"

#include "ExportFormat.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <QSet>

#include <limits>
#include <memory>
#include <mutex>

namespace {
// Elements whose content is no text of the page.
const QSet<QString> kHidden = {QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("title"),
                               QStringLiteral("template"), QStringLiteral("noscript")};
// Elements that stand on lines of their own.
const QSet<QString> kBlocks = {
    QStringLiteral("p"),          QStringLiteral("div"),     QStringLiteral("li"),         QStringLiteral("ul"),
    QStringLiteral("ol"),         QStringLiteral("h1"),      QStringLiteral("h2"),         QStringLiteral("h3"),
    QStringLiteral("h4"),         QStringLiteral("h5"),      QStringLiteral("h6"),         QStringLiteral("tr"),
    QStringLiteral("table"),      QStringLiteral("pre"),     QStringLiteral("blockquote"), QStringLiteral("hr"),
    QStringLiteral("section"),    QStringLiteral("article"), QStringLiteral("header"),     QStringLiteral("footer"),
    QStringLiteral("dl"),         QStringLiteral("dt"),      QStringLiteral("dd"),         QStringLiteral("figure"),
    QStringLiteral("figcaption"), QStringLiteral("address"), QStringLiteral("body"),       QStringLiteral("html")};

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
struct ContextFree {
    void operator()(htmlParserCtxt* context) const { htmlFreeParserCtxt(context); }
};

// The worst error the parser reported on this thread while it was set up.
class ErrorWatch final {
public:
    ErrorWatch() { xmlSetStructuredErrorFunc(this, &ErrorWatch::heard); }
    ~ErrorWatch() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;
    bool fatal() const { return fatal_; }

private:
    static void heard(void* watch, xmlErrorPtr error) {
        if (error && error->level == XML_ERR_FATAL)
            static_cast<ErrorWatch*>(watch)->fatal_ = true;
    }
    bool fatal_ = false;
};

QString nameOf(const xmlNode* node) {
    return QString::fromUtf8(reinterpret_cast<const char*>(node->name)).toLower();
}

class PlainWriter final {
public:
    explicit PlainWriter(qint64& images)
        : images_(images) {}

    // Writes what an element starts with; false when its content is not written.
    bool enter(const xmlNode* node) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            addText(QString::fromUtf8(reinterpret_cast<const char*>(node->content)));
            return false;
        }
        if (node->type != XML_ELEMENT_NODE)
            return false;
        const QString name = nameOf(node);
        if (kHidden.contains(name))
            return false;
        if (name == u"br")
            text_ += u'\n';
        else if (name == u"img")
            ++images_;
        else if (name == u"pre")
            ++preformatted_;
        if (kBlocks.contains(name))
            breakLine();
        if (name == u"li")
            text_ += QStringLiteral("- ");
        else if (name == u"td" || name == u"th")
            separateCell();
        return true;
    }

    void leave(const xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE)
            return;
        const QString name = nameOf(node);
        if (name == u"pre")
            --preformatted_;
        if (kBlocks.contains(name))
            breakLine();
    }

    QString finished() {
        while (!text_.isEmpty() && text_.back().isSpace())
            text_.chop(1);
        return text_;
    }

private:
    void breakLine() {
        if (!text_.isEmpty() && !text_.endsWith(u'\n'))
            text_ += u'\n';
    }

    void separateCell() {
        if (!text_.isEmpty() && !text_.endsWith(u'\n') && !text_.endsWith(u' '))
            text_ += u' ';
    }

    void addText(QString text) {
        text.replace(QChar::Nbsp, u' ');
        if (preformatted_ > 0) {
            text_ += text;
            return;
        }
        // Blanks and line breaks in HTML are one blank, and none at the start of a line.
        for (const QChar c : std::as_const(text)) {
            if (!c.isSpace())
                text_ += c;
            else if (!text_.isEmpty() && !text_.back().isSpace())
                text_ += u' ';
        }
    }

    qint64& images_;
    int preformatted_ = 0;
    QString text_;
};

bool isDocument(const xmlNode* node) {
    return node->type == XML_HTML_DOCUMENT_NODE || node->type == XML_DOCUMENT_NODE;
}

// Walks the tree without recursion, as a hostile page may nest elements a hundred thousand deep.
QString walk(const xmlDoc* document, qint64& images) {
    PlainWriter writer(images);
    const xmlNode* node = document->children;
    while (node) {
        if (writer.enter(node) && node->children) {
            node = node->children;
            continue;
        }
        writer.leave(node);
        while (node && !node->next) {
            node = node->parent;
            if (!node || isDocument(node))
                return writer.finished();
            writer.leave(node);
        }
        if (node)
            node = node->next;
    }
    return writer.finished();
}
} // namespace

QString HtmlText::plainText(const QString& html, const QString& place, qint64& images) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    if (html.trimmed().isEmpty())
        return {};
    const QByteArray bytes = html.toUtf8();
    if (bytes.size() > std::numeric_limits<int>::max())
        throw RefusedFile(0, QStringLiteral("%1: HTML metni çok büyük.").arg(place));
    const std::unique_ptr<htmlParserCtxt, ContextFree> context(htmlNewParserCtxt());
    if (!context)
        throw RefusedFile(0, QStringLiteral("%1: HTML metni için bellek ayrılamadı.").arg(place));
    // No network, no messages on the terminal; nesting and text as large as the source holds, since the walk needs
    // no stack and the size of the source is bounded where it is read. The parser adds the <html> and <body> a
    // fragment leaves out, so that what follows a <title> or <link> stays text of the page.
    constexpr int kOptions =
        HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | XML_PARSE_HUGE | HTML_PARSE_NODEFDTD;
    ErrorWatch errors;
    const std::unique_ptr<xmlDoc, DocumentFree> document(
        htmlCtxtReadMemory(context.get(), bytes.constData(), int(bytes.size()), nullptr, "UTF-8", kOptions));
    if (!document || errors.fatal())
        throw RefusedFile(0, QStringLiteral("%1: HTML metni okunamadı.").arg(place));
    return walk(document.get(), images);
}
