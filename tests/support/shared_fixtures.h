#pragma once

#include <QDir>
#include <QString>

namespace gw::test {

// The real GSD files of ../shared/fixtures/gsd, read in place. CI has
// ../shared beside the clone; a lone clone has not, and the tests that need
// the files skip with kNoSharedGsd.
inline QString sharedGsdFolder() { return QStringLiteral(GW_SHARED_FIXTURES "/gsd"); }
inline QString sharedGsd(const char *relative) { return sharedGsdFolder() + u'/' + QString::fromUtf8(relative); }
inline bool sharedGsdPresent() { return QDir(sharedGsdFolder()).exists(); }
inline constexpr const char *kNoSharedGsd = "the GSD fixtures of ../shared/fixtures/gsd are absent (a lone clone): skipped";

} // namespace gw::test
