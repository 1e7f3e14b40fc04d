#pragma once
// The program's locale comes from its display language, never from the machine: numbers, dates, the
// calendar's month and day names, spin boxes and Qt's own standard buttons show German for "deu" and
// English for every other language, whatever LANG says. Set once at start, before the first window
// (a widget keeps the locale it was made with), and again when the user switches the language.

#include <QLocale>
#include <QString>

namespace kalvera::ui {

// The locale that stands for a display language ("deu", "eng", "fra", "ita", "spa").
QLocale localeFor(const QString& displayLanguage);

// Makes that locale the default of the program and loads Qt's own texts in its language (when the
// system has them). Answers the locale now in force.
QLocale setProgramLocale(const QString& displayLanguage);

}  // namespace kalvera::ui
