#pragma once
// Values put into a web address: every byte except the unreserved characters A-Z a-z 0-9 - . _ ~ is
// percent-encoded (upper-case hex digits), text is taken as UTF-8.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvera::text {

std::string percentEncode(std::string_view utf8);

// "key=value&key=value" with keys and values encoded.
class Query {
  public:
    Query& add(std::string_view key, std::string_view value);
    std::string str() const;

  private:
    std::vector<std::pair<std::string, std::string>> items_;
};

}  // namespace kalvera::text
