/*
 * Runs the delete and the overwrite question through one table of cases, using a real file in a
 * temporary folder and dialogs with queued answers. Both functions take the same arguments and
 * must behave alike except for the dialog title. A second test covers a path that cannot be
 * removed as a file.
 */
#include "frame/services/loeschen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "frame/context/globale.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

TEST(Loeschen, AsksOnlyForAnExistingFile) {
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("r12_2024.doc");
    // The answer is empty wherever no question may appear. Only the last case, answered No, keeps
    // the file.
    const struct {
        bool vorhanden, fragen;
        std::optional<ui::Answer> antwort;
        bool gefragt, danachDa;
    } faelle[] = {
        {false, true, std::nullopt, false, false},
        {true, false, std::nullopt, false, false},
        {true, true, ui::Answer::Yes, true, false},
        {true, true, ui::Answer::No, true, true},
    };
    for (auto fn : {Loeschen, ueberschreiben}) {
        for (const auto& f : faelle) {
            // The No case leaves its file behind, and the second function starts over with the
            // same path, so each round begins by clearing it.
            QFile::remove(datei);
            if (f.vorhanden) {
                QFile d(datei);
                ASSERT_TRUE(d.open(QIODevice::WriteOnly));
            }
            globale g;
            ui::FakeDialogs dialoge;
            g.dialoge = &dialoge;
            if (f.antwort) dialoge.queueAnswer(*f.antwort);
            // Declining is no error: the status is ok for No as well, and only the file's
            // existence tells the answers apart.
            EXPECT_TRUE(fn(g, datei, f.fragen).isOk());
            EXPECT_EQ(QFile::exists(datei), f.danachDa);
            // This has to be an ASSERT because the lines below index the first dialog.
            ASSERT_EQ(dialoge.shown().size(), f.gefragt ? 1 : 0);
            if (f.gefragt) {
                EXPECT_EQ(dialoge.shown()[0].text, datei);
                EXPECT_EQ(dialoge.shown()[0].buttons, ui::Buttons::YesNo);
                EXPECT_EQ(dialoge.shown()[0].icon, ui::Icon::Question);
                EXPECT_EQ(dialoge.shown()[0].title, fn == Loeschen
                                                        ? QString("vorhandene Datei löschen?")
                                                        : QString("vorhandene Datei überschreiben?"));
            }
        }
    }
}

TEST(Loeschen, AFileThatStaysIsAFailure) {
    QTemporaryDir ordner;
    const QString kein = ordner.filePath("r1_2024.doc");  // a folder where the file is expected
    ASSERT_TRUE(QDir().mkdir(kein));
    globale g;
    // With asking switched off no dialog is needed, so g gets none here.
    const Status s = Loeschen(g, kein, false);
    EXPECT_EQ(s.number, err::FileAccessDenied);
    EXPECT_TRUE(QFileInfo::exists(kein));
}

}  // namespace
}  // namespace kalvera
