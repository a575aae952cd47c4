#pragma once

#include <QStringView>
#include <QVariant>

namespace qm {

// The root of the program's model classes. It costs one pointer and gives two things every model
// object needs: a dynamic type that notifications can carry, and named properties ("entry",
// "check", "localizedWord", ...) that views and tables read and set by name.
class Object {
public:
    virtual ~Object() = default;

    // Named properties; an unknown key reads as an invalid QVariant and cannot be set.
    virtual QVariant valueForKey(QStringView key) const
    {
        Q_UNUSED(key);
        return {};
    }
    virtual bool setValueForKey(QStringView key, const QVariant &value)
    {
        Q_UNUSED(key);
        Q_UNUSED(value);
        return false;
    }

protected:
    Object() = default;
    Object(const Object &) = default;
    Object &operator=(const Object &) = default;
};

} // namespace qm
