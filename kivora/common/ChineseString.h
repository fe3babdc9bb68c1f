#pragma once
// Names filed in alphabetical sections the way Chinese users expect: a Chinese name under the
// first letter of its pinyin, a Latin name under its own first letter, anything else under "#".
#include <string>
#include <vector>

class ChineseString {
public:
    std::string string;  // the name as shown, trimmed
    std::string pinYin;  // its sort key

    // One record per name, sorted by key (by UTF-16 unit, so "#" before the letters); names with
    // equal keys keep their input order.
    static std::vector<ChineseString> ReturnSortChineseArrar(const std::vector<std::string>& names);
    // The section letters in order.
    static std::vector<std::string> IndexArray(const std::vector<std::string>& names);
    // The trimmed names of each section, in the order of IndexArray.
    static std::vector<std::vector<std::string>> LetterSortArray(const std::vector<std::string>& names);

    // Both of the above from one sort of the names, for a caller that needs the two.
    struct Sections {
        std::vector<std::string> letters;              // IndexArray
        std::vector<std::vector<std::string>> names;  // LetterSortArray
    };
    static Sections SectionsOf(const std::vector<std::string>& names);

    // The pinyin first letter of one UTF-16 unit in upper case, or '#'.
    static char firstLetter(char16_t unit);
};
