#pragma once
// Helpers of the calculation sheet: tests on the text of a sheet line, superscript rewriting, the
// function-name lists and encyclopedia links.

#include <string>

namespace kalvera {

struct element;
struct rechenkontext;

// Address of an encyclopedia article; the title is used as given.
std::string httpwiki(const rechenkontext& k, const std::string& titel);

// Position (from 1) of the n-th occurrence of s1 in s2 outside the first pair of special brackets
// (250 and 251); 0 when there is none.
int atpv(const std::string& s1, const std::string& s2, int n = 1);
bool logiktest(const std::string& text);
bool groessenvergleich(const std::string& text);
int ruklazahl(const std::string& text);
std::string ruklaset(const std::string& text);
int poskofu(const std::string& name, const std::string& text);
std::string kofuarg(const std::string& zeile, const std::string& name);
int at_im_gdp(char zeichen, int position, const std::string& text);
int doppelpunktvor(const std::string& text);
void fixdimvar(const std::string& name, bool& fixdim, std::string& zuweisung);

std::string trimr_expozeichen(const std::string& einheit);
std::string expo2wurz(const std::string& text);
std::string syn2dim(const std::string& text);

// Exactly one of m, g, s, a, k, cd, rad, sr has a numerator other than 0, or mol a positive one.
bool einzeldimension(const element& e);

std::string fu_liste1();
std::string fu_liste2();
std::string fu_liste3();
std::string fu_liste4();
std::string fu_listex();

}  // namespace kalvera
