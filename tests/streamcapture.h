#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

// Collects what the program writes to one of its standard streams. When the
// test fails, the collected text is passed on so the failure stays readable.
class StreamCapture {
public:
    explicit StreamCapture(FILE* stream)
        : m_stream(stream)
        , m_fd(fileno(stream))
    {
        m_file.open();
        std::fflush(m_stream);
        m_saved = ::dup(m_fd);
        ::dup2(m_file.handle(), m_fd);
    }
    ~StreamCapture() { restore(); }

    QStringList lines() const
    {
        std::fflush(m_stream);
        QFile file(m_file.fileName());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(m_stream);
        ::dup2(m_saved, m_fd);
        ::close(m_saved);
        m_saved = -1;
        if (QTest::currentTestFailed())
            std::fprintf(m_stream, "%s\n", qPrintable(lines().join(QLatin1Char('\n'))));
    }

private:
    FILE* m_stream;
    int m_fd;
    int m_saved = -1;
    QTemporaryFile m_file;
};
