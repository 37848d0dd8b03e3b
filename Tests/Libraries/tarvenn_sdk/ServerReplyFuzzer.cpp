// Server replies, each handed to the code that reads it: every request is answered with the input, in place of the
// network. The configuration reply goes through the SDK's request and its reply handler; the conversion reply, which
// comes from a service of its own, through its reader.

#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "support/fuzz/FuzzFiles.h"
#include "tarvenn_sdk/TarVennClass/Conversion/AdMobNetWork.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"

namespace {

std::string reply;

void setUp() {
    static const bool done = [] {
        fuzz::writeAsset("app.txt", "version=3\n[services]\naccount=http://replies.invalid\n");
        engine::HttpClient::getInstance()->setResponder([](const engine::HttpRequest& request) {
            return engine::HttpResponse{.request = request, .succeeded = true, .status = 200, .body = reply};
        });
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    reply.assign(reinterpret_cast<const char*>(data), size);
    TarvennSdk::getInstance()->requestConfigDataFromServer();
    for (int step = 0; step < 3; ++step) engine::Scheduler::getInstance()->update(0);
    AdMobNetWork::readAnswer({.succeeded = true, .status = 200, .body = reply});
    engine::drainAutoreleasePool();
    return 0;
}
