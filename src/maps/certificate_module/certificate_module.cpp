/*
 * Parses PEM bytes and accepts them only when at least one certificate results and none is null;
 * on failure the output arguments stay untouched. C linkage keeps the exported name findable by
 * its plain text.
 */
#include "maps/certificate_module/certificate_module.h"

#include <QList>
#include <QSslCertificate>
#include <algorithm>

extern "C" Q_DECL_EXPORT bool gwReadPemCertificates(const QByteArray &pem, QString *subject, QDateTime *expiry)
{
    const QList<QSslCertificate> chain = QSslCertificate::fromData(pem, QSsl::Pem);
    if (chain.isEmpty() || std::any_of(chain.begin(), chain.end(), [](const QSslCertificate &c) { return c.isNull(); }))
        return false;
    *subject = chain.first().subjectDisplayName();
    *expiry = chain.first().expiryDate();
    return true;
}
