#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Application.h"
#include "shell/FolderLock.h"
#include "shell/Options.h"

namespace shell {

using ApplicationFactory = std::function<std::unique_ptr<engine::Application>(const Options&)>;

/// One run of an application: its folders, language and view. Constructing it launches the application, or throws a
/// sentence for the user; destroying it sends the application to the background and ends it.
class Runtime {
public:
    Runtime(const Options& options, const ApplicationFactory& makeApplication);
    ~Runtime();

    engine::Application& application() const { return *_application; }

private:
    void _openView(const Options& options);

    FolderLock _lock;
    std::unique_ptr<engine::Application> _application;
};

/// The body of a main function: reads the command line and calls `run`. What that throws is printed, with status 1.
int runProgram(Program program, int argc, const char* const* argv, const std::function<void(const Options&)>& run);

}  // namespace shell
