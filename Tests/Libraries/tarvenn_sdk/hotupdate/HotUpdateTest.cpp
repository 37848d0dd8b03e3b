/*
 * Runs the hot update controller against a scripted loopback server and checks what the game then
 * reads: its assets, its settings, the stored state and the log. A test sets the server's answer,
 * starts a run through Rig and compares the outcome once the worker is idle. Replacing the
 * controller stands for a new launch, which takes its state up again from the tr_hot_update
 * folder. Loops over several cases often give each its own data folder, so that no state passes
 * from one to the next. What has to kill the process, limit its system calls or reach its exit
 * happens in a child process.
 */
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"

#include <gmock/gmock.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Md5.h"
#include "base/ProgramEnd.h"
#include "base/Strings.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "host/DesktopJava.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/Sandbox.h"
#include "support/SaveDamage.h"
#include "support/Time.h"
#include "support/Zip.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/ClientInfo.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/PatchChecks.h"

namespace fs = std::filesystem;
using namespace TRHotUpdate;
using base::Json;
using support::LoopbackServer;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}
engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}
// The marker tells an absent file from an empty one, and lets a test join several assets and
// compare them in one string.
std::string asset(const std::string& name) {
    return files().getContents(name).value_or("<none>");
}
std::string dir() {
    return files().getWritablePath() + "tr_hot_update";
}

/// A scripted update server, and launches of the controller against it.
struct Rig {
    support::LogCapture log;
    LoopbackServer server;
    std::unique_ptr<HotUpdateController> controller;
    // Written by the worker during a run; read once it is idle.
    std::vector<DownloadSummary> ends;
    std::vector<int> stages;
    std::string error;

    Rig() {
        host::installDesktopJava();
        answer(Json::Object{});
    }
    // Members are destroyed in reverse order, so ends, stages and error would go before the
    // controller, whose callbacks write to them. Resetting it first ends those writes while they
    // still exist.
    ~Rig() { controller.reset(); }

    // The catch-all does not hide the paths that offer() has registered: in
    // answerPatch(patch(...)) the files are registered first and the answer after them, and both
    // are served.
    void answer(const Json& json) { server.reply("*", {.body = json.dump()}); }
    void answerPatch(const Json& patch) { answer(Json::Object{{"patch", Json::Array{patch}}}); }

    /// Serves the bytes, honouring ranges, and gives their download entry.
    Json offer(const std::string& id, const std::string& bytes) {
        // The handler keeps its own copy of the bytes, since it is called long after offer() has
        // returned.
        server.on("/files/" + id, [bytes](const LoopbackServer::Request& request) -> LoopbackServer::Reply {
            if (!request.headers.contains("range")) return {.body = bytes};
            // The six characters of "bytes=" are skipped, so "bytes=6-" leaves "6-" and gives 6. A
            // start at or past the end gets a 416, which is how a leftover longer than the file is
            // noticed.
            const size_t from = base::toInt(request.headers.at("range").substr(6));
            return from < bytes.size() ? LoopbackServer::Reply{206, bytes.substr(from)}
                                       : LoopbackServer::Reply{416, "no"};
        });
        return Json::Object{{"file_id", id}, {"url", server.url("/files/" + id)}, {"md5", base::md5Hex(bytes)}};
    }

    /// A version of the patch "ui". Each file is downloaded under its content as its id, or under the digest of a
    /// content that is no plain name.
    Json::Object patch(int version, const std::map<std::string, std::string>& contents,
                       const Json::Array& removed = {}) {
        Json::Array adds, downloads, deletes;
        for (const auto& [path, bytes] : contents) {
            // The cast matters for bytes such as 0xFF: where char is signed they are negative, and
            // isalnum is undefined for those. An empty content is no plain name either, so it goes
            // under its digest.
            const bool plain = !bytes.empty() && std::ranges::all_of(bytes, [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
            });
            // Equal contents get equal ids, so two paths may share one file_id, and each path
            // still adds its own download entry.
            const std::string id = plain ? bytes : base::md5Hex(bytes);
            adds.push_back(Json::Object{{"file_assetId", id}, {"config_path", path}});
            downloads.push_back(offer(id, bytes));
        }
        for (const Json& path : removed) deletes.push_back(Json::Object{{"config_path", path}});
        return {{"patch_name", "ui"},
                {"to_version", version},
                {"add", adds},
                {"delete", deletes},
                {"file_download_list", downloads}};
    }

    // Stands for a new start of the game. The old controller is gone before the next one is built,
    // and the search paths are emptied, so whatever patch folder is searched afterwards was put
    // there by the new controller. Building it also brings about a check of the server, without
    // any further call. An empty host means the rig's own server.
    void launch(const std::string& host = {}) {
        controller.reset();
        files().setSearchPaths({});
        controller.reset(new HotUpdateController({host.empty() ? server.url() : host, 0}));
        controller->onHotUpdateEnd.append([this](const DownloadSummary& summary) { ends.push_back(summary); });
        controller->onChange.append([this](const DownloadState& state) {
            // Several notices in a row may carry the same stage; they are folded into one, so
            // stages lists the changes of stage only. The error is that of the latest notice.
            if (stages.empty() || stages.back() != state.stage()) stages.push_back(state.stage());
            error = state.lasterrormsg();
        });
    }

    /// Whether the last run succeeded.
    bool finish() {
        EXPECT_TRUE(support::waitUntil([&] { return !controller->isBusy(); }));
        support::step(0);
        // Unlike stages, ends is not cleared between runs, so its last entry is the one that
        // counts. If no run has ended at all, the answer is false.
        return !ends.empty() && ends.back().success;
    }

    // The first call launches, and so does a call after a test has reset the controller itself.
    // Any other call forces a check on the running controller, which does not wait for the
    // interval that onResume keeps.
    bool run() {
        stages.clear();
        controller ? controller->forceUpdate() : launch();
        return finish();
    }

    // A launch asks at /hot-update/OnStart, a forced or started check at /hot-update/Normal. One
    // of the latter must have been made before this is called, or the list is empty and has no
    // last element.
    Json lastRequest() { return Json::parse(server.requests("/hot-update/Normal").back().body); }
};

// Gives the key_value list of an answer, with a single update in it. All three parts of an item
// are text, numbers too, so the conversion by type is left to the controller.
Json keyValues(const std::string& id, const std::vector<std::array<const char*, 3>>& pairs) {
    Json::Array items;
    for (const auto& [type, key, value] : pairs)
        items.push_back(Json::Object{{"type", type}, {"key", key}, {"value", value}});
    return Json::Array{Json::Object{{"id", id}, {"key_value", items}}};
}

