#pragma once
// Search keys of catalogue rows and position searches in sheet texts.

#include <QString>

namespace kalvera {

// Search text of a diagnosis row: the first 240 characters of the text, a blank and the key.
QString vb(bool gross, const QString& text, const QString& schluessel);
// The four trimmed texts joined by single blanks.
QString vb4(bool gross, const QString& t1, const QString& t2, const QString& t3, const QString& t4);

// Position (from 1) of the n-th occurrence of s1 in the sheet text s2, 0 when there is none. An
// occurrence inside the first pair of the calculator font's special brackets (codes 250 and 251) does not
// count.
int atpv(const QString& s1, const QString& s2, int n = 1);

// Position (from 1) of the last occurrence of the character in the text without its trailing blanks.
int atlast(QChar zeichen, const QString& text);

}  // namespace kalvera
