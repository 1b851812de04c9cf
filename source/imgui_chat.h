#pragma once

#include <imgui.h>

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "chat_message.h"

class InterfaceSizing;
class InterfaceView;

// The match chat: the received lines, the line being typed, and per channel the ids of the
// messages that arrived, from which the acknowledgement for the server is built. `lock` guards
// the lines and the ids; the typed line is the main thread's.
class ImguiChat {
  public:
    // Channel 0 reaches everybody; a team's channel carries the team number.
    static constexpr int kAllChannel = 0;
    static constexpr std::size_t kKeepCount = 10;
    // An acknowledgement names at most this many missing ids, the nearest below the highest.
    static constexpr std::size_t kMaxMissingIds = 64;
    // The lines with the highest keys that stay shown.
    static constexpr std::size_t kMaxLines = 200;
    static constexpr std::size_t kInputSize = 256;

    ImguiChat(InterfaceView& view, InterfaceSizing& sizing);
    virtual ~ImguiChat() = default;
    ImguiChat(const ImguiChat&) = delete;
    ImguiChat& operator=(const ImguiChat&) = delete;

    // Stores a line unless its key is already stored, and records its id on its channel.
    void addMessage(int ownTeam, int senderTeam, std::string sender, std::string text, int key, int id,
                    int channel);
    // Records an id without a line (an emote).
    void recordId(int id, int channel);
    // "channel_highest_missing,missing,/" over the channel's ten highest ids; "" without ids.
    std::string buildAckString(int channel);
    // Removes the lines; the ids stay, as the server may go on numbering.
    void clear();
    bool isInputActive() const { return inputActive; }

    // The chat window at the bottom left: the lines, newest in view, and the input line.
    void render(const std::string& label);

  private:
    void appendId(int id, int channel);
    void drawLines();
    void inputField(const std::string& label, float x, float y, float width, float height, const ImVec4& fill,
                    int fontIndex, float borderThickness);
    float scaled(float value);
    int fontIndex(int pixels, bool bold);

    InterfaceView& view;
    std::mutex lock;
    InterfaceSizing& sizing;
    std::map<int, std::deque<int>> receivedIds;
    std::map<int, ChatMessage> messages;
    std::array<char, kInputSize> inputBuffer{};
    bool allChatMode = false;
    bool inputActive = false;
};