// Each test starts with one packaged file, "sub/a". Reading "packaged" from it later shows that no
// patch covers it, and reading anything else shows which one does.
struct HotUpdate : testing::Test {
    HotUpdate() { support::writeFile(support::useEmptyAssets() / "sub/a", "packaged"); }
};

}  // namespace

TEST_F(HotUpdate, WithNoHostThereIsNoFolderAndNoCheck) {
    HotUpdateController controller({});
    // None of the three ways to ask for a check may start one without a host, nor create the
    // folder as a side effect.
    controller.forceUpdate();
    controller.onResume();
    EXPECT_FALSE(controller.startHotUpdate());
    EXPECT_FALSE(controller.isBusy());
    EXPECT_FALSE(fs::exists(dir()));
}

TEST_F(HotUpdate, APatchItsSecondVersionNothingNewAndItsWithdrawal) {
    Rig rig;
    EXPECT_EQ(asset("sub/a"), "packaged");
    // A config_path counts the same with or without its leading slash, and changedPaths gives them
    // all without it.
    rig.answerPatch(rig.patch(1, {{"/sub/a", "one"}, {"/sub/b", "twin"}, {"c", "twin"}}));
    ASSERT_TRUE(rig.run());
    EXPECT_THAT(rig.stages, ElementsAre(1, 13, 3, 5, 7, 8));
    EXPECT_EQ(asset("sub/a") + asset("sub/b") + asset("c"), "onetwintwin");
    EXPECT_THAT(rig.ends.back().changedPaths, ElementsAre("sub/a", "sub/b", "c"));
    // 3 bytes of "one" and 4 for each of the two entries of "twin": 3 + 4 + 4 = 11. Entries that
    // share a file_id are counted one by one.
    EXPECT_EQ(rig.ends.back().downloadedBytes, 11);

    // The second version brings its file in an archive, where the entry is named by the
    // file_assetId, "two". Its content is "zipped", so the assertion can tell that the archive was
    // used. "/never" was in no version, and deleting it is no error. "sub/b" is not mentioned and
    // stays as version 1 left it.
    auto second = rig.patch(2, {{"/sub/a", "two"}}, {"/c", "/never"});
    second["file_download_list"] = Json();
    second["zip_download_list"] = Json::Array{rig.offer("all.zip", support::zipOf({{"two", "zipped"}}))};
    rig.answerPatch(second);
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.lastRequest()["applied_hotfix_patch_info"].dump(), R"([{"id":"ui","ver":1}])");
    EXPECT_EQ(asset("sub/a") + asset("sub/b") + asset("c"), "zippedtwin<none>");

    rig.answer(Json::Object{});
    ASSERT_TRUE(rig.run());
    // A run that finds nothing new goes without the stages 5 and 7, which the run that brought
    // files went through.
    EXPECT_THAT(rig.stages, ElementsAre(1, 13, 3, 8));
    // By now version 2 lies under the plain name of the patch, and no folder of version 1 is left
    // waiting for deletion.
    EXPECT_EQ(files().fullPathForFilename("sub/a"), dir() + "/ui/sub/a");
    EXPECT_FALSE(fs::exists(dir() + "/ui___1_delete"));

    rig.launch();
    EXPECT_EQ(asset("sub/a"), "zipped") << "applied before any check";
    // Version 0 withdraws the patch. The packaged file is read again as soon as that run ends, the
    // patch's folder is gone after the next run, and the state still lists the patch as "ui:0".
    rig.answerPatch(rig.patch(0, {}));
    ASSERT_TRUE(rig.finish());
    EXPECT_EQ(asset("sub/a"), "packaged");
    rig.answer(Json::Object{});
    ASSERT_TRUE(rig.run());
    EXPECT_FALSE(fs::exists(dir() + "/ui"));
    EXPECT_EQ(rig.controller->getCurrentHotUpdatePatchInfo(), "ui:0");
}

TEST_F(HotUpdate, ADamagedStateFileLosesNoAppliedPatch) {
    for (const char* file : {"/tr_hot_update_data.bin", "/tr_hot_update_local_state.bin"}) {
        for (const support::Damage damage : {support::Damage::Garble, support::Damage::Halve}) {
            SCOPED_TRACE(fmt::format("{} {}", support::nameOf(damage), file));
            // Adding 1 to the pointer skips the leading slash of the name, so that it can be part
            // of a folder's name.
            files().setDataFolder(support::scratchFolder() / fmt::format("{}{}", file + 1, support::nameOf(damage)));
            Rig rig;
            rig.answerPatch(rig.patch(1, {{"/sub/a", "one"}}));
            ASSERT_TRUE(rig.run());
            // The whole serialized state is compared, not just the patch list, so a field lost in
            // the recovery shows as well.
            const std::string saved = rig.controller->getCurrentLocalState().SerializeAsString();
            rig.controller.reset();

            support::damageFile(dir() + file, damage);
            rig.launch();
            EXPECT_EQ(rig.controller->getCurrentLocalState().SerializeAsString(), saved);
            EXPECT_EQ(asset("sub/a"), "one");
            // The count is for the log since the rig was made: one line at the launch that finds
            // the damage. It must still be one after the next launch, which proves that the first
            // of them wrote a sound file and did not merely get by in memory.
            EXPECT_EQ(rig.log.count(dir() + file), 1);
            // Mended by that launch.
            rig.controller.reset();
            rig.launch();
            EXPECT_EQ(rig.log.count(dir() + file), 1);
        }
    }
}

// What this version writes next is of its own layout, so it says so, and the patches stay.
TEST_F(HotUpdate, AStateOfALaterLayoutIsNamedAndMarkedAsThisVersionsOwn) {
    Rig rig;
    rig.answerPatch(rig.patch(1, {{"/sub/a", "one"}}));
    ASSERT_TRUE(rig.run());
    LocalState state = rig.controller->getCurrentLocalState();
    rig.controller.reset();
    state.set_stateversion(2);
    // The kept copy is of layout 1. Without it the file written below is the one state on disk,
    // and the launch has to deal with layout 2.
    fs::remove(base::keptCopyOf(dir() + "/tr_hot_update_local_state.bin"));
    support::writeFile(dir() + "/tr_hot_update_local_state.bin", state.SerializeAsString());

    rig.answer(Json::Object{});
    // The controller was reset above, so this is a launch, and it reads the file just written.
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(
        rig.log.count("The hot update's state was stored by a later version, of layout 2, and is kept as layout 1"), 1);
    EXPECT_EQ(rig.controller->getCurrentLocalState().stateversion(), 1);
    EXPECT_EQ(asset("sub/a"), "one");
}

