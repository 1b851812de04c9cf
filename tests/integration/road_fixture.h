#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "captured_output.h"
#include "client_shell.h"
#include "game_server_peer.h"
#include "match_scenario.h"
#include "recorded_request.h"
#include "run_folder.h"
#include "test_certificates.h"
#include "tests/ui/gui_reader_support.h"
#include "web_service_peer.h"

class ImguiInterface;
class View;

// The whole client as main.cpp runs it, against the stand-in web service and game server on
// loopback, in a run folder of its own. Frames run at wall-clock pace, since both peers keep
// real time; every wait is bounded in frames and seconds and names its step, so a stalled road
// fails instead of hanging.
class RoadTest : public ::testing::Test {
  protected:
    static constexpr const char* kUser = "alice";
    static constexpr const char* kPassword = "quay-lanterns-7";
    static constexpr const char* kKey = "ROADKEY012345678";
    static constexpr int kFrameMs = 16;
    static constexpr int kWaitFrames = 900;
    static constexpr std::chrono::seconds kWaitSeconds{20};
    // A match paced by frames waits as many frames however slow they are; its wall bound is
    // only there so that a stalled road fails.
    static constexpr std::chrono::seconds kPacedWaitSeconds{90};

    void SetUp() override;
    void TearDown() override;

    // The game server playing `match`, on a free pair of ports. Paced by frames, the match's
    // moments and the client's own clock move one frame's time per frame, so each comes after
    // the same frames however slow they are (call before startClient).
    void startServer(const MatchScenario& match, bool pacedByFrames = false);
    // The shell started headless or in an SDL window, its settings pointing at both peers.
    bool startClient(bool window = false);
    // The shell's end as main.cpp does it: View gone, engine down.
    void stopClient();

    void frame();
    void frames(int count);
    // Frames until `condition` holds; a miss fails the test naming `step`.
    bool frameUntil(const std::string& step, const std::function<bool()>& condition, int limit = kWaitFrames);
    // Waits for a text of the GUI, then clicks the centre of its run.
    bool click(const std::string& text, const std::string& step);
    void clickAt(ImVec2 displayPoint);
    // Held one frame, released the next.
    void tapKey(int key);
    void type(const std::string& text);
    // The GUI of the last frame shows this text.
    bool shows(const std::string& text) const;
    // Types alice's name and password into the form and submits them with Enter.
    bool submitSignIn();
    // Signs alice in through the form; true once the lobby screen is up.
    bool signIn();
    // The cards granted before the sign-in come as a booster: opened, looked at, put back; true
    // once PLAY shows.
    bool putBoosterBack();
    bool reachLobby() { return signIn() && putBoosterBack(); }
    // From the lobby: PLAY, ACCEPT, and the match's scene built; true once it is.
    bool reachMatch();
    // Where the test program runs (its build folder): pictures worth keeping go there.
    const std::filesystem::path& testFolder() const { return previousFolder; }

    View& view();
    ImguiInterface& interface();
    std::string output() const { return captured->text(); }
    std::vector<RecordedRequest> requestsFor(const std::string& word) const;
    // Key datagrams the game server has had (keep-alives left out).
    std::size_t keyDatagrams() const;
    // The standard output holds neither the password nor the session cookie nor the key.
    void expectNoSecretPrinted() const;
    void expectNoDataMissing() const;

    // The whole road of alice's match, from the sign-in form through a match and into the next one;
    // `moment` is called at "lobby", "match" and "result" (the window run takes its pictures there).
    using Moment = std::function<void(const std::string& name)>;
    void driveRoad(const Moment& moment);

    // The match alice is sent to: the harbour map, her walk, the other characters, buildings and
    // shots, the HUD's values, the chat echo, and the win at `endAt` (0: no end).
    MatchScenario roadMatch(int endAt = 6500) const;

    std::unique_ptr<TestCertificates> certificates;
    std::unique_ptr<WebServicePeer> service;
    std::unique_ptr<GameServerPeer> server;
    std::unique_ptr<RunFolder> runFolder;
    std::unique_ptr<ClientShell> shell;
    std::unique_ptr<CapturedOutput> captured;

  private:
    std::filesystem::path previousFolder;
    std::chrono::steady_clock::time_point lastFrame;
    std::chrono::seconds waitSeconds = kWaitSeconds;
    // Set when paced by frames: the time the client's frame clock reads.
    std::optional<std::chrono::steady_clock::time_point> pacedNow;
    bool logicStarted = false;
};
