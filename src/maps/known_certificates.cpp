/*
 * Moves the list of known TLS certificates between its XML file, rows in memory and the dialog's
 * grid, and judges the certificate texts. read and serialize share the attribute names, so the two
 * have to change together. usedRows, enabledCertificates and warnings all cut the list with
 * listedRows, so a row's index in the cut list plus one is its grid row. The judging goes through
 * inspect, which depends on a reader that may not have loaded.
 */
#include "maps/known_certificates.h"

#include <QDomElement>
#include <QXmlStreamWriter>
#include <algorithm>

#include "app/network_functions.h"

namespace gw::known_certificates {

namespace {

const QString kRoot = QStringLiteral("TLS_Server_Known_Cert");
const QString kVersionComment = QStringLiteral("SW_VERSION = 1.000");
const QString kEnable = QStringLiteral("Enable");
const QString kCertificate = QStringLiteral("Certificate");
const QString kMnemonic = QStringLiteral("Mnemonic");

} // namespace

CertificatesLoad read(const QString &path)
{
    CertificatesLoad load;
    const auto addRow = [&](const QDomElement &e) {
        // A missing Enable attribute reads as an empty string, which is not "N", so the row counts
        // as enabled; so does one with a lower-case "n".
        load.rows << CertificateRow{e.attribute(kEnable) != QLatin1String("N"), e.attribute(kCertificate),
                                    e.attribute(kMnemonic)};
    };
    load.result = readRowElements(path, kRows, QStringLiteral("the list of known certificates"), addRow);
    return load;
}

QByteArray serialize(const QList<CertificateRow> &rows)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.writeStartElement(kRoot);
    for (const CertificateRow &row : rows) {
        // QXmlStreamWriter keeps the attributes in the order written and
        // writes the certificate's line breaks as character references, so
        // that they survive the reading of the attribute.
        w.writeEmptyElement(QStringLiteral("row"));
        w.writeAttribute(kEnable, row.enabled ? QStringLiteral("Y") : QStringLiteral("N"));
        w.writeAttribute(kCertificate, row.certificate);
        w.writeAttribute(kMnemonic, row.mnemonic);
    }
    w.writeEndElement();
    // The comment goes after the closed root, so it is no child of the root when the file is read
    // again.
    w.writeComment(kVersionComment);
    return bytes;
}

FileResult write(const QString &path, const QList<CertificateRow> &rows)
{
    return saveFileAtomically(path, serialize(rows));
}

QList<CertificateRow> listedRows(const QList<CertificateRow> &rows)
{
    const auto end = std::find_if(rows.begin(), rows.end(),
                                  [](const CertificateRow &row) { return row.certificate.trimmed().isEmpty(); });
    // Without a blank certificate `end` is rows.end() and the whole list is copied; a blank first
    // row gives an empty list.
    return QList<CertificateRow>(rows.begin(), end);
}

QString rowsLeftOut(const QList<CertificateRow> &rows)
{
    // The callback takes row numbers counted from 1, hence the index r - 1.
    return rowsAfterListEnd(QStringLiteral("TLS_Known_Cert.xml"), int(rows.size()),
                            [&rows](int r) { return rows[r - 1].certificate; });
}

QStringList enabledCertificates(const QList<CertificateRow> &rows)
{
    QStringList certificates;
    // The loop runs over the listed rows alone, so an enabled certificate below a blank row is not
    // passed on.
    for (const CertificateRow &row : listedRows(rows))
        if (row.enabled)
            certificates << row.certificate;
    return certificates;
}

// The texts are numbered in column order: column 0 has 1514, MnemonicColumn (3) has 1517.
int headingText(int column) { return 1514 + column; }

QString attributeOf(int column)
{
    switch (column) {
    case EnableColumn:
        return kEnable;
    case CertificateColumn:
        return kCertificate;
    case MnemonicColumn:
        return kMnemonic;
    default:
        return {};
    }
}

GridTable makeGrid()
{
    GridTable grid(kRows + 1, ColumnCount);
    grid.setCheckColumn(EnableColumn);
    return grid;
}

void fillGrid(GridTable &grid, const QList<CertificateRow> &rows)
{
    for (int r = 1; r < grid.rowCount(); ++r) {
        // Grid rows past the end of `rows` get a default row, checked and with empty texts, which
        // overwrites what they held. Rows that do not fit the grid are ignored.
        const CertificateRow row = r - 1 < rows.size() ? rows[r - 1] : CertificateRow{};
        grid.setText(r, 0, QString::number(r));
        grid.setChecked(r, EnableColumn, row.enabled);
        grid.setText(r, CertificateColumn, row.certificate);
        grid.setText(r, MnemonicColumn, row.mnemonic);
    }
}

QList<CertificateRow> usedRows(const GridTable &grid)
{
    QList<CertificateRow> rows;
    for (int r = 1; r < grid.rowCount(); ++r)
        rows << CertificateRow{grid.isChecked(r, EnableColumn), grid.text(r, CertificateColumn),
                               grid.text(r, MnemonicColumn)};
    return listedRows(rows);
}

CertificateInfo inspect(const QString &certificate)
{
    const NetworkFunctions &network = NetworkFunctions::forThisProgram();
    // This return sets only `unchecked`. `valid` is false here as well as for a text that is no
    // certificate, so callers need `unchecked` to tell the two apart.
    if (network.readPemCertificates == nullptr)
        return {false, {}, {}, QStringLiteral("the certificate reader did not load (%1)").arg(network.failure)};
    CertificateInfo info;
    info.valid = network.readPemCertificates(certificate.toUtf8(), &info.subject, &info.expiry);
    // A failed reading returns a fresh value, so nothing the reader may have put into subject or
    // expiry gets out.
    return info.valid ? info : CertificateInfo{};
}

QString hint(const QString &certificate)
{
    if (certificate.trimmed().isEmpty())
        return {};
    const CertificateInfo info = inspect(certificate);
    // This test has to come before the one of `valid`, or a text that was never read would be
    // called no certificate.
    if (!info.unchecked.isEmpty())
        return QStringLiteral("Not checked: %1").arg(info.unchecked);
    if (!info.valid)
        return QStringLiteral("Not a PEM certificate: the gateway would reject it");
    // One arg call takes both texts, so a "%2" inside a subject is not replaced by the date.
    return QStringLiteral("Subject: %1\nExpires: %2").arg(info.subject, info.expiry.toUTC().toString(Qt::ISODate));
}

QString summary(const QString &certificate) { return pemTextSummary(certificate); }

QStringList warnings(const QList<CertificateRow> &rows)
{
    QStringList lines;
    const QList<CertificateRow> listed = listedRows(rows);
    for (int r = 0; r < listed.size(); ++r) {
        if (!listed[r].enabled)
            continue;
        const CertificateInfo info = inspect(listed[r].certificate);
        if (!info.unchecked.isEmpty())
            lines << QStringLiteral("Row %1: the certificate was not checked: %2.").arg(r + 1).arg(info.unchecked);
        else if (!info.valid)
            lines << QStringLiteral("Row %1: the certificate is not a PEM certificate (\"-----BEGIN CERTIFICATE-----\" "
                                    "... \"-----END CERTIFICATE-----\"); the gateway would reject it.")
                         .arg(r + 1);
    }
    return lines;
}

FileCheck checkFile(const QString &path)
{
    const CertificatesLoad load = read(path);
    // After a failed read the message is the whole report; rows that `load` may hold are not
    // judged.
    if (!load.result)
        return {{load.result.message}, {}};
    return {{}, warnings(load.rows)};
}

} // namespace gw::known_certificates
