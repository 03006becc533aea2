/*
 * Gives Qt one name for both the application and its desktop file.
 */
#include "shell/application.h"

#include <QGuiApplication>

namespace gw {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("gwconfig"));
    QGuiApplication::setDesktopFileName(QStringLiteral("gwconfig"));
}

} // namespace gw
