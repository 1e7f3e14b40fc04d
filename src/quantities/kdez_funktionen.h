#pragma once
// Elementary and special functions of complex decimal numbers. Each replaces its argument by the
// function value and reports through its status (a kdezstatus, or the status text); on a failure the
// argument is left as it was.

#include <cstdint>
#include <string>

#include "quantities/kdez.h"

namespace kalvera {

struct rechenkontext;

namespace meldung {
inline const std::string funkti = "709funkti";  // exponential beyond e^709
inline const std::string csch = "150csch";
inline const std::string fakult = "135fakult";       // factorial above 8000
inline const std::string ln_null = "172ln_kdez";     // logarithm of zero
inline const std::string gamma = "173gamma";         // gamma function not available
inline const std::string pnm = "176pnm_kdez";        // associated Legendre function P not available
inline const std::string qnm = "194qnm_kdez";        // associated Legendre function Q not available
inline const std::string qn_bereich = "195qn_kdez";  // Q_n(z) needs |z| > 1
inline const std::string pn_grad = "167legendr";     // degree of a Legendre function below its range
}  // namespace meldung

void sin_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void sin_kdez(rechenkontext& k, kdez& z, std::string& status);
void cos_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void cos_kdez(rechenkontext& k, kdez& z, std::string& status);
void tan_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void tan_kdez(rechenkontext& k, kdez& z, std::string& status);
void cot_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void cot_kdez(rechenkontext& k, kdez& z, std::string& status);
void sinh_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void sinh_kdez(rechenkontext& k, kdez& z, std::string& status);
void cosh_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void cosh_kdez(rechenkontext& k, kdez& z, std::string& status);
void tanh_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void tanh_kdez(rechenkontext& k, kdez& z, std::string& status);
void coth_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void coth_kdez(rechenkontext& k, kdez& z, std::string& status);
void sech_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void sech_kdez(rechenkontext& k, kdez& z, std::string& status);
void csch_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void csch_kdez(rechenkontext& k, kdez& z, std::string& status);
void exp_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void exp_kdez(rechenkontext& k, kdez& z, std::string& status);
void ln_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void ln_kdez(rechenkontext& k, kdez& z, std::string& status);
void lg_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void lg_kdez(rechenkontext& k, kdez& z, std::string& status);

// Inverse functions of a real argument. On success they leave the status as the caller set it
// (arsech and arcsch set "000..." first).
void arcsin_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void arcsin_reell(rechenkontext& k, kdez& z, std::string& status);
void arccos_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void arccos_reell(rechenkontext& k, kdez& z, std::string& status);
void arctan_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void arctan_reell(rechenkontext& k, kdez& z, std::string& status);
void arccot_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void arccot_reell(rechenkontext& k, kdez& z, std::string& status);
void arcsec_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void arcsec_reell(rechenkontext& k, kdez& z, std::string& status);
void arccsc_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void arccsc_reell(rechenkontext& k, kdez& z, std::string& status);
void arsinh_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void arsinh_reell(rechenkontext& k, kdez& z, std::string& status);
void arcosh_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void arcosh_reell(rechenkontext& k, kdez& z, std::string& status);
void artanh_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void artanh_reell(rechenkontext& k, kdez& z, std::string& status);
void arcoth_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void arcoth_reell(rechenkontext& k, kdez& z, std::string& status);
void arsech_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void arsech_reell(rechenkontext& k, kdez& z, std::string& status);
void arcsch_reell(rechenkontext& k, kdez& z, kdezstatus& status);
void arcsch_reell(rechenkontext& k, kdez& z, std::string& status);

// n! of n = |value|; the sign is kept (-5 gives -120) and a fractional n multiplies the descending
// factors while they stay positive. Leaves the status unchanged on success.
void fakultaet_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void fakultaet_kdez(rechenkontext& k, kdez& z, std::string& status);
// 2F1(a, b; c; z) into a; `dezimalen` sets the convergence test (callers pass genau).
void hypergeo_kdez(rechenkontext& k, kdez& a, kdez b, kdez c, kdez z, kdezstatus& status, int dezimalen);
void hypergeo_kdez(rechenkontext& k, kdez& a, kdez b, kdez c, kdez z, std::string& status, int dezimalen);
// Legendre functions of the first and second kind.
void pn_kdez(rechenkontext& k, kdez& z, std::int64_t n, kdezstatus& status);
void pn_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::string& status);
void qn_kdez(rechenkontext& k, kdez& z, std::int64_t n, kdezstatus& status);
void qn_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::string& status);
// Not available yet: they answer with a failure status and leave the argument.
void gamma_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void gamma_kdez(rechenkontext& k, kdez& z, std::string& status);
void pnm_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::int64_t m, kdezstatus& status);
void pnm_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::int64_t m, std::string& status);
void qnm_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::int64_t m, kdezstatus& status);
void qnm_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::int64_t m, std::string& status);

}  // namespace kalvera
