/*
 * Keeps a list of observations and calls the matching handlers in turn when a notification is
 * posted. The list lives in a shared state object: the center owns it, a running post() holds it,
 * and observation handles refer to it weakly. Removal only marks an entry; marked entries, and
 * those whose context is gone, are erased once no delivery runs, either at the end of the
 * outermost post() or at a removal outside one. The list has no lock, so calls on one center must
 * not overlap across threads.
 */
#include "platform/notificationcenter.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qm {

struct NotificationCenter::Private {
    struct Entry {
        quint64 id = 0;
        QString name;
        const Object *object = nullptr;
        // Tells an entry made without a context from one whose context was destroyed, since
        // `context` is null in both; only the second is dead.
        bool hasContext = false;
        QPointer<QObject> context;
        // Shared, so that a handler that removes its own observation is not destroyed while it runs.
        std::shared_ptr<Handler> handler;
        bool removed = false;

        bool isLive() const { return !removed && (!hasContext || !context.isNull()); }
        bool matches(const QString &postedName, const Object *postedObject) const
        {
            return (name.isEmpty() || name == postedName) && (!object || object == postedObject);
        }
    };

    // Registration order. Entries are only appended or marked removed while a delivery runs, so
    // that the indexes a delivery walks stay valid; marked entries go once no delivery runs.
    std::vector<Entry> entries;
    // Starts at 1, so that the 0 in an empty, removed or moved-from handle matches no entry.
    quint64 nextId = 1;
    // A count, not a flag, because a handler may post again: the inner post() goes from 1 to 2 and
    // back to 1, and must not compact the list the outer one still walks.
    int deliveryDepth = 0;

    quint64 add(QObject *context, const QString &name, const Object *object, Handler handler)
    {
        Entry entry;
        entry.id = nextId++;
        entry.name = name;
        entry.object = object;
        entry.hasContext = context != nullptr;
        entry.context = context;
        entry.handler = std::make_shared<Handler>(std::move(handler));
        entries.push_back(std::move(entry));
        return entries.back().id;
    }

    // The pointer holds only until the list next grows or is compacted, so callers use it at once
    // and don't keep it.
    Entry *find(quint64 id)
    {
        const auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry &e) { return e.id == id; });
        return it == entries.end() ? nullptr : &*it;
    }

    void remove(quint64 id)
    {
        if (Entry *entry = find(id))
            entry->removed = true;
        compactUnlessDelivering();
    }

    void compactUnlessDelivering()
    {
        if (deliveryDepth == 0)
            std::erase_if(entries, [](const Entry &e) { return !e.isLive(); });
    }
};

NotificationCenter::Observation::Observation(Observation &&other) noexcept
    : m_center(std::move(other.m_center))
    , m_id(std::exchange(other.m_id, 0))
{
    other.m_center.reset();
}

NotificationCenter::Observation &NotificationCenter::Observation::operator=(Observation &&other) noexcept
{
    if (this != &other) {
        // Ends the observation this handle held so far; otherwise its entry would stay in the list
        // with no handle left to remove it.
        remove();
        m_center = std::move(other.m_center);
        other.m_center.reset();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

NotificationCenter::Observation::~Observation()
{
    remove();
}

void NotificationCenter::Observation::remove()
{
    if (const auto center = m_center.lock())
        center->remove(m_id);
    m_center.reset();
    m_id = 0;
}

bool NotificationCenter::Observation::isActive() const
{
    const auto center = m_center.lock();
    if (!center)
        return false;
    const Private::Entry *entry = center->find(m_id);
    return entry && entry->isLive();
}

NotificationCenter::NotificationCenter()
    : d(std::make_shared<Private>())
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Observation NotificationCenter::addObserver(const QString &name, const Object *object,
                                                                Handler handler)
{
    return Observation(d, d->add(nullptr, name, object, std::move(handler)));
}

void NotificationCenter::addObserver(QObject *context, const QString &name, const Object *object, Handler handler)
{
    Q_ASSERT(context);
    d->add(context, name, object, std::move(handler));
}

void NotificationCenter::removeObserver(QObject *context, const QString &name, const Object *object)
{
    // Filters are compared exactly here, unlike in a post: given a name, an entry registered for
    // any name (an empty one) stays.
    for (Private::Entry &entry : d->entries) {
        if (entry.hasContext && entry.context == context && (name.isEmpty() || entry.name == name)
            && (!object || entry.object == object))
            entry.removed = true;
    }
    d->compactUnlessDelivering();
}

void NotificationCenter::post(const QString &name, Object *object, const QVariantMap &userInfo)
{
    // Held, so that a handler that destroys this center does not pull the list from under us.
    const std::shared_ptr<Private> self = d;
    const Notification notification{name, object, userInfo};
    const std::size_t count = self->entries.size(); // those added during the delivery are not called
    ++self->deliveryDepth;
    for (std::size_t i = 0; i < count; ++i) {
        const Private::Entry &entry = self->entries[i];
        if (!entry.isLive() || !entry.matches(name, object))
            continue;
        // Copied out before the call: a handler that adds an observation can make the vector
        // reallocate, which would leave `entry` dangling.
        const std::shared_ptr<Handler> handler = entry.handler;
        (*handler)(notification);
    }
    --self->deliveryDepth;
    self->compactUnlessDelivering();
}

} // namespace qm
