#pragma once
// The main program: reads the command line, fixes the program folder and the search path, creates the
// application object and runs it. Returns the program's exit code.

#include <QString>

#include "frame/app/anwendung.h"
#include "frame/app/kommandozeile.h"

namespace kalvera {

// `programmdatei`: the running program's file; its folder is the program folder unless the command line
// names one.
int haupt(globale& g, const kommandozeile& k, anwendungshaken haken, const QString& programmdatei);

// The search path of the program's files, relative to the program folder.
QStringList hauptsuchpfad();

}  // namespace kalvera
