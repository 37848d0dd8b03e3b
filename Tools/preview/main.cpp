/*
 * Turns the command line into a preview request, draws it and saves the strip. An image that
 * cannot be saved and an exception from the drawing both end in a message on stderr and a failing
 * exit code.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <tuple>

#include "preview/ScenePreview.h"

int main(int argc, char** argv) {
    preview::Request request{.contentFolder = BUBBLE_CONTENT_DIR};
    std::pair size{request.width, request.height};
    std::string output = "preview.png";

    CLI::App app("Draws one scene of the content pack as a PNG.");
    // Option defaults reach only options added afterwards, so this comes before the first
    // add_option.
    app.option_defaults()->always_capture_default();
    app.add_option("scene", request.scene, "The scene's name")->required();
    app.add_option("--timeline", request.timeline, "The timeline to play");
    app.add_option("--time", request.times, "Seconds from its start; several stand side by side")
        ->check(CLI::Range(0.0f, 600.0f));
    app.add_option("--size", size, "The window, as WxH points")->delimiter('x')->check(CLI::Range(1, 4096));
    app.add_option("--zoom", request.zoom, "Pixels per point")->check(CLI::Range(0.1f, 4.0f));
    app.add_option("--content", request.contentFolder, "The content pack")->check(CLI::ExistingDirectory);
    app.add_option("--output", output, "The file to write");
    CLI11_PARSE(app, argc, argv);
    // The size is parsed into a pair, as in 320x568, so the request has its width and height only
    // from here on.
    std::tie(request.width, request.height) = size;

    try {
        if (preview::drawScene(request).saveToFile(output)) return EXIT_SUCCESS;
        fmt::print(stderr, "{} cannot be written.\n", output);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
    }
    return EXIT_FAILURE;
}
