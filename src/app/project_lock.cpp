/*
 * Guards a project folder with a lock file and words the messages shown when the lock cannot be
 * had. Both entry points, openProjectAccess() for the window and lockForCommand() for commands,
 * make a ProjectLock and try it once. On success they hand the lock object to the caller, whose
 * ownership keeps the project locked. On failure the window may go on read-only after a question,
 * while a command gets null and a message.
 */
#include "app/project_lock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "app/user_prompt.h"

namespace gw {

namespace {

QString lockPath(const QString &projectDir) { return projectDir + u'/' + ProjectLock::fileName(); }

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

const QString &ProjectLock::fileName()
{
    static const QString name = QStringLiteral(".gwconfig.lock");
    return name;
}

ProjectLock::ProjectLock(const QString &projectDir) : m_projectDir(projectDir), m_file(lockPath(projectDir))
{
    // A project stays open in the window for hours: a lock is stale only
    // when its process has ended, never by its age.
    m_file.setStaleLockTime(0);
}

ProjectLock::~ProjectLock() = default;

bool ProjectLock::tryLock()
{
    // Drops the reason of an earlier attempt, so that refusal() is empty after a success.
    m_refusal.clear();
    // A timeout of 0 makes one attempt and returns, so the caller is not blocked while another
    // program holds the project.
    if (m_file.tryLock(0))
        return true;
    switch (m_file.error()) {
    // Only this case means that somebody holds the lock, so only here is holder() asked; the
    // others concern making the file.
    case QLockFile::LockFailedError:
        m_refusal = QStringLiteral("The project %1 is open in %2.").arg(shown(m_projectDir), holder());
        break;
    case QLockFile::PermissionError:
        m_refusal = QStringLiteral("The project folder %1 cannot be written: its lock file %2 cannot be made there.")
                        .arg(shown(m_projectDir), fileName());
        break;
    default:
        m_refusal = QStringLiteral("The lock file %1 cannot be made in the project folder %2.")
                        .arg(fileName(), shown(m_projectDir));
        break;
    }
    return false;
}

QString ProjectLock::holder() const
{
    qint64 pid = 0;
    QString host;
    QString program;
    // The lock file may disappear between the failed attempt and this read, if the holder releases
    // it just then; the text then does without the details.
    if (!m_file.getLockInfo(&pid, &host, &program))
        return QStringLiteral("another program (its lock file %1 cannot be read)").arg(shown(lockPath(m_projectDir)));
    // The lock information carries no time, so the file's modification time stands for the start
    // of the lock.
    const QDateTime since = QFileInfo(lockPath(m_projectDir)).lastModified();
    // All values go into one arg() call, so a percent sign in a program or host name is not taken
    // for a place marker.
    return QStringLiteral("%1 (process %2 on %3, since %4)")
        .arg(program.isEmpty() ? QStringLiteral("a program") : program, QString::number(pid),
             host.isEmpty() ? QStringLiteral("this computer") : host, since.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

ProjectAccess openProjectAccess(const QString &projectDir, UserPrompt &prompt)
{
    ProjectAccess access;
    auto lock = std::make_unique<ProjectLock>(projectDir);
    if (lock->tryLock()) {
        access.opened = true;
        access.lock = std::move(lock);
        return access;
    }
    // After a "no" the access goes back as constructed: not opened, without lock or reason.
    if (!prompt.question(lock->refusal()
                         + QStringLiteral("\n\nTwo programs that save one project overwrite each other's changes. "
                                          "Open the project read-only, to look at it without changing it?")))
        return access;
    access.opened = true;
    // The reason is what makes readOnly() true; `access.lock` stays null, and the local lock
    // object ends here without having held anything.
    access.readOnlyReason = lock->refusal();
    return access;
}

QString readOnlyStepMessage(const QString &readOnlyReason)
{
    return QStringLiteral("This step writes into the project, which is open read-only here. %1 To change the "
                          "project, close it there and open it here again.")
        .arg(readOnlyReason);
}

// The caller must keep the returned pointer until its last write, since destroying it releases the
// lock. `message` is changed only when null is returned.
std::unique_ptr<ProjectLock> lockForCommand(const QString &projectDir, QString &message)
{
    auto lock = std::make_unique<ProjectLock>(projectDir);
    if (lock->tryLock())
        return lock;
    message = lock->refusal()
              + QStringLiteral(" A command that writes into the project runs only while no other program has it open.");
    return nullptr;
}

} // namespace gw
