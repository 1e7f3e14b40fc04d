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
inline constexpr std::string_view kOk = "000...";
inline constexpr std::string_view kReziprok = "000 reziprok_kdez...";
}  // namespace detail

class kdezstatus {
  public:
    kdezstatus() = default;

    bool ok() const { return art_ == art::erfolg; }
    // A failure worded by the context's messages; key and context must outlive the status.
    void fehler(const rechenkontext& k, std::string_view schluessel) {
        art_ = art::meldung;
        text_ = schluessel;
        kontext_ = &k;
    }
    // A failure whose status text stands as it is.
    void fehlertext(std::string_view text) {
        art_ = art::text;
        text_ = text;
    }
    // A success with a text other than "000...".
    void erfolg(std::string_view text) {
        art_ = art::erfolg;
        text_ = text;
    }
    // The message key of a failure, the status text otherwise.
    std::string_view schluessel() const { return ok() && text_.empty() ? detail::kOk : text_; }
    // The status text: the success text, or "<code>: <text>" from the context's messages.
    std::string text() const;

  private:
    // All members zero is the plain success ("000..."), which every operation starts from.
    enum class art : unsigned char { erfolg, meldung, text };
    art art_ = art::erfolg;
    std::string_view text_;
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
