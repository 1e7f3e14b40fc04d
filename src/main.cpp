// The program kalvera with the real services of the machine and the user's account.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "platform/web/webengineview.h"
#include "program/programm.h"

int main(int argc, char** argv) {
    kalvera::web::prepareWebEngine();  // before the application object
    QApplication app(argc, argv);
    kalvera::programmstart start;
    start.argumente = app.arguments().mid(1);
    start.programmdatei = QCoreApplication::applicationFilePath();
    start.konfigordner = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    start.lokalordner = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                            .filePath(QStringLiteral("laufwerke"));
    return kalvera::programmausfuehren(start);
}
