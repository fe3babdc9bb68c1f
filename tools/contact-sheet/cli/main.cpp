// Draws the shots a simulator script took as one contact sheet:
//   kivora-contact-sheet --script tools/sim/scripts/tour.txt --shots out --out out/tour.png
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ContactSheet.h"
#include "ui/Image.h"

// Works through arguments, script, pictures and output in that order, and opens the output only
// once the sheet is drawn, so a failed drawing leaves an earlier file as it was. Returns 2 for
// wrong arguments and 1 when reading, drawing or writing fails.
int main(int argc, char** argv) {
    std::filesystem::path script, shots, out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--script" && hasValue) script = argv[++i];
        else if (arg == "--shots" && hasValue) shots = argv[++i];
        else if (arg == "--out" && hasValue) out = argv[++i];
        else {
            // An unknown option and an option without its value both end up here; the emptied
            // script path then leads to the usage text below.
            script.clear();
            break;
        }
    }
    if (script.empty() || shots.empty() || out.empty()) {
        std::cerr << "usage: kivora-contact-sheet --script FILE --shots DIR --out FILE.png\n";
        return 2;
    }
    std::ifstream in(script, std::ios::binary);
    if (!in) {
        std::cerr << "kivora-contact-sheet: cannot read " << script.string() << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto sheet = ContactSheet::draw(ContactSheet::shotsOf(text.str()), shots, error);
    if (!sheet) {
        std::cerr << "kivora-contact-sheet: " << error << "\n";
        return 1;
    }
    const auto bytes = sheet->pngData();
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Covers a failed open as well, since the stream keeps its error state through the write.
    if (!file) {
        std::cerr << "kivora-contact-sheet: cannot write " << out.string() << "\n";
        return 1;
    }
    std::cout << "wrote " << out.string() << " (" << sheet->pixelWidth() << "x" << sheet->pixelHeight() << ")\n";
    return 0;
}
