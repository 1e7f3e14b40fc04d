#pragma once
// Operations on the text of a sheet line (calculator-font bytes; positions count from 1, the position
// behind the end is the length plus one). None keeps state; any byte text is accepted.

#include <functional>
#include <string>

namespace kalvera {

// Where the comment of a line starts: at its first TAB or comment sign (254), the one rule of the whole
// sheet. 0 when the line has no comment.
int kommentaranfang(const std::string& zeile);

int atlast(char zeichen, const std::string& text);
std::string leerfrei(const std::string& text);
std::string ltrim_tab(const std::string& text);
std::string tab2leer(const std::string& text);
std::string wort_aus_string(const std::string& text, int n);
int afterchar(const std::string& s, int i, char c);
char char_vor_pos(int p, const std::string& text);
int pos_nach_zeichen(const std::string& text, int i, char zeichen);

void ausdruckteilen(const std::string& zeile, std::string& a1, std::string& vglop, std::string& a2,
                    std::string& komm);
std::string kommentar_aus_zeile(const std::string& zeile);
int zz_in_memo(const std::string& me);
// Line znr of the memo text me; the empty text for a line that does not end in CR.
std::string z_aus_memo(const std::string& me, int znr);
int zeilenzahl(const std::string& text);

// The rich text with every font switch of its body pointed at the calculator font. With protokoll the
// font table's summary goes to `meldung`.
std::string palvend_bt_only(const std::string& rtf, bool protokoll,
                            const std::function<void(const std::string&)>& meldung = {});

std::string leerfrei250_251(const std::string& text);
std::string rksk(const std::string& text, bool rtf);
std::string get_clear(const std::string& zeile);
int gleichzeichenvor2(const std::string& ausdruck);

std::string trim(const std::string& s);
std::string rtrim(const std::string& s);
std::string ltrim(const std::string& s);
std::string klein(std::string s);
std::string gross(std::string s);

}  // namespace kalvera
