// murkle-contentbuilder: makes the content server's files from a content source.
//
//   murkle-contentbuilder SOURCE_DIR OUTPUT_DIR
//   murkle-contentbuilder --generate DESCRIPTION OUTPUT_DIR
//
// The source layout is described in tools/contentbuilder/README.md. Progress
// goes to stderr, one line per package and archive; the exit status is 0 on
// success, 1 when the source was refused (with the reason) and 2 on bad usage.
// With --generate only the files of a generate.json description are made.
#include <cstdio>
#include <string>

#include "tools/contentbuilder/ContentBuilder.h"
#include "tools/contentbuilder/GeneratedMedia.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--generate") {
        const eng::Status generated = contentbuilder::generateInto(argv[2], argv[3]);
        if (!generated) {
            std::fprintf(stderr, "murkle-contentbuilder: %s\n", generated.error().c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: murkle-contentbuilder SOURCE_DIR OUTPUT_DIR\n"
                             "       murkle-contentbuilder --generate DESCRIPTION OUTPUT_DIR\n");
        return 2;
    }
    contentbuilder::BuildOptions options;
    options.progress = [](const std::string& line) { std::fprintf(stderr, "contentbuilder: %s\n", line.c_str()); };
    const contentbuilder::BuildResult result = contentbuilder::build(argv[1], argv[2], options);
    if (!result.ok()) {
        std::fprintf(stderr, "murkle-contentbuilder: %s\n", result.error().c_str());
        return 1;
    }
    return 0;
}
