#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/grid_ops.h"
#include "app/xml_file.h"

namespace gw {

// The certificates the TLS server of the IEC 61850 gateway accepts from its
// clients, kept in the project's TLS_Known_Cert.xml: up to ten, each with
// an enable flag and a description.
namespace known_certificates {

inline constexpr int kRows = 10;
// Grid columns after the row number.
enum Column { EnableColumn = 1, CertificateColumn, MnemonicColumn, ColumnCount };

struct CertificateRow {
    bool enabled = true;
    QString certificate; // as entered, line breaks included
    QString mnemonic;
    bool operator==(const CertificateRow &) const = default;
};

struct CertificatesLoad {
    FileResult result;
    QList<CertificateRow> rows; // every child of the root, in order
};

// Reads the file: a row is disabled only when its Enable is exactly "N". A
// missing file gives no rows; a file that is not well-formed, or holds more
// rows than the grid, is a failure naming the file.
CertificatesLoad read(const QString &path);
QByteArray serialize(const QList<CertificateRow> &rows);
FileResult write(const QString &path, const QList<CertificateRow> &rows);

// The rows of the list: from the first up to the first whose certificate,
// trimmed, is empty.
QList<CertificateRow> listedRows(const QList<CertificateRow> &rows);
// The rows after that end which hold a certificate (rowsAfterListEnd);
// empty when none.
QString rowsLeftOut(const QList<CertificateRow> &rows);
// The certificates the device is given: those of the enabled listed rows.
QStringList enabledCertificates(const QList<CertificateRow> &rows);

// The language text of each column's heading (column 0 the row number) and
// the attribute a column keeps in the file.
int headingText(int column);
QString attributeOf(int column);

// The dialog's grid: heading row, rows 1..10, Enable a check-box column
// that keeps real check states.
GridTable makeGrid();
// Row numbers, Enable checked, other cells empty, then `rows` from row 1.
void fillGrid(GridTable &grid, const QList<CertificateRow> &rows);
QList<CertificateRow> usedRows(const GridTable &grid);

// A certificate text as a TLS library reads it: one or more PEM blocks
// ("-----BEGIN CERTIFICATE-----" ... "-----END CERTIFICATE-----").
struct CertificateInfo {
    bool valid = false;
    QString subject; // of the first certificate
    QDateTime expiry;
    // Why the text could not be read at all (the certificate reader did not
    // load); empty when it was read, whatever it held.
    QString unchecked;
};
CertificateInfo inspect(const QString &certificate);
// The hint of a certificate cell: its subject and expiry date, or why the
// text is no certificate or could not be checked; empty for an empty cell.
QString hint(const QString &certificate);
// The one line a certificate cell shows: the subject and expiry date of a
// certificate that was read, else the text's first line that is not blank.
QString summary(const QString &certificate);
// One line per enabled listed row whose certificate the device would
// reject or that could not be checked. Saving stays allowed: these are
// warnings.
QStringList warnings(const QList<CertificateRow> &rows);

// What `gwconfig check` reports for the saved list: a file that cannot be
// read as a failure, certificates the device would reject as warnings.
struct FileCheck {
    QStringList failures;
    QStringList warnings;
};
FileCheck checkFile(const QString &path);

} // namespace known_certificates

} // namespace gw