TEST_F(HotUpdate, AStateFileWithAnUndecodableTailAndNoCopyKeepsWhatCameBeforeAndIsMended) {
    for (const char* file : {"/tr_hot_update_data.bin", "/tr_hot_update_local_state.bin"}) {
        SCOPED_TRACE(file);
        files().setDataFolder(support::scratchFolder() / (file + 1));
        Rig rig;
        rig.answerPatch(rig.patch(1, {{"/sub/a", "one"}}));
        ASSERT_TRUE(rig.run());
        const std::string saved = rig.controller->getCurrentLocalState().SerializeAsString();
        rig.controller.reset();

        fs::remove(base::keptCopyOf(dir() + file));
        // A field whose value is cut off, past its tag.
        support::writeFile(dir() + file, base::readFile(dir() + file).value_or("") + "\xf8\x7f\xff\xff\xff\xff");
        rig.launch();
        // The added bytes stand after all that the controller had written, so reading up to them
        // must give back the whole state and not only a part of it.
        EXPECT_EQ(rig.controller->getCurrentLocalState().SerializeAsString(), saved);
        EXPECT_EQ(rig.log.count(dir() + file), 1);
        rig.controller.reset();
        rig.launch();
        EXPECT_EQ(rig.log.count(dir() + file), 1);
    }
}

TEST_F(HotUpdate, KeyValuesAreWrittenOnceByType) {
    Rig rig;
    // Only the items that convert are written, and one that does not is skipped without failing
    // the run. " 12px" gives 12, since a leading space and trailing text are allowed; 3000000000
    // does not fit an int. "True" is no bool and "Int" is no type, because both are compared with
    // their case. A byte that is not UTF-8 arrives as U+FFFD.
    rig.answer(Json::Object{{"key_value", keyValues("k1", {{"int", "i", " 12px"},
                                                           {"int", "big", "3000000000"},
                                                           {"float", "f", "0.5"},
                                                           {"bool", "b", "true"},
                                                           {"bool", "B", "True"},
                                                           {"string", "s", "\xFF"},
                                                           {"Int", "u", "1"}})}});
    ASSERT_TRUE(rig.run());
    EXPECT_THAT(rig.stages, ElementsAre(1, 13, 3, 5, 7, 11, 8));
    EXPECT_EQ(settings().getIntegerForKey("i"), 12);
    EXPECT_EQ(settings().getFloatForKey("f"), 0.5f);
    EXPECT_TRUE(settings().getBoolForKey("b"));
    EXPECT_EQ(settings().getStringForKey("s"), "\uFFFD");
    // The default of -1 comes back only if nothing was stored under the key; a failed conversion
    // written as 0 would show.
    for (const char* skipped : {"big", "B", "u"}) EXPECT_EQ(settings().getIntegerForKey(skipped, -1), -1);
    // Waited for rather than checked at once, as the mark may follow the end of the run. The
    // launch below relies on it: an update that is not marked could be written again.
    ASSERT_TRUE(support::waitUntil(
        [&] { return rig.controller->getCurrentLocalStateDebugInfo()["kv_infos"][0]["applied"].asBool(); }));

    // Stands for a value that the game has changed since. The same id "k1" now offers 13, and 99
    // must survive, since an update is known by its id and not by its content.
    settings().setIntegerForKey("i", 99);
    rig.answer(Json::Object{{"key_value", keyValues("k1", {{"int", "i", "13"}})}});
    rig.launch();
    ASSERT_TRUE(rig.finish());
    EXPECT_EQ(settings().getIntegerForKey("i"), 99);
    EXPECT_EQ(rig.controller->getCurrentHotUpdateKVInfo(), "k1");
}

// Each field of a key-value update, each of the values that a reply may hold in turn, through the real client, one
// update of twenty items for each field: the run ends, and no float that the updates leave in the settings is infinite
// or no number.
TEST_F(HotUpdate, EveryValueOfEachFieldOfAKeyValueUpdateLeavesAFiniteNumber) {
    Rig rig;
    const char* fields[] = {"type", "key", "value"};
    const char* values[] = {
        "0",         "-0",      "-1",       "1e300",     "-1e300", "3.4e38", "3e38", "9223372036854775807",
        "1e-300",    "\"7\"",   "\"win\"",  "\"\"",      "null",   "true",   "[1]",  "{}",
        "\"1e300\"", "\"nan\"", "\"-inf\"", "\"3.4e39\""};
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        Json::Array items;
        // When the field under test is the key itself, an item may be stored under the text of its
        // value, so some of those texts are looked up too, beside the numbered keys.
        std::vector<std::string> keys{"", "7", "win", "1e300", "nan"};
        for (const char* value : values) {
            keys.push_back(fmt::format("{}{}", field, items.size()));
            Json::Object item{{"type", "float"}, {"key", keys.back()}, {"value", "1e300"}};
            // While the type varies, the value is one that fits a float. While the key varies it
            // stays at "1e300", far past the largest float of about 3.4e38, which must not be
            // stored as infinity.
            if (std::string(field) == "type") item["value"] = "0.5";
            item[field] = Json::parse(value);
            items.emplace_back(std::move(item));
        }
        // Each field's update has its own id. With a shared one, the second and third would be
        // taken as already applied and would test nothing.
        rig.answer(Json::Object{{"key_value", Json::Array{Json::Object{{"id", field}, {"key_value", items}}}}});
        (void)rig.run();
        for (const std::string& key : keys) {
            EXPECT_TRUE(std::isfinite(settings().getFloatForKey(key.c_str(), 0))) << key;
        }
    }
    // Guards against a test that passes because nothing was written: absent keys give the default
    // 0, which is finite. Index 9 of the values is "7" as text, so "value9" must hold 7.
    EXPECT_EQ(settings().getFloatForKey("value9", 0), 7.0f) << "the update was applied";
}

