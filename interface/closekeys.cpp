/*
 * Gives a window two keyboard ways to close: an event filter for a plain Escape that reaches the
 * window itself, and a shortcut for Ctrl+W that works wherever the focus is inside it. Both
 * helpers are children of the window and are deleted with it, so the caller has nothing to keep.
 */
#include "interface/closekeys.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace qm {

namespace {

// Key presses nothing inside used come to the window itself, as a dialog's Escape does.
class EscapeCloses : public QObject {
public:
    explicit EscapeCloses(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Escape with a modifier, such as Shift+Escape, is passed on and closes nothing.
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                m_window->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

void closeWithStandardKeys(QWidget *window)
{
    new EscapeCloses(window);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), window, window, &QWidget::close, Qt::WindowShortcut);
}

} // namespace qm
