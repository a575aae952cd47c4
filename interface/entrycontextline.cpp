/*
 * Builds one line of text about the selected entry and shows it in a label that sits in the
 * translation editor's parent widget. Each selection change runs the same path: the panel gives
 * entry and file, the place is looked up, and the parts are joined into the label's text. Places
 * come from a cache keyed by file path, filled when an entry with an object ID first needs it.
 */
#include "interface/entrycontextline.h"

#include "engine/interfaceplaces.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/entrypanel.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QTextEdit>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// The comment of a strings pair, or the one an interface tool writes in front of its entry.
QString commentOf(const LocEntry &entry)
{
    if (!entry.comment().isEmpty())
        return entry.comment().simplified();
    const QString &text = entry.entry();
    if (!text.startsWith(u"/*"))
        return {};
    const qsizetype end = text.indexOf(u"*/");
    return end < 0 ? QString() : text.mid(2, end - 2).simplified();
}

bool isInterfaceFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"xib" || suffix == u"storyboard" || suffix == u"nib";
}

} // namespace

EntryContextLine::EntryContextLine(QTextEdit *entryField, EntryPanel &panel, QObject *parent)
    : QObject(parent)
    , m_label(new QLabel(entryField->parentWidget()))
    , m_panel(panel)
{
    QLabel *label = m_label;
    label->setObjectName(u"contextLine"_s);
    label->setWordWrap(true);
    // Comments come from the project's files, so markup in them must appear literally instead of
    // being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFocusPolicy(Qt::NoFocus);
    label->setForegroundRole(QPalette::PlaceholderText);
    if (auto *form = qobject_cast<QFormLayout *>(entryField->parentWidget()->layout()))
        form->setWidget(form->rowCount(), QFormLayout::FieldRole, label);
    connect(&panel.model().selection(), &EntrySelection::selectedEntriesChanged, this, &EntryContextLine::showSelectedEntry);
    // The signal reports later changes only, so a selection that already exists is shown here.
    showSelectedEntry();
}

QString EntryContextLine::contextOf(const LocEntry &entry, const LocFile &file, const QString &place)
{
    QStringList parts;
    const QString comment = commentOf(entry);
    if (!comment.isEmpty())
        parts.append(comment);
    parts.append(entry.lookUpKey());
    parts.append(file.fileName());
    if (!place.isEmpty())
        parts.append(place);
    return parts.join(u"  ·  "_s);
}

void EntryContextLine::showSelectedEntry()
{
    // The label belongs to the editor's parent widget and may be destroyed before this object.
    if (!m_label)
        return;
    const LocEntry *entry = m_panel.selectedEntry();
    const LocFile *file = m_panel.model().file();
    m_label->setText(entry && file ? contextOf(*entry, *file, placeOf(*entry, *file)) : QString());
}

QString EntryContextLine::placeOf(const LocEntry &entry, const LocFile &file)
{
    const Word objectID = entry.objectID();
    if (!objectID || !isInterfaceFile(file.path()))
        return {};
    auto found = m_places.find(file.path());
    if (found == m_places.end()) {
        // A nib folder keeps its document form inside.
        QString path = file.path();
        if (QFileInfo(path).isDir())
            path += u"/designable.nib"_s;
        const Result<QByteArray> bytes = readFile(path);
        // Stored under the file's own path, not the one inside the folder, so the next lookup
        // finds it. A failed read stores an empty table and is not tried again.
        found = m_places.insert(file.path(), bytes.ok() ? interfaceObjectPlaces(*bytes) : QHash<QString, QString>());
    }
    return found->value(*objectID);
}

} // namespace qm
