#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>

namespace gw::test {

// A tmpfs of 32 KiB (or `size`) mounted for one test, to fill the disk;
// mounting needs root, so the tests using it skip where it cannot be mounted.
class TinyDisk {
public:
    explicit TinyDisk(const QString &size = QStringLiteral("32k"))
    {
        if (!m_dir.isValid())
            return;
        m_mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", m_dir.path()}) == 0;
    }
    ~TinyDisk()
    {
        if (m_mounted)
            QProcess::execute("umount", {m_dir.path()});
    }
    TinyDisk(const TinyDisk &) = delete;
    TinyDisk &operator=(const TinyDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // Fills the disk up to about `leave` free bytes (at most `fill` bytes of filler).
    void fillUpTo(qint64 leave, qint64 fill = 64 * 1024) const
    {
        QFile filler(file("filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(1024, 'x');
        for (qint64 i = 0; i < fill / block.size(); ++i)
            if (filler.write(block) != block.size() || !filler.flush())
                break;
        filler.close();
        filler.resize(std::max<qint64>(0, filler.size() - leave));
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace gw::test
