// The pages of a PDF file as Qt's writer lays them out: one page object
// each, and the first page's media box in points.
#pragma once

#include "temp_folder.h"

#include <filesystem>
#include <iterator>
#include <regex>
#include <string>

namespace testdata {

struct SPdfPages {
    int count = 0;
    double width = 0;
    double height = 0;
};

inline SPdfPages ReadPdfPages(const std::filesystem::path& path)
{
    const std::string pdf = readFile(path);
    SPdfPages pages;
    const std::regex page(R"(/Type\s*/Page[^s])");
    pages.count = static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}));
    std::smatch box;
    if (std::regex_search(pdf, box, std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+))"))) {
        pages.width = std::stod(box[1]);
        pages.height = std::stod(box[2]);
    }
    return pages;
}

} // namespace testdata
