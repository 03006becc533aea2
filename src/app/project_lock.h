#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace gw {

class UserPrompt;

// Keeps two programs from writing into one project at once: a lock file in
// the project folder, held while the window has the project open or while
// a command writes into it (commands that only read take none). A lock
// left by a process that no longer runs on this machine is taken over; one
// held on another machine (a project in a shared folder) stays until that
// machine releases it or the user deletes the file.
class ProjectLock {
public:
    // The lock file's name in the project folder: no project file has it,
    // and nothing that copies or lists a project's files may take it.
    static const QString &fileName();

    explicit ProjectLock(const QString &projectDir);
    ProjectLock(const ProjectLock &) = delete;
    ProjectLock &operator=(const ProjectLock &) = delete;
    ~ProjectLock(); // releases the lock

    // Takes the lock without waiting; false when another program holds it
    // or the lock file cannot be made, and refusal() says which.
    bool tryLock();
    bool isLocked() const { return m_file.isLocked(); }
    const QString &projectDir() const { return m_projectDir; }

    // Why tryLock failed, naming the project folder and the holder:
    // "The project /p/Plant is open in gwconfig (process 4711 on pc-7,
    // since 2024-05-02 09:14)."
    const QString &refusal() const { return m_refusal; }

private:
    QString holder() const;

    QString m_projectDir;
    QLockFile m_file;
    QString m_refusal;
};

// The project of the window: its lock when the project may be written, or
// why it is open read-only.
struct ProjectAccess {
    bool opened = false;
    std::unique_ptr<ProjectLock> lock; // held while the project is open for writing
    QString readOnlyReason;            // set when it is open read-only

    bool readOnly() const { return opened && !readOnlyReason.isEmpty(); }
};

// Opens the project in `projectDir` for the window: takes its lock, or,
// when another program holds it (or it cannot be made), asks through
// `prompt` whether to open the project read-only. Not opened when the user
// declines.
ProjectAccess openProjectAccess(const QString &projectDir, UserPrompt &prompt);

// What a step that would write says while the project is open read-only.
QString readOnlyStepMessage(const QString &readOnlyReason);

// Holds the lock for a command that writes into the project; null when it
// cannot be had, with the refusal in `message`.
std::unique_ptr<ProjectLock> lockForCommand(const QString &projectDir, QString &message);

} // namespace gw
