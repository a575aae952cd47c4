/*
 * Splits each text block into words at Unicode word boundaries and underlines those the checker
 * rejects. Qt calls highlightBlock for blocks whose text changed; the setters rehighlight the
 * whole document, because a new state or checker affects every block.
 */
#include "interface/spellcheckhighlighter.h"

#include "interface/spellchecker.h"

#include <QTextBoundaryFinder>
#include <QTextCharFormat>

namespace qm {

SpellCheckHighlighter::SpellCheckHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
}

SpellCheckHighlighter::~SpellCheckHighlighter() = default;

void SpellCheckHighlighter::setEnabled(bool enabled)
{
    // Returning here spares a pass over the whole document when nothing changes.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    rehighlight();
}

void SpellCheckHighlighter::setChecker(std::shared_ptr<SpellChecker> checker)
{
    m_checker = std::move(checker);
    rehighlight();
}

void SpellCheckHighlighter::highlightBlock(const QString &text)
{
    // Qt clears a block's formats before this call, so returning without setting any removes old
    // underlines.
    if (!m_enabled || !m_checker)
        return;
    QTextCharFormat misspelled;
    misspelled.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspelled.setUnderlineColor(Qt::red);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    qsizetype start = -1;
    while (words.position() < text.size()) {
        // A word's start is looked for before the step and its end after it, as one boundary can
        // be both. In "Hi all" the words found are 0 to 2 and 3 to 6.
        if (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            start = words.position();
        if (words.toNextBoundary() < 0)
            break;
        if (start >= 0 && (words.boundaryReasons() & QTextBoundaryFinder::EndOfItem)) {
            const QString word = text.mid(start, words.position() - start);
            // Numbers and placeholders such as %@ are no words to check.
            if (word.front().isLetter() && !m_checker->isCorrect(word))
                setFormat(int(start), int(word.size()), misspelled);
            start = -1;
        }
    }
}

} // namespace qm
