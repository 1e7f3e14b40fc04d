#pragma once
// Small operations on number texts.

#include <string>

namespace kalvera {

struct rechenkontext;

std::string nanu(const std::string& text);  // without trailing blanks and zeros
std::string vonu(const std::string& text);  // without leading blanks and zeros, the last character kept
std::string nanupu(const std::string& text, int dezimalen);
std::string vonupu(const std::string& text);
std::string punkt_nach_rechts(const std::string& text, int n);
std::string punkt_nach_links(const std::string& text, int n);
int zwischennullen_vor(const std::string& text);
int zwischennullen_nach(const std::string& text);
bool paritaet(const std::string& text);
std::string upperpv(const std::string& text);
// Decimals shortened to `genau` digits, or rounded to them when `runden` is set.
std::string cut(const rechenkontext& k, const std::string& text);

}  // namespace kalvera
