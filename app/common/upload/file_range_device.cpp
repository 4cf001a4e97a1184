/*
 * Serves a window of a file as a seekable device, shifting device positions by m_offset to get
 * file positions.
 */
#include "common/upload/file_range_device.h"

FileRangeDevice::FileRangeDevice(const QString &path, qint64 offset, qint64 length, QObject *parent)
    : QIODevice(parent), m_file(path), m_offset(offset), m_length(length)
{
}

bool FileRangeDevice::open(OpenMode mode)
{
    if ((mode & WriteOnly) || m_offset < 0 || m_length < 0)
        return false;
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    if (m_file.size() < m_offset + m_length || !m_file.seek(m_offset)) {
        m_file.close();
        return false;
    }
    // Unbuffered stops QIODevice reading ahead, which keeps m_file's position in step with pos().
    return QIODevice::open(ReadOnly | Unbuffered);
}

void FileRangeDevice::close()
{
    m_file.close();
    QIODevice::close();
}

bool FileRangeDevice::seek(qint64 pos)
{
    if (pos < 0 || pos > m_length || !m_file.seek(m_offset + pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 FileRangeDevice::readData(char *data, qint64 maxSize)
{
    // The file may continue past the window: at position 40 of 50, a request for 64 bytes gets at
    // most 10.
    const qint64 left = m_length - pos();
    if (left <= 0)
        return -1;
    return m_file.read(data, qMin(left, maxSize));
}
