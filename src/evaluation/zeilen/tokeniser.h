#pragma once
// The tokeniser of sheet lines: recognisers (a text and a position from 1 in, the length of the token of
// their kind that starts there out, 0 for none), the token classifiers, the operator and root readers,
// bracket matching, implied multiplication and the exponent correction. Any byte text is accepted.

#include <string>

namespace kalvera {

struct blattkontext;

int l_ziff(const std::string& s, int i);
int l_zahlpc(const std::string& s, int i);
int l_zahlpcdim(const std::string& s, int i);
int l_dim(const std::string& s, int i);
int l_bezeichner(const std::string& s, int i);
int l_bez_ohne_dim(const std::string& s, int i);
int l_bez_pv(const std::string& s, int i);
int l_func(const std::string& s, int i);
int l_wurz(const std::string& s, int i);
int l_expo(const std::string& s, int i);
int l_speziklammer(const std::string& s, int i);
int l_oper(const std::string& s, int i);
int l_vgl(const std::string& s, int i);
int l_logop(const std::string& s, int i);
// A boolean literal is refused with the notice "307windows"; the result is the text's leading blanks.
int l_bool(const blattkontext& k, const std::string& s, int ib);

bool istnamenende(char c);

void wurzel(const std::string& za, int& i, std::string& ftext, int& pn);
int wurzelzahl(const std::string& text);

void nextoc(const std::string& s, int& itex, int textlaenge, std::string& ocneugl);
char ist_GOFWXKVLBS(const std::string& za, int j);
// The same class with every reader asked; ist_GOFWXKVLBS asks them only where the character alone does not
// decide.
char klasse_nach_lesern(const std::string& za, int j);
char ausdrucktyp_GVLB_KAKZ(const std::string& ausdr, int aindex);

int klau_position(const std::string& st, int i);
int klzu_position(const std::string& st, int i);
bool rkla_ist_fukla(const std::string& zausd, int rklpos);
int autosternvor(const blattkontext& k, const std::string& zaus);
int autosternnach(const std::string& zaus);
std::string min1stern(const std::string& xs);
bool last_ist_zahl(const std::string& s);
bool funktion_vor_exponent(const std::string& text, int position);
void mod_exponent(const blattkontext& k, char f_v, bool& autokorr, std::string& s1);

// Colours are whole numbers red + 256 green + 65536 blue.
struct blattfarben {
    int col_op = 0, col_za = 0, col_ko = 0, col_di = 0, col_pv = 0, col_va = 0, col_in = 0, col_fu = 0;
};
int col_fu_bef7(const blattfarben& f, const std::string& fubes);
bool nullstring14(const std::string& s);
int argumentezahl(const std::string& name);

std::string pv_codew();
std::string pv_codeworte();

}  // namespace kalvera
