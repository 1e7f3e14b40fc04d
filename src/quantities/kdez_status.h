#pragma once
// The outcome of a kernel operation as the evaluator keeps it: a success, or the message key of the
// failure. An operation only records what happened; the status text is made when a caller reads it, so
// a successful operation writes no text at all.

#include <string>
#include <string_view>

namespace kalvera {

struct rechenkontext;

// Success texts of the kernel.
namespace detail {
inline constexpr const char* kOk = "000...";
inline constexpr const char* kReziprok = "000 reziprok_kdez...";
}  // namespace detail

class kdezstatus {
  public:
    kdezstatus() = default;

    bool ok() const {
        return kontext_ == nullptr &&
               (text_ == nullptr || (text_[0] == '0' && text_[1] == '0' && text_[2] == '0'));
    }
    // A failure worded by the context's messages; key (a text that is never freed, as the message keys
    // are) and context must outlive the status.
    void fehler(const rechenkontext& k, const char* schluessel) {
        text_ = schluessel;
        kontext_ = &k;
    }
    void fehler(const rechenkontext& k, const std::string& schluessel) { fehler(k, schluessel.c_str()); }
    // A status text that stands as it is: another success text than "000...", or a failure of the
    // evaluator's own codes ("001...").
    void setzen(const char* text) {
        text_ = text;
        kontext_ = nullptr;
    }
    // The message key of a failure, the status text otherwise.
    std::string_view schluessel() const { return text_ != nullptr ? text_ : detail::kOk; }
    // The status text: the success text, or "<code>: <text>" from the context's messages.
    std::string text() const;

  private:
    // Both members null is the plain success ("000..."), which every operation starts from. Two
    // pointers, so that a status is returned in registers.
    const char* text_ = nullptr;
    const rechenkontext* kontext_ = nullptr;
};

// Runs a kernel step for a caller that keeps the status as its text.
template <class F>
void mitStatustext(std::string& status, F&& schritt) {
    kdezstatus s;
    schritt(s);
    status = s.text();
}
// The same for the steps that leave the caller's status as it was when they succeed.
template <class F>
void mitFehlertext(std::string& status, F&& schritt) {
    kdezstatus s;
    schritt(s);
    if (!s.ok()) status = s.text();
}

}  // namespace kalvera
