#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QTextEdit;

namespace qm {

class EntryPanel;
class LocEntry;
class LocFile;

// The line under the translation editor that tells the translator where the selected entry comes
// from: the comment in front of its pair, its key, its file and, for an entry of an interface file,
// where its object sits (a menu's path, or the window and the control). Each interface file is read
// for its places the first time one of its entries is shown. The line goes under the editor in its
// form.
class EntryContextLine : public QObject {
    Q_OBJECT
public:
    EntryContextLine(QTextEdit *entryField, EntryPanel &panel, QObject *parent = nullptr);

    QLabel *label() const { return m_label; }

    // The line for an entry of a file, its place given (empty for none).
    static QString contextOf(const LocEntry &entry, const LocFile &file, const QString &place);

private:
    void showSelectedEntry();
    QString placeOf(const LocEntry &entry, const LocFile &file);

    QPointer<QLabel> m_label;
    EntryPanel &m_panel;
    QHash<QString, QHash<QString, QString>> m_places; // by the interface file's path
};

} // namespace qm
