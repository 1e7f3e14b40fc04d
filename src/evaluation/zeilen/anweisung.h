#pragma once
// The statement form of a sheet line (label, assignment, code word, comparison, comment) and the search
// in the code structure of a sheet.

#include <string>

namespace kalvera {

struct blattkontext;
struct rechenkontext;

void m_code_v_au(const rechenkontext& k, const std::string& z, std::string& marke, std::string& codestring,
                 std::string& loc_var, std::string& a1_2, std::string& ftext);
void zeile_to_var_fehler(const rechenkontext& k, const std::string& zeile, std::string& loc_var,
                         std::string& zuwart, bool& fixdim, bool& zuwok, std::string& vglop,
                         std::string& anwfehler);
int code_in_codestr(const blattkontext& k, const std::string& xcode, const std::string& ycode, int endindex);

// The nearest line before `start` (downto) or the first after it up to `ende` (upto) with the depth, the
// mark and exactly the code word given; 0 when none.
int downto_mex_znr(const blattkontext& k, const std::string& marke, const std::string& code, int tiefe,
                   int start);
int upto_mex_znr(const blattkontext& k, const std::string& marke, const std::string& code, int tiefe,
                 int start, int ende);

}  // namespace kalvera