TEST_F(HotUpdate, TheRequestDescribesTheInstallAndTriggersWaitTheirTurn) {
    base::WallClock::setSeconds(1'000'000);
    settings().setIntegerForKey("hot_update_rollout_id", 100);
    Rig rig;
    // The first check gets a 204 with no body, and the controller asks again within the same run,
    // hence the two requests below.
    rig.server.replyOnce("/hot-update/OnStart", {.status = 204});
    ASSERT_TRUE(rig.run());
    const auto starts = rig.server.requests("/hot-update/OnStart");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].headers.at("user-agent"), "TarvennSDK/1.0");
    EXPECT_THAT(starts[1].body,
                testing::MatchesRegex(
                    R"(\{"applied_hotfix_patch_info": \[\], "applied_kv_update_info": \[\], "client_group": "0", )"
                    R"("crash_times": 0, "current_level": -?[0-9]+, "max_level": -?[0-9]+, "package_name": ".+", )"
                    R"("random_uuid": ".+", "rollout_id": 100, "version": 1\})"));

    // After 1199 s a return to the game starts no check; one second more makes it 1200 and does.
    // The clock stands still between the calls, so the limit is tested to the second.
    base::WallClock::advance(1199);
    rig.controller->onResume();
    EXPECT_FALSE(rig.controller->isBusy());
    base::WallClock::advance(1);
    rig.controller->onResume();
    // Refused because the check that onResume began is still under way; it is not queued for
    // later.
    EXPECT_FALSE(rig.controller->startHotUpdate());
    ASSERT_TRUE(rig.finish());

    std::string prompt;
    rig.controller->onAskUpgrade.append(
        [&](const AskForUpdateConfig& config) { prompt += config.is_force ? config.url : "?"; });
    rig.answer(Json::parse(R"({"ask_upgrade_config": {"is_force": true, "url": "store"}})"));
    // A check that is asked for outright does not wait for the 1200 s. The given fields replace
    // those of the same name in the request, so client_group is the number 5 where the default was
    // the text "0".
    EXPECT_TRUE(rig.controller->startHotUpdate({{"client_group", 5}}));
    ASSERT_TRUE(rig.finish());
    EXPECT_EQ(rig.lastRequest()["client_group"], Json(5));
    EXPECT_EQ(prompt, "store");
    // The launch, the resume and the started check. The call that was refused ended no run.
    EXPECT_EQ(rig.ends.size(), 3u);
}

TEST_F(HotUpdate, BadAnswersAndUntrustedServersFailTheRun) {
    Rig rig;
    const std::pair<LoopbackServer::Reply, const char*> cases[] = {{{500, "oops"}, "请求失败: 500 body: oops"},
                                                                   {{200, "{"}, "at byte 1"},
                                                                   {{200, R"({"patch": [{}]})"}, "补丁名为空"}};
    for (const auto& [reply, message] : cases) {
        rig.server.reply("*", reply);
        EXPECT_FALSE(rig.run());
        EXPECT_THAT(rig.error, HasSubstr(message));
    }
    // Each is named in the log as well.
    EXPECT_EQ(rig.log.count("The hot update's answer does not parse, and changes nothing: "), 1);
    // The line break in the name is written as \n in the log, so a name from the server cannot
    // begin a log line of its own.
    rig.answerPatch(Json::Object{{"patch_name", "../a\nforged line"}});
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(rig.log.count("refuses the patch name \"\", which"), 1);
    EXPECT_EQ(rig.log.count("refuses the patch name \"../a\\nforged line\", which"), 1);

    // Its certificate is signed by no authority that the client knows, so the connection must end
    // before any request is sent, for a file as well as for the check. That is why its list of
    // requests stays empty.
    LoopbackServer untrusted(LoopbackServer::Scheme::Https);
    untrusted.reply("*", {.body = "{}"});
    auto patch = rig.patch(1, {});
    patch["file_download_list"] =
        Json::Array{Json::Object{{"file_id", "x"}, {"url", untrusted.url("/x")}, {"md5", base::md5Hex("{}")}}};
    rig.answerPatch(patch);
    EXPECT_FALSE(rig.run());
    for (const std::string& host : {untrusted.url(), std::string("gopher://x")}) {
        rig.launch(host);
        EXPECT_FALSE(rig.finish());
    }
    // Three bad answers, the bad name, the file from the https server and the two hosts: 3 + 1 + 1
    // + 2. Each failed run still reports its end, even when the address has a scheme that is not
    // supported.
    EXPECT_EQ(rig.ends.size(), 7u);
    EXPECT_TRUE(untrusted.requests().empty());
}

TEST_F(HotUpdate, AServerWithATrustedCertificateIsUsedOverHttps) {
    Rig rig;
    LoopbackServer secure(LoopbackServer::Scheme::Https);
    const std::string trusted = support::writeFile(support::scratchFolder() / "trusted.pem", secure.certificate());
    // Makes the server's own certificate an accepted authority for the TLS library. It has to be
    // set before the launch, whose check already goes over https.
    setenv("SSL_CERT_FILE", trusted.c_str(), 1);
    secure.reply("/files/one", {.body = "one"});
    // The lists are filled by hand because patch() would offer the file from the rig's plain
    // server. With both the answer and the file on the https server, the plain one must see no
    // request at all.
    auto patch = rig.patch(1, {});
    patch["add"] = Json::Array{Json::Object{{"file_assetId", "one"}, {"config_path", "/sub/a"}}};
    patch["file_download_list"] =
        Json::Array{Json::Object{{"file_id", "one"}, {"url", secure.url("/files/one")}, {"md5", base::md5Hex("one")}}};
    secure.reply("*", {.body = Json(Json::Object{{"patch", Json::Array{patch}}}).dump()});

    rig.launch(secure.url());
    ASSERT_TRUE(rig.finish()) << rig.error;
    EXPECT_EQ(asset("sub/a"), "one");
    EXPECT_EQ(secure.requests("/files/one").size(), 1u);
    EXPECT_TRUE(rig.server.requests().empty());
}

TEST_F(HotUpdate, ADownloadGoesOnFromWhereverItWasCut) {
    Rig rig;
    int version = 0;
    // Each content is 12 bytes long, so the cuts are before the first byte, after it, in the
    // middle and one byte before the end. The version rises each time, as otherwise the patch
    // would count as applied.
    for (const long cut : {0, 1, 6, 11}) {
        const std::string bytes = fmt::format("content-{:04}", cut);
        rig.answerPatch(rig.patch(++version, {{"/sub/a", bytes}}));
        // The two single replies are used up in order: the first run gets the beginning of the
        // file, the second a 404, and the third reaches the handler that honours ranges.
        rig.server.replyOnce("/files/" + bytes, {.body = bytes, .cutAfter = cut});
        rig.server.replyOnce("/files/" + bytes, {404, "an error page"});
        EXPECT_FALSE(rig.run());
        EXPECT_FALSE(rig.run());
        EXPECT_EQ(rig.error, "下载资源失败: ui");
        ASSERT_TRUE(rig.run());
        // The range starts exactly at the cut. Had the 13 bytes of the error page been added to
        // the partial file, it would start 13 bytes later.
        EXPECT_EQ(rig.server.requests("/files/" + bytes).back().headers.at("range"), fmt::format("bytes={}-", cut));
        EXPECT_EQ(asset("sub/a"), bytes);
    }
}

