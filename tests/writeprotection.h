#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

// A directory or file nobody may write to. Root writes anywhere that
// permissions forbid, so for root it is made immutable instead; a file
// already open then refuses writes too, as on a full disk.
class WriteProtection {
public:
    explicit WriteProtection(QString directory)
        : m_directory(std::move(directory))
    {
        QFile::setPermissions(m_directory, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
#ifdef Q_OS_LINUX
        if (canWrite())
            m_immutable = setImmutable(true);
#endif
    }
    ~WriteProtection()
    {
#ifdef Q_OS_LINUX
        if (m_immutable)
            setImmutable(false);
#endif
        const bool directory = QFileInfo(m_directory).isDir();
        QFile::setPermissions(
            m_directory, QFile::ReadOwner | QFile::WriteOwner | (directory ? QFile::ExeOwner : QFile::Permissions()));
    }
    bool canWrite() const
    {
        if (!QFileInfo(m_directory).isDir())
            return QFile(m_directory).open(QIODevice::Append);
        QFile probe(m_directory + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }

private:
#ifdef Q_OS_LINUX
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_directory).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
#endif
    QString m_directory;
    bool m_immutable = false;
};
