/*
 * Stores one pair and reports its changes, whether they come through the typed setters or by key
 * name. Both setters go through announceChange(), and setValueForKey() goes through the setters,
 * so a change by name posts the same notification. sameEntry() finds a pair in a list by its texts
 * rather than by identity.
 */
#include "dictionary/dictentry.h"

#include "dictionary/dictnotifications.h"
#include "platform/notificationcenter.h"

#include <algorithm>

namespace qm {

namespace {

QVariant toVariant(const Word &text)
{
    return text ? QVariant(*text) : QVariant();
}

Word fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

bool DictEntry::announceChange(const Word &current, const Word &next)
{
    if (next && current && *next == *current)
        return false;
    // Observers run before the setter stores, so they still read the old text from the pair.
    // Setting "a" over "a" never gets here, while none over none does.
    NotificationCenter::defaultCenter().post(dictEntryChangedNotification(), this);
    return true;
}

void DictEntry::setKey(Word key)
{
    if (announceChange(m_key, key))
        m_key = std::move(key);
}

void DictEntry::setValue(Word value)
{
    if (announceChange(m_value, value))
        m_value = std::move(value);
}

QVariant DictEntry::valueForKey(QStringView key) const
{
    if (key == u"key")
        return toVariant(m_key);
    if (key == u"value")
        return toVariant(m_value);
    return {};
}

bool DictEntry::setValueForKey(QStringView key, const QVariant &value)
{
    if (key == u"key")
        setKey(fromVariant(value));
    else if (key == u"value")
        setValue(fromVariant(value));
    else
        return false;
    return true;
}

DictEntryPointer sameEntry(const DictEntry &entry, const DictEntryList &list)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const DictEntryPointer &listed) {
        return wordsEqual(listed->key(), entry.key()) && wordsEqual(listed->value(), entry.value());
    });
    return found == list.cend() ? nullptr : *found;
}

} // namespace qm
