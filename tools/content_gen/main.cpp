// content_gen <content root>: writes the generated sprite sheets and audio
// sets under the root (normally the repository's content/ folder).
#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/content_gen/content_generator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: content_gen <content folder>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    try {
        const auto files = ContentGen::GenerateContent();
        ContentGen::WriteContent(files, root);
        size_t bytes = 0;
        for (const auto& file : files)
            bytes += file.bytes.size();
        std::cout << "content_gen: wrote " << files.size() << " files (" << bytes / 1024
                  << " KiB) under " << root.string() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "content_gen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
