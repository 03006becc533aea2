#pragma once

#include <QList>
#include <QString>
#include <system_error>

#include "app/xml_file.h"

namespace gw {

// Makes sure that `folder` is a folder of its own, creating it (and the
// folders above it) when missing. A link in its place is refused with a
// message naming it and where it points, and so is a file: a project
// received from someone else must not make the tool write wherever a link
// of the project points.
FileResult requireRealFolder(const QString &folder);

// Exchanges two folders of one file system in one step: whatever happens,
// either each name shows what it showed before, or each shows what the
// other one did. Where the file system cannot do it in one step (NFS, SMB,
// exFAT), exchangeFoldersByRenames does it. Gives the system's error, none
// on success.
std::error_code exchangeFolders(const QString &a, const QString &b);

// The same by three renames, through the name `a` + "-exchange": a crash in
// between can leave `b` missing, never a mix of the two. Should the last
// rename fail, `b` already shows what `a` did and the old `b` stays under
// the name in between.
std::error_code exchangeFoldersByRenames(const QString &a, const QString &b);

// Replaces the files `files` in `folder` as one set; the path of each is
// its file name in `folder`. The new set is built in a fresh folder beside
// it, "<folder>.new-XXXXXX", which only its owner may enter until every
// file is written: the new files, and every other entry of `folder` (as a
// hard link, or a copy where the file system has none; a link stays a
// link). That folder is then exchanged with `folder`, and removed with the
// old set. A crash or a failure at any moment leaves either the whole old
// set or the whole new set; the folders that a crash left beside `folder`
// are removed by the next call. A file of the set that is a link in
// `folder` is replaced by a regular file; nothing is written through it.
// The messages name the files by their place in `folder`.
FileResult replaceFileSet(const QString &folder, const QList<FileToSave> &files);

} // namespace gw
