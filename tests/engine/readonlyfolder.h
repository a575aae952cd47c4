#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

// Makes a folder unwritable for this process while it lives: by its mode bits, or, for root, whom
// they do not stop, by the immutable attribute. isReadOnly() tells whether either worked.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &path)
        : m_path(path)
        , m_permissions(QFile::permissions(path))
    {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        if (!isReadOnly())
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, m_permissions);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isReadOnly() const { return !QFileInfo(m_path).isWritable(); }

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
    bool m_immutable = false;
};
