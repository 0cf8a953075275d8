#pragma once

// Damaged variants of a valid JSON text for robustness tests: every truncation, random
// byte mutations and random token soups, all from a fixed seed so a failure repeats.

#include <random>
#include <string>
#include <vector>

namespace fuzzinputs {

inline std::vector<std::string> damagedVariants(const std::string &good, unsigned seed, int mutations)
{
    std::vector<std::string> out;
    for (std::size_t n = 0; n < good.size(); ++n)
        out.push_back(good.substr(0, n));

    std::mt19937 rng(seed);
    const std::string tokens[] = {"{", "}", "[", "]", ",", ":", "\"", "null", "true", "1e999", "-0",
                                  "\"type\"", "\"ref\":1", "\"id\":", "\"fields\":{}", "\\u", "\xff", "2147483648"};
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    for (int i = 0; i < mutations; ++i) {
        std::string s = good;
        const int edits = 1 + int(pick(4));
        for (int e = 0; e < edits && !s.empty(); ++e) {
            const std::size_t at = pick(s.size());
            switch (pick(5)) {
            case 0: s[at] = char(pick(256)); break;
            case 1: s.erase(at, 1 + pick(8)); break;
            case 2: s.insert(at, tokens[pick(std::size(tokens))]); break;
            case 3: { // repeat a slice somewhere else
                const std::size_t len = 1 + pick(std::min<std::size_t>(40, s.size() - at));
                s.insert(pick(s.size()), s.substr(at, len));
                break;
            }
            default: { // swap two digits or letters for others of the same kind
                char &c = s[at];
                if (c >= '0' && c <= '9')
                    c = char('0' + pick(10));
                else if (c >= 'a' && c <= 'z')
                    c = char('a' + pick(26));
                break;
            }
            }
        }
        out.push_back(std::move(s));
    }
    for (int i = 0; i < mutations / 4; ++i) {
        std::string s;
        const std::size_t n = pick(60);
        for (std::size_t k = 0; k < n; ++k)
            s += tokens[pick(std::size(tokens))];
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace fuzzinputs
