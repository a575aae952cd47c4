#pragma once

#include "engine/word.h"
#include "platform/object.h"

#include <QList>
#include <QString>

#include <memory>

namespace qm {

// One pair of a translation dictionary: a base-language text and its translation, each a text or
// none. Entries are compared by identity; lists share them (an undo snapshot holds the same objects).
class DictEntry : public Object {
public:
    DictEntry() = default;
    // A pair made from a file or a map: no notification.
    DictEntry(Word key, Word value)
        : m_key(std::move(key))
        , m_value(std::move(value))
    {
    }

    const Word &key() const { return m_key; }
    const Word &value() const { return m_value; }

    // A change posts "QmDictEntryChanged" first, then stores; an equal text changes nothing, none
    // always counts as a change.
    void setKey(Word key);
    void setValue(Word value);

    QVariant valueForKey(QStringView key) const override;
    bool setValueForKey(QStringView key, const QVariant &value) override;

private:
    bool announceChange(const Word &current, const Word &next);

    Word m_key;
    Word m_value;
};

using DictEntryPointer = std::shared_ptr<DictEntry>;
using DictEntryList = QList<DictEntryPointer>;

// `sameEntry:inArray:`: the first entry of `list` equal to `entry` in key and in value (exact texts;
// none is equal to nothing), or none.
DictEntryPointer sameEntry(const DictEntry &entry, const DictEntryList &list);

} // namespace qm