TEST_F(HotUpdate, ALeftoverFileNeverSpoilsTheDownload) {
    Rig rig;
    const struct {
        const char* leftover;
        bool ignoresRanges;
        int runs;
        size_t requests;
    } cases[] = {{"good", false, 1, 0}, {"go", true, 1, 1}, {"too long", false, 1, 2}, {"no", false, 2, 2}};
    int version = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftover);
        ++version;
        rig.answerPatch(rig.patch(version, {{fmt::format("/file{}", version), "good"}}));
        // Holds for this case only: the next call of patch() registers the handler that honours
        // ranges for the same path again.
        if (c.ignoresRanges) rig.server.reply("/files/good", {.body = "good"});
        // The downloads of a version are gathered in a folder named after the patch and the
        // version, each under its file_id. A file there is what a run that broke off would have
        // left.
        support::writeFile(fmt::format("{}/ui___{}/good", dir(), version), c.leftover);
        const size_t before = rig.server.requests("/files/good").size();
        for (int run = 1; run <= c.runs; ++run) EXPECT_EQ(rig.run(), run == c.runs);
        EXPECT_EQ(rig.server.requests("/files/good").size() - before, c.requests);
        EXPECT_EQ(asset(fmt::format("file{}", version)), "good");
    }
}

TEST_F(HotUpdate, AFailedCommitIsNotRecordedButTheRestIsApplied) {
    Rig rig;
    auto broken = rig.patch(1, {{"/x", "x"}});
    broken["patch_name"] = "broken";
    // The patch still says that it adds "/x", but nothing brings that file, so the failure comes
    // at the commit and not at the download.
    broken["file_download_list"] = Json();
    rig.answer(Json::Object{{"patch", Json::Array{broken, rig.patch(1, {{"/sub/a", "one"}})}}});
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(rig.error, "Commit错误:下载资源不存在: /x");
    // Only the patch that was committed is recorded. "broken" is absent from the state, so a later
    // run can try it again, although the run as a whole reports failure.
    EXPECT_EQ(rig.controller->getCurrentHotUpdatePatchInfo(), "ui:1");
    EXPECT_EQ(asset("sub/a"), "one");
}

TEST_F(HotUpdate, APatchWithAFileThatCannotBeReadIsSetAsideAndTheGameReadsItsOwn) {
    support::writeFile(support::useEmptyAssets() / "sub/a", "packaged");
    support::writeFile(support::useEmptyAssets() / "sub/t.json", "{}");
    support::writeFile(support::useEmptyAssets() / "sub/k.kind", "kind");
    // A check is chosen by the ending of the file's name. A text that it returns is the reason put
    // in the log, and nullopt accepts the file.
    setFileCheck(".kind", [](std::string_view, std::string_view bytes) -> std::optional<std::string> {
        if (bytes.starts_with("kind")) return std::nullopt;
        return "of another kind";
    });
    const struct {
        const char* path;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"/sub/t.json", "{\"cut\": ", "\"sub/t.json\" (no JSON"},
        {"/sub/t.json", "\xff\xfe{}", "\"sub/t.json\" (no text)"},
        {"/sub/a", "", "\"sub/a\" (it is empty, and the game's own copy is not)"},
        {"/sub/k.kind", "\x89PNG", "\"sub/k.kind\" (of another kind)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The folder is named after the path and the content together, since two of the cases have
        // the same path.
        files().setDataFolder(support::scratchFolder() / base::md5Hex(c.path + c.bytes));
        Rig rig;
        rig.answerPatch(rig.patch(1, {{"/sub/b", "also"}, {c.path, c.bytes}}));
        ASSERT_TRUE(rig.run());
        // The whole patch is set aside, and at every launch, where the game reads its own copies.
        for (int launch = 0; launch < 2; ++launch) {
            // "sub/b" is sound and yet not read: one bad file sets the whole patch aside, so the
            // game never mixes files of a patch with those it was meant to replace.
            EXPECT_EQ(asset("sub/a") + asset("sub/t.json") + asset("sub/k.kind") + asset("sub/b"),
                      "packaged{}kind<none>");
            EXPECT_EQ(
                rig.log.count(fmt::format("The patch \"ui\" of version 1 is set aside, and the game reads its own "
                                          "files: its {}",
                                          c.why)),
                launch + 1);
            rig.launch();
        }
    }
    // An empty file where the game has none, or an empty one, is no damage.
    files().setDataFolder(support::scratchFolder() / "empty");
    Rig rig;
    auto patch = rig.patch(1, {});
    // "sub/t.json" is empty in the package too by now. An empty text is no JSON, but the patch is
    // accepted, since it leaves the game no worse off than its own copy does.
    patch["add"] = Json::Array{Json::Object{{"file_assetId", "empty"}, {"config_path", "/sub/new"}},
                               Json::Object{{"file_assetId", "empty"}, {"config_path", "/sub/t.json"}}};
    patch["file_download_list"] = Json::Array{rig.offer("empty", "")};
    support::writeFile(support::useEmptyAssets() / "sub/t.json", "");
    rig.answerPatch(patch);
    ASSERT_TRUE(rig.run());
    EXPECT_THAT(files().fullPathForFilename("sub/new"), HasSubstr("/tr_hot_update/ui"));
    EXPECT_EQ(rig.log.count("is set aside"), 0);
}

