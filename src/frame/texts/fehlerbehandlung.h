#pragma once
// The one handler of run-time failures. Every failing platform operation of the frame and of the
// subsystems is handed to it (through mitfehlerbehandlung); it records the failure in the user object and
// decides: repeat the operation, explain and go on, go on silently, or report with the offer to repeat.
// Going on never means success: the caller always gets the failure back.

#include <QString>
#include <functional>

#include "frame/context/globale.h"
#include "platform/result.h"

namespace kalvera {

// A file-access conflict is repeated this often, with this pause before each repetition, then the failure
// goes back to the caller.
inline constexpr int f1705wiederholungen = 15;
inline constexpr int f1705pausems = 200;

// The handler itself (installed by anwendung::setonerror into globale::fehlerbehandlung).
fehlerentscheidung Fehlerbehandlung(globale& g, const fehlerfall& f);

// The report shown for an unexpected failure, call stack included.
QString fehlerbericht(const globale& g, const fehlerfall& f);

// Runs `op`; a failure goes to the installed handler, which may have it repeated. Returns the last status:
// ok after a successful repetition, else the failure. Without an installed handler the failure is returned
// at once.
Status mitfehlerbehandlung(globale& g, const QString& programm, int zeile, const QString& quellzeile,
                           const std::function<Status()>& op);

// Hands a failure that has happened already to the installed handler, which records and explains it; the
// operation is not repeated. Answers the status unchanged, so that the caller still sees the failure.
Status fehlermelden(globale& g, const QString& programm, const QString& quellzeile, Status s);

template <class T>
Result<T> mitfehlerbehandlung(globale& g, const QString& programm, int zeile, const QString& quellzeile,
                              const std::function<Result<T>()>& op) {
    std::optional<Result<T>> letztes;
    Status s = mitfehlerbehandlung(g, programm, zeile, quellzeile, [&]() -> Status {
        letztes.emplace(op());
        return letztes->status();
    });
    (void)s;
    return std::move(*letztes);
}

}  // namespace kalvera
