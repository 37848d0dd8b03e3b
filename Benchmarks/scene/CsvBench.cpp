/*
 * Writes a table of the given number of rows to a file and times ConfigData loading it, comparing
 * 5,000 rows with 500.
 */
#include <fmt/format.h>

#include "bubble_sdk/Utils/ConfigData.h"
#include "engine/core/FileUtils.h"
#include "support/Figure.h"

namespace {

double secondsToLoad(int rows) {
    std::string text = "id-int32,name-string,text-string,count-int32,rate-float\n";
    // The quoted field holds a comma, doubled quotes and a backslash followed by n, which is no
    // line break, so each row stays on one line of the file.
    for (int id = 0; id < rows; ++id) text += fmt::format("{0},row {0},\"one, \"\"two\"\"\\nthree\",{0},0.5\n", id);
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + "table.csv";
    files->writeStringToFile(text, path);
    return bench::secondsPerCall([&] {
        if (ConfigData(path).getRowCount() != rows) throw std::runtime_error("the table did not load");
    });
}

const bench::Figure csv("csv loading, 10 times the rows", bench::kLinear, [] {
    return bench::ratioInTurns([] { return secondsToLoad(5000); }, [] { return secondsToLoad(500); });
});

}  // namespace
