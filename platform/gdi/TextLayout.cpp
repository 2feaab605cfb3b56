#include "platform/gdi/TextLayout.h"

#include <algorithm>

namespace platform::gdi {
namespace {

// A run of text with one "underlined" flag per character.
struct Marked {
    QString text;
    std::vector<bool> underline;

    void Append(QChar c, bool marked)
    {
        text.append(c);
        underline.push_back(marked);
    }
    Marked Mid(qsizetype from, qsizetype to) const
    {
        Marked out;
        out.text = text.mid(from, to - from);
        out.underline.assign(underline.begin() + from, underline.begin() + to);
        return out;
    }
};

// "&x" marks x for underlining and "&&" stands for "&"; a lone "&" at the end
// is dropped. Without prefix processing the text stays as it is.
Marked StripPrefixes(const QString& text, bool processPrefixes)
{
    Marked out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (processPrefixes && c == '&') {
            if (i + 1 >= text.size())
                break;
            QChar next = text[++i];
            out.Append(next, next != '&');
            continue;
        }
        out.Append(c, false);
    }
    return out;
}

// Paragraphs end at CR LF, CR or LF; with DT_SINGLELINE those are dropped.
std::vector<Marked> SplitParagraphs(const Marked& text, bool singleLine)
{
    std::vector<Marked> paragraphs(1);
    for (qsizetype i = 0; i < text.text.size(); ++i) {
        QChar c = text.text[i];
        if (c == '\r' || c == '\n') {
            if (singleLine)
                continue;
            if (c == '\r' && i + 1 < text.text.size() && text.text[i + 1] == '\n')
                ++i;
            paragraphs.emplace_back();
            continue;
        }
        paragraphs.back().Append(c, text.underline[static_cast<std::size_t>(i)]);
    }
    return paragraphs;
}

bool IsSpace(QChar c) { return c == ' ' || c == '\t'; }

LaidLine MakeLine(const Marked& part, const TextMeasure& measure)
{
    LaidLine line;
    line.text = part.text;
    if (!measure.ExpandsTabs())
        line.text.replace('\t', ' ');
    for (std::size_t k = 0; k < part.underline.size(); ++k)
        if (part.underline[k])
            line.underlined.push_back(static_cast<int>(k));
    line.width = measure.Advance(line.text);
    return line;
}

// Greedy wrapping at spaces: a line takes words while they fit; the spaces
// where a line breaks are dropped. A word wider than the line stands alone.
void Wrap(const Marked& paragraph, int maxWidth, const TextMeasure& measure, std::vector<LaidLine>& lines)
{
    const QString& s = paragraph.text;
    qsizetype lineStart = 0, lineEnd = 0; // the accepted part of the current line
    bool hasWord = false;
    qsizetype i = 0;
    while (i < s.size()) {
        qsizetype wordStart = i;
        while (wordStart < s.size() && IsSpace(s[wordStart]))
            ++wordStart;
        if (wordStart == s.size())
            break;
        qsizetype wordEnd = wordStart;
        while (wordEnd < s.size() && !IsSpace(s[wordEnd]))
            ++wordEnd;
        QString candidate = s.mid(lineStart, wordEnd - lineStart);
        if (!measure.ExpandsTabs())
            candidate.replace('\t', ' ');
        if (!hasWord || measure.Advance(candidate) <= maxWidth) {
            lineEnd = wordEnd;
            hasWord = true;
        } else {
            lines.push_back(MakeLine(paragraph.Mid(lineStart, lineEnd), measure));
            lineStart = wordStart;
            lineEnd = wordEnd;
        }
        i = wordEnd;
    }
    // The last line keeps its trailing spaces, as an unwrapped line does.
    lines.push_back(MakeLine(paragraph.Mid(lineStart, s.size()), measure));
}

} // namespace

TextMeasure::TextMeasure(const QFontMetrics& metrics, bool expandTabs, int tabStop)
    : m_metrics(metrics), m_expandTabs(expandTabs), m_tabStop(std::max(1, tabStop))
{
}

int TextMeasure::Advance(const QString& text) const
{
    if (!m_expandTabs)
        return m_metrics.horizontalAdvance(text);
    long long x = 0;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\t')
            continue;
        x += m_metrics.horizontalAdvance(text.mid(runStart, i - runStart));
        if (i < text.size())
            x = (x / m_tabStop + 1) * m_tabStop;
        runStart = i + 1;
    }
    return static_cast<int>(std::min<long long>(x, 1 << 30));
}

std::vector<LaidLine> LayoutText(const QString& text, UINT format, int maxWidth, const TextMeasure& measure)
{
    const bool singleLine = format & DT_SINGLELINE;
    Marked marked = StripPrefixes(text, !(format & DT_NOPREFIX));
    std::vector<LaidLine> lines;
    for (const Marked& paragraph : SplitParagraphs(marked, singleLine)) {
        if (!singleLine && (format & DT_WORDBREAK))
            Wrap(paragraph, maxWidth, measure, lines);
        else
            lines.push_back(MakeLine(paragraph, measure));
    }
    return lines;
}

} // namespace platform::gdi
