#include "platform/ui/programlocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace kalvera::ui {

QLocale localeFor(const QString& displayLanguage) {
    if (displayLanguage.trimmed().compare(QStringLiteral("deu"), Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::German, QLocale::Germany);
    // Every other language shows the English texts; the British conventions keep the day before the
    // month and the week starting on Monday, as the practice is used to.
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QLocale setProgramLocale(const QString& displayLanguage) {
    const QLocale locale = localeFor(displayLanguage);
    QLocale::setDefault(locale);
    // Qt's own texts (standard buttons, context menus of fields, file dialogs).
    static QPointer<QTranslator> qtTexts;
    if (auto* app = QCoreApplication::instance()) {
        if (qtTexts) {
            QCoreApplication::removeTranslator(qtTexts);
            delete qtTexts.data();
        }
        auto* t = new QTranslator(app);
        if (locale.language() != QLocale::English &&
            t->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(t);
            qtTexts = t;
        } else {
            delete t;
        }
    }
    return locale;
}

}  // namespace kalvera::ui