TEST_F(HotUpdate, APatchOnTrialIsSetAsideAfterALaunchThatDidNotComeThroughUntilTheServerOffersAnother) {
    // How a launch with the patch in force ends, and whether the one after still reads it. A launch that is killed
    // ends with no word, as relaunching the controller does here.
    enum class End {
        Killed,
        InOrder,
        InTheBackground,
        AfterReturning,
        CameThroughThenKilled,
        StopNamingAnother,
        StopNamingAnotherAsTheGameCloses,
        HungInLoadingThenInOrder,
        HungInLoadingThenInTheBackground,
    };
    const struct {
        End end;
        bool inForce;
    } cases[] = {
        {End::Killed, false},
        {End::InOrder, true},
        {End::InTheBackground, true},
        {End::AfterReturning, false},
        {End::CameThroughThenKilled, true},
        {End::StopNamingAnother, false},
        // The game closes after a stop, and its close goes to the background before the stop is told.
        {End::StopNamingAnotherAsTheGameCloses, false},
        // A player whose loading waits for good comes to close the game, or to leave it.
        {End::HungInLoadingThenInOrder, false},
        {End::HungInLoadingThenInTheBackground, false},
    };
    support::writeFile(support::useEmptyAssets() / "sub/t.csv", "packaged");
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        files().setDataFolder(support::scratchFolder() / fmt::format("trial{}", static_cast<int>(c.end)));
        // Each way to end a launch starts from an empty folder and a new log, so the counts below
        // belong to one case alone.
        Rig rig;
        rig.answerPatch(rig.patch(1, {{"/sub/t.csv", "one"}}));
        ASSERT_TRUE(rig.run());
        // The launch that brought it ends in order, and the patch is tried from the start of the next; a player who
        // leaves at once, time after time, fails no patch.
        for (int launch = 0; launch < 3; ++launch) {
            base::reportProgramEnd(std::nullopt);
            rig.launch();
            EXPECT_EQ(asset("sub/t.csv"), "one");
        }
        rig.answer(Json::Object{});
        ASSERT_TRUE(rig.finish());
        // In both hung cases the controller is told of the hang first, and only then of the close
        // or the pause. Without the hang the same two ends keep the patch in force, as InOrder and
        // InTheBackground show, so the hang must outweigh a proper end.
        const bool hung = c.end == End::HungInLoadingThenInOrder || c.end == End::HungInLoadingThenInTheBackground;
        if (hung) rig.controller->onLoadingHung();
        if (c.end == End::InOrder || c.end == End::HungInLoadingThenInOrder) base::reportProgramEnd(std::nullopt);
        if (c.end == End::HungInLoadingThenInTheBackground) rig.controller->onPause();
        // Killed in the background, or back from it before the launch came through, and killed then.
        if (c.end == End::InTheBackground || c.end == End::AfterReturning) rig.controller->onPause();
        // The pause alone would spare the patch. Coming back before the launch came through puts
        // it on trial again, so the kill that follows counts against it.
        if (c.end == End::AfterReturning) rig.controller->onResume();
        if (c.end == End::CameThroughThenKilled) rig.controller->onLaunchCameThrough();
        if (c.end == End::StopNamingAnotherAsTheGameCloses) rig.controller->onPause();
        // The stop names "at.csv", which is no file of the patch. So the patch is judged by its
        // trial here, and not because the game stopped on one of its files.
        if (c.end == End::StopNamingAnother || c.end == End::StopNamingAnotherAsTheGameCloses)
            base::reportProgramEnd("The table at.csv has no constant 0");
        // Twice: the patch stays as it was, or aside, at every launch.
        for (int launch = 0; launch < 2; ++launch) {
            // In the killed cases this relaunch is the kill itself, as no end was reported before
            // it.
            rig.launch();
            EXPECT_EQ(asset("sub/t.csv"), c.inForce ? "one" : "packaged");
            // The line is repeated at each launch while the patch is aside, hence 1 and then 2.
            // The reason has to stay the same as well: the second launch ended in order, which
            // must neither bring the patch back nor change why it is aside.
            EXPECT_EQ(rig.log.count(fmt::format(
                          "The patch \"ui\" of version 1 is set aside, and the game reads its own files: the last "
                          "launch with it in force {}, and it stays aside until the server offers another version",
                          hung ? "did not finish loading in 120 s of play"
                               : "stopped, or was ended, before it came through")),
                      c.inForce ? 0 : launch + 1);
            rig.answer(Json::Object{});
            ASSERT_TRUE(rig.finish());
            base::reportProgramEnd(std::nullopt);
        }
        // A sound patch that came through stays in force, and the next version of one set aside is tried again.
        rig.launch();
        rig.controller->onLaunchCameThrough();
        rig.answerPatch(rig.patch(2, {{"/sub/t.csv", "two"}}));
        ASSERT_TRUE(rig.run());
        EXPECT_EQ(asset("sub/t.csv"), "two");
        base::reportProgramEnd(std::nullopt);
        rig.launch();
        EXPECT_EQ(asset("sub/t.csv"), "two");
    }
}

