#include "html_text.h"

#include <QTextDocumentFragment>
#include <algorithm>
#include <array>

namespace kiosk {

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Elements that start a line of their own when the document is drawn.
bool breaksLine(const QString& name) {
    static const std::array<QLatin1String, 24> names{
        QLatin1String("address"), QLatin1String("article"), QLatin1String("blockquote"), QLatin1String("br"),
        QLatin1String("dd"),      QLatin1String("div"),     QLatin1String("dl"),         QLatin1String("dt"),
        QLatin1String("footer"),  QLatin1String("h1"),      QLatin1String("h2"),         QLatin1String("h3"),
        QLatin1String("h4"),      QLatin1String("h5"),      QLatin1String("h6"),         QLatin1String("header"),
        QLatin1String("hr"),      QLatin1String("li"),      QLatin1String("ol"),         QLatin1String("p"),
        QLatin1String("pre"),     QLatin1String("section"), QLatin1String("tr"),         QLatin1String("ul")};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Numeric references as HTML resolves them: the C1 range as Windows-1252, invalid code points as
// the replacement character.
QString codePointText(uint codePoint) {
    static constexpr std::array<char16_t, 32> windows1252 = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    if (codePoint >= 0x80 && codePoint <= 0x9F)
        codePoint = windows1252[codePoint - 0x80];
    if (codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = 0xFFFD;
    const char32_t value = codePoint;
    return QString::fromUcs4(&value, 1);
}

// Resolves the character reference starting at html[pos] ('&'); advances pos past it. Text that is
// no reference stays as it is.
QString characterReference(const QString& html, qsizetype& pos) {
    // A reference is at most 40 characters long: looking for its ';' any further would make a run
    // of '&' without one cost the square of its length.
    constexpr qsizetype maxLength = 40;
    const qsizetype start = pos;
    const qsizetype window = std::min(maxLength, html.size() - start - 1);
    const qsizetype found = QStringView(html).sliced(start + 1, window).indexOf(u';');
    if (found < 0) {
        ++pos;
        return QStringLiteral("&");
    }
    const qsizetype end = start + 1 + found;
    const QString body = html.mid(start + 1, end - start - 1);
    if (body.startsWith(u'#')) {
        bool ok = false;
        const bool hex = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X');
        const uint codePoint = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
        if (ok) {
            pos = end + 1;
            return codePointText(codePoint);
        }
    } else if (!body.isEmpty() && std::all_of(body.begin(), body.end(), [](QChar c) { return c.isLetterOrNumber(); })) {
        // Qt's HTML reader knows the named references; an unknown name comes back unchanged.
        const QString resolved = QTextDocumentFragment::fromHtml(QLatin1Char('&') + body + QLatin1Char(';')).toPlainText();
        if (resolved != QLatin1Char('&') + body + QLatin1Char(';')) {
            pos = end + 1;
            return resolved;
        }
    }
    ++pos;
    return QStringLiteral("&");
}

// Skips a tag starting at html[pos] ('<' followed by a name or '/'); returns its lower-cased name
// and whether it is an end tag. Quoted attribute values may contain '>'.
QString skipTag(const QString& html, qsizetype& pos, bool& isEndTag) {
    ++pos;
    isEndTag = pos < html.size() && html.at(pos) == u'/';
    if (isEndTag)
        ++pos;
    const qsizetype nameStart = pos;
    while (pos < html.size() && !html.at(pos).isSpace() && html.at(pos) != u'>' && html.at(pos) != u'/')
        ++pos;
    const QString name = html.mid(nameStart, pos - nameStart).toLower();
    QChar quote;
    while (pos < html.size()) {
        const QChar c = html.at(pos++);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            break;
        }
    }
    return name;
}

} // namespace

QString convertHtmlToPlainString(const QString& source) {
    QString html = source;
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');

    QString text;
    bool inHead = false;
    // Text content alone runs the words of adjacent paragraphs or list items together
    // ("rightsUpdates"): where a line would break, the texts on both sides get one space between them.
    bool separate = false;
    const auto append = [&text, &separate](QStringView part) {
        if (part.isEmpty())
            return;
        if (separate && !text.isEmpty() && !text.back().isSpace() && !part.front().isSpace())
            text += u' ';
        separate = false;
        text += part;
    };
    qsizetype pos = 0;
    while (pos < html.size()) {
        const QChar c = html.at(pos);
        if (c == u'<' && html.mid(pos, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), pos + 4);
            pos = end < 0 ? html.size() : end + 3;
        } else if (c == u'<' && pos + 1 < html.size() && (html.at(pos + 1) == u'!' || html.at(pos + 1) == u'?')) {
            const qsizetype end = html.indexOf(u'>', pos);
            pos = end < 0 ? html.size() : end + 1;
        } else if (c == u'<' && pos + 1 < html.size()
                   && (isAsciiLetter(html.at(pos + 1)) || (html.at(pos + 1) == u'/' && pos + 2 < html.size()
                                                           && isAsciiLetter(html.at(pos + 2))))) {
            bool isEndTag = false;
            const QString name = skipTag(html, pos, isEndTag);
            if (name == QLatin1String("head"))
                inHead = !isEndTag;
            else if (name == QLatin1String("body"))
                inHead = false;
            separate = separate || breaksLine(name);
            // Script and style content is raw text up to the end tag, markup or not; a title is
            // the document's title, never body text.
            if (!isEndTag && (name == QLatin1String("script") || name == QLatin1String("style")
                              || name == QLatin1String("title"))) {
                const qsizetype end = html.indexOf(QLatin1String("</") + name, pos, Qt::CaseInsensitive);
                const qsizetype contentEnd = end < 0 ? html.size() : end;
                if (!inHead && name != QLatin1String("title"))
                    append(html.mid(pos, contentEnd - pos));
                pos = contentEnd;
            }
        } else if (c == u'&') {
            const QString resolved = characterReference(html, pos);
            if (!inHead)
                append(resolved);
        } else {
            if (!inHead)
                append(QStringView(&c, 1));
            ++pos;
        }
    }
    return text;
}

} // namespace kiosk
