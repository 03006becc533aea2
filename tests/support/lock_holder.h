#pragma once

#include <QProcess>
#include <QString>

namespace gw::test {

// Another program holding a project's lock (project_lock_holder) for as
// long as this object lives, unless released or killed first.
class LockHolder {
public:
    explicit LockHolder(const QString &projectDir)
    {
        m_process.start(QStringLiteral(GW_PROJECT_LOCK_HOLDER), {projectDir});
        if (m_process.waitForStarted(-1))
            m_pid = m_process.processId();
        // No time limit: the holder either says it holds the lock or ends.
        while (m_process.canReadLine() || m_process.waitForReadyRead(-1))
            if (m_process.canReadLine()) {
                m_locked = m_process.readLine() == "locked\n";
                break;
            }
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool locked() const { return m_locked; }
    qint64 processId() const { return m_pid; }

    // Lets the holder release its lock and end.
    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("\n");
        m_process.closeWriteChannel();
        m_process.waitForFinished(-1);
    }
    // Ends the holder without letting it release: its lock file stays.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(-1);
    }

private:
    QProcess m_process;
    bool m_locked = false;
    qint64 m_pid = 0;
};

} // namespace gw::test