TEST_F(HotUpdate, APatchThatARunPutsInForceDuringALaunchIsTriedFromTheStartOfTheNext) {
    // The launch began with "ui" 1 on trial, and a run puts in force another version of it or another patch; then the
    // launch is killed. Only what was in force from its start is set aside.
    support::writeFile(support::useEmptyAssets() / "sub/u", "packaged");
    // "ui" 2 takes the place of the version that was on trial, while "hud" 2 comes beside it. In
    // the second case "ui" 1 is set aside after the kill, which leaves "sub/t" with no file at
    // all, and "hud" is still tried.
    const struct {
        const char* name;
        const char* path;
        const char* read;  // sub/t and sub/u at the launch after the kill
    } cases[] = {{"ui", "/sub/t", "twopackaged"}, {"hud", "/sub/u", "<none>two"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files().setDataFolder(support::scratchFolder() / c.name);
        Rig rig;
        rig.answerPatch(rig.patch(1, {{"/sub/t", "one"}}));
        ASSERT_TRUE(rig.run());
        base::reportProgramEnd(std::nullopt);
        rig.launch();
        Json::Object brought = rig.patch(2, {{c.path, "two"}});
        brought["patch_name"] = c.name;
        rig.answerPatch(brought);
        // No end is reported after this run, so the next launch follows a kill. Version 2 was in
        // force for only part of the killed launch, and that must not count against it.
        ASSERT_TRUE(rig.finish());
        rig.answer(Json::Object{});
        for (const int launch : {1, 2}) {
            SCOPED_TRACE(launch);
            rig.launch();
            ASSERT_TRUE(rig.finish());
            // The launch after the kill tries what the run brought, and is killed in turn: the next sets it aside.
            EXPECT_EQ(asset("sub/t") + asset("sub/u"), launch == 1 ? c.read : "<none>packaged");
        }
        // "ui" 1 is named at both launches, as one set aside is.
        EXPECT_EQ(rig.log.count("The patch \"ui\" of version 1 is set aside"), c.path == std::string("/sub/u") ? 2 : 0);
        // Set aside by the second kill alone, so it is named once. Had the first kill counted as
        // well, it would be named at both launches.
        EXPECT_EQ(rig.log.count(fmt::format("The patch \"{}\" of version 2 is set aside", c.name)), 1);
    }
}

TEST_F(HotUpdate, AStopWhoseLineNamesAFileOfAPatchSetsThatPatchAsideForTheNextLaunch) {
    support::writeFile(support::useEmptyAssets() / "sub/t.csv", "packaged");
    // A file is recognised by its name with or without its folder, and anywhere in the line, but
    // only as a whole name. A letter before it, a digit after it or a character outside ASCII
    // beside it makes it another file.
    const struct {
        const char* line;
        bool named;
    } cases[] = {
        {"line 3 (wait 4): The table t.csv has no constant 0", true},
        {"The game cannot go on without the scene sub/t.csv: it is damaged.", true},
        {"t.csv", true},
        {"The table at.csv has no constant 0", false},
        {"The table t.csv2 has no constant 0", false},
        {"The table 表t.csv has no constant 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        files().setDataFolder(support::scratchFolder() / base::md5Hex(c.line));
        Rig rig;
        rig.answerPatch(rig.patch(1, {{"/sub/t.csv", "one"}, {"/sub/u", "also"}}));
        ASSERT_TRUE(rig.run());
        base::reportProgramEnd(std::nullopt);
        rig.launch();
        // Long after the launch came through.
        rig.controller->onLaunchCameThrough();
        rig.answer(Json::Object{});
        ASSERT_TRUE(rig.finish());
        base::reportProgramEnd(c.line);
        // Two lines tell of this: one at the stop, which says what the next launch will do, and
        // one at that launch. Both name the patched path "sub/t.csv", even where the stop's line
        // gave only "t.csv".
        EXPECT_EQ(rig.log.count("The patch \"ui\" of version 1 is set aside from the next launch: the game stopped on "
                                "its file \"sub/t.csv\""),
                  c.named ? 1 : 0);
        rig.launch();
        // "sub/u" had no part in the stop, but it belongs to the same patch and goes with it. The
        // package has no such file, hence the marker.
        EXPECT_EQ(asset("sub/t.csv") + asset("sub/u"), c.named ? "packaged<none>" : "onealso");
        EXPECT_EQ(rig.log.count("is set aside, and the game reads its own files: the game stopped on its file "
                                "\"sub/t.csv\", and it stays aside until the server offers another version"),
                  c.named ? 1 : 0);
    }
}

TEST_F(HotUpdate, ADamagedStoreOfTrialsStopsNoLaunch) {
    // The patch was set aside by a stop on its file. Its kept copy restores a store that is damaged alone; one that
    // no copy vouches for begins the trials again, and the patch is tried once more, which loses nothing.
    support::writeFile(support::useEmptyAssets() / "sub/t.csv", "packaged");
    const struct {
        bool copyToo;
        const char* read;
    } cases[] = {{false, "packaged"}, {true, "one"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copyToo);
        files().setDataFolder(support::scratchFolder() / fmt::format("damaged{}", c.copyToo));
        Rig rig;
        rig.answerPatch(rig.patch(1, {{"/sub/t.csv", "one"}}));
        ASSERT_TRUE(rig.run());
        // The line names the patch's file, so the patch is set aside, and that decision is kept in
        // the store damaged below.
        base::reportProgramEnd("The table t.csv has no constant 0");
        const std::string store = dir() + "/tr_hot_update_trials.bin";
        for (const std::string& file : {store, base::keptCopyOf(store).string()}) {
            if (file == store || c.copyToo) support::writeFile(file, "\xff\xff\xff");
        }
        rig.answer(Json::Object{});
        // With both files damaged the patch is read at both launches: each ends in order, so the
        // new trial does not fail. The log has its line only once, as the first launch leaves a
        // store that the second can read.
        for (int launch = 0; launch < 2; ++launch) {
            rig.launch();
            ASSERT_TRUE(rig.finish());
            EXPECT_EQ(asset("sub/t.csv"), c.read);
            base::reportProgramEnd(std::nullopt);
        }
        EXPECT_EQ(rig.log.count("trials of its patches cannot be read, and begin again"), c.copyToo ? 1 : 0);
    }
}

TEST_F(HotUpdate, NoNameFromOutsideReachesBeyondItsFolder) {
    Rig rig;
    const std::string victim = support::writeFile(files().getWritablePath() + "victim", "safe");
    // The folder "ui2" begins with the name of the patch "ui". The path "2/a" would reach it if it
    // were put behind the patch's folder without a slash: "ui" + "2/a" is "ui2/a". It is tried at
    // the end, as a deletion.
    const std::string neighbour = support::writeFile(dir() + "/ui2/a", "safe");
    rig.answerPatch(rig.patch(1, {{"/sub/a", "one"}}));
    ASSERT_TRUE(rig.run());

    // Gives a valid version 2 with a single field replaced, so that a failed run can only be due
    // to that field.
    const auto with = [&](const char* key, Json value) {
        auto patch = rig.patch(2, {{"/new", "x"}});
        patch[key] = std::move(value);
        return patch;
    };
    const auto download = [&](const std::string& id) {
        return Json::Array{mergeJson(rig.offer("x", "x").asObject(), {{"file_id", id}})};
    };
    std::vector<Json> hostile;
    // An absolute path, a way up to a file, the parent folder itself and no name at all, each
    // tried in every place where the server gives a name.
    for (const std::string& name : {victim, std::string("../../victim"), std::string(".."), std::string()}) {
        hostile.push_back(with("patch_name", name));
        hostile.push_back(with("file_download_list", download(name)));
        hostile.push_back(with("add", Json::Array{Json::Object{{"file_assetId", name}, {"config_path", "/stolen"}}}));
        if (name.empty()) continue;
        // The archive itself goes under a digest, which is a plain name; only the entry inside it
        // has the name under test.
        hostile.push_back(
            with("zip_download_list", Json::Array{rig.offer(base::md5Hex(name), support::zipOf({{name, "x"}}))}));
    }
    // A way out of the folder, nothing, and two ways to name the folder itself. Each is tried once
    // as a file to add and once as one to delete, which is why the log has two lines for each
    // below.
    for (const char* path : {"/../../victim", "", "/", "/."}) {
        hostile.push_back(rig.patch(2, {{path, "x"}}));
        hostile.push_back(rig.patch(2, {}, {"/sub/a", path}));
    }
    for (const Json& patch : hostile) {
        rig.answerPatch(patch);
        EXPECT_FALSE(rig.run()) << patch.dump();
    }
    // Each refusal names what it refused.
    for (const std::string& name : {victim, std::string("../../victim"), std::string(".."), std::string()}) {
        EXPECT_EQ(rig.log.count(fmt::format("refuses the file_id {:?}, which", name)), 1) << name;
        EXPECT_EQ(rig.log.count(fmt::format("refuses the file_assetId {:?} of \"/stolen\"", name)), 1) << name;
    }
    for (const std::string path : {"/../../victim", "", "/", "/."})
        EXPECT_EQ(rig.log.count(fmt::format("refuses the config_path {:?}, which", path)), 2) << path;
    // A plain relative path, so the run succeeds: it names a file of "ui" that does not exist, and
    // deletes nothing.
    rig.answerPatch(rig.patch(2, {}, {"2/a"}));
    EXPECT_TRUE(rig.run());

    // A state file may come from another device.
    LocalState state = rig.controller->getCurrentLocalState();
    rig.controller.reset();
    // A folder to be cleared away, by its absolute path, as a state from elsewhere could hold. The
    // launch must still succeed and leave that file alone.
    state.mutable_patches(0)->add_needdeletetemppaths(victim);
    // With no copy of this device's own, which would stand in for it.
    fs::remove(base::keptCopyOf(dir() + "/tr_hot_update_local_state.bin"));
    support::writeFile(dir() + "/tr_hot_update_local_state.bin", state.SerializeAsString());
    EXPECT_TRUE(rig.run());
    // The first two were never touched, and "sub/a" still comes from version 1, since version 2
    // did not mention it.
    EXPECT_EQ(asset(victim) + asset(neighbour) + asset("sub/a"), "safesafeone");
}

TEST_F(HotUpdate, AProcessKilledAtAnyStepStartsAgainAndFinishes) {
    // The killed process and the one started after it are offered the same update. Each has a
    // server of its own, so a download left half done goes on from another address.
    const auto offerSecond = [](Rig& rig) {
        rig.answer(Json::Object{{"patch", Json::Array{rig.patch(2, {{"/sub/a", "two"}, {"/sub/b", "two"}}, {"/c"})}},
                                {"key_value", keyValues("k", {{"int", "i", "7"}})}});
    };
    int notices = 1;
    for (bool killed = true; killed; ++notices) {
        SCOPED_TRACE(notices);
        files().setDataFolder(support::scratchFolder() / std::to_string(notices));
        // The parent holds no Rig, so the server and the worker live and die with the child, and
        // only the data folder outlasts the kill.
        const pid_t child = fork();
        if (child == 0) {
            Rig rig;
            rig.answerPatch(rig.patch(1, {{"/sub/a", "one"}, {"/c", "c"}}));
            rig.run();
            offerSecond(rig);
            // The notices are counted from the second update only, since the callback is added
            // after the first run. Each pass kills one notice later, until a run has fewer notices
            // than asked for and the child ends by itself, which ends the loop.
            rig.controller->onChange.append([left = notices](const DownloadState&) mutable {
                if (--left == 0) raise(SIGKILL);
            });
            rig.run();
            // Leaves at once, without the exit handlers and buffered output that the child has
            // inherited from the test process.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        killed = WIFSIGNALED(status);

        support::runInChildProcess([&] {
            Rig rig;
            offerSecond(rig);
            rig.launch();
            EXPECT_THAT(asset("sub/a") + asset("sub/b"), testing::AnyOf("one<none>", "twotwo"));
            EXPECT_TRUE(rig.finish());
            EXPECT_EQ(asset("sub/a") + asset("sub/b") + asset("c"), "twotwo<none>");
            EXPECT_EQ(settings().getIntegerForKey("i"), 7);
        });
        if (HasFailure()) break;
    }
    // The last child is not killed and the counter still rises after it, so it ends two above the
    // number of kills. More than 15 means at least 14 kills; with fewer, most steps of a run would
    // have gone untested.
    EXPECT_GT(notices, 15);
}

#if defined(__x86_64__) || defined(__aarch64__)
/// From now on no thread of this process can be started, as when the system's limit is reached. Child processes still
/// can, which the sanitizers' checks at exit need.
void refuseNewThreads() {
#ifdef __x86_64__
    constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#else
    constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#endif
    // The last two numbers of a jump say how many instructions to skip when its test holds and
    // when it does not. Any other architecture skips 7, straight to the final allow, since call
    // numbers differ between them. clone3 has its flags behind a pointer, which a filter cannot
    // follow, so it is reported as unknown. clone has them in its first argument: with
    // CLONE_THREAD it fails with EAGAIN, and without it, as in a fork, it passes.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 7),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        // The C library falls back on clone when clone3 is missing.
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{.len = std::size(filter), .filter = filter};
    // The kernel takes a filter from a process without privileges only after this. Neither of the
    // two can be undone, so this function belongs in a child process.
    ASSERT_EQ(prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0);
    ASSERT_EQ(prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program), 0);
}

/// Why this process may not filter its system calls, as in a container that refuses it; empty when it may. Asked with
/// no filter, which only a system that takes filters at all refuses as one it cannot read.
std::string whyNoSyscallFilters() {
    const bool refused = prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, nullptr) != 0 && errno != EFAULT;
    return refused ? std::strerror(errno) : std::string();
}

// Its stop at exit is only for a controller that was built: before, a failed one was built again at exit.
TEST_F(HotUpdate, AControllerThatCouldNotStartLeavesNothingToStopAtExit) {
    if (const std::string why = whyNoSyscallFilters(); !why.empty())
        GTEST_SKIP() << "threads cannot be refused here, since system call filters are refused: " << why;
    support::runInChildProcess([] {
        support::writeAsset("app.txt", "version=3\n[hot_update]\nhost=http://127.0.0.1:1");
        host::installDesktopJava();
        // Called last before the controller is built, so that the refusal falls on the threads of
        // the controller and not on those of the setup.
        refuseNewThreads();
        // A std::thread that cannot be started throws this error. The instance then counts as not
        // built, and the child still has to come to a proper exit after it.
        EXPECT_THROW(HotUpdateController::getInstance(), std::system_error);
    });
}
#endif

TEST_F(HotUpdate, ClosingTheGameDoesNotWaitForTheServer) {
    // The check itself stalls, or it is answered and the file that the answer names stalls.
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "during a download" : "during the check");
        // The time is taken around the whole child, since the wait in question would be at its
        // exit, after the body below has returned.
        const auto start = std::chrono::steady_clock::now();
        support::runInChildProcess([answered] {
            files().setDataFolder(support::scratchFolder() / (answered ? "download" : "check"));
            // Left running, so that the request is still stalled at exit.
            static auto* server = new LoopbackServer;
            server->reply("/files/a", {.stall = true});
            const Json::Object patch{{"patch_name", "ui"},
                                     {"to_version", 1},
                                     {"add", Json::Array{Json::Object{{"file_assetId", "a"}, {"config_path", "/a"}}}},
                                     {"delete", Json::Array{}},
                                     {"file_download_list", Json::Array{Json::Object{{"file_id", "a"},
                                                                                     {"url", server->url("/files/a")},
                                                                                     {"md5", base::md5Hex("a")}}}}};
            server->reply(
                "*", answered ? LoopbackServer::Reply{.body = Json(Json::Object{{"patch", Json::Array{patch}}}).dump()}
                              : LoopbackServer::Reply{.stall = true});
            support::writeAsset("app.txt", "version=3\n[hot_update]\nhost=" + server->url());
            host::installDesktopJava();
            // The game's own instance and not one of a Rig, whose destructor would stop it within
            // the body: here it has to be stopped by the exit of the process.
            HotUpdateController* controller = HotUpdateController::getInstance();
            // The exit must come while a request hangs at the server. Without this wait the child
            // could be gone before the worker had sent one, and the time would prove nothing.
            EXPECT_TRUE(support::waitUntil(
                [answered] { return !server->requests(answered ? "/files/a" : std::string()).empty(); }));
            EXPECT_TRUE(controller->isBusy());
            EXPECT_EQ(controller->getCurrentHotUpdatePatchInfo(), "");
        });
        // An exit that waited for the stalled request would last until its timeout, so one second
        // less than that tells the two apart.
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::seconds(TRUtils::HttpRequestConfig("").timeout - 1));
    }
}
