#pragma once

#include <QSyntaxHighlighter>

#include <memory>

namespace qm {

class SpellChecker;

// Continuous spell checking of a text document: words the checker does not know are underlined as
// misspelled while checking is on. Without a checker (no dictionary for the language) nothing is.
class SpellCheckHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit SpellCheckHighlighter(QTextDocument *document);
    ~SpellCheckHighlighter() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool hasChecker() const { return m_checker != nullptr; }
    void setChecker(std::shared_ptr<SpellChecker> checker);

protected:
    void highlightBlock(const QString &text) override;

private:
    std::shared_ptr<SpellChecker> m_checker;
    bool m_enabled = false;
};

} // namespace qm
