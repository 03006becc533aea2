/*
 * Gives a test a folder of its own, with helpers that take paths relative to it and create, read
 * or copy files there. The folder and its content are deleted with the object, so it must outlive
 * whatever uses its paths.
 */
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include "support/qt_printers.h"

namespace gw::test {

// A fresh temporary home folder for one test.
class TempHome {
public:
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }

    void write(const QString &relative, const QByteArray &bytes) const
    {
        const QString p = file(relative);
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    // A missing file and an empty one both give an empty array.
    QByteArray read(const QString &relative) const
    {
        QFile f(file(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

#ifdef GW_EXAMPLES
    // Copies the example project of the repository (without its bin folder)
    // into `relative`.
    void copyExampleProject(const QString &relative) const
    {
        const QDir source(QStringLiteral(GW_EXAMPLES "/boiler_house"));
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = source.relativeFilePath(it.next());
            QFile f(it.filePath());
            // The name is relative to the project, so just the top-level bin folder is left out.
            if (!name.startsWith(QStringLiteral("bin/")) && f.open(QIODevice::ReadOnly))
                write(relative + u'/' + name, f.readAll());
        }
    }
#endif

private:
    QTemporaryDir m_dir;
};

} // namespace gw::test
